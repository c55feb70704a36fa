#pragma once

namespace CLI
{
class App;
}

// vorlin-tool info LIB [--json]: the header fields and the counts of a library.
void AddInfoCommand(CLI::App& app);
