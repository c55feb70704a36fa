#pragma once

namespace CLI
{
class App;
}

// vorlin-tool check LIB [--json]: the integrity of the index against the data file.
void AddCheckCommand(CLI::App& app);
