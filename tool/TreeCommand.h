#pragma once

namespace CLI
{
class App;
}

// vorlin-tool tree LIB [--json]: the category tree with each category's materials.
void AddTreeCommand(CLI::App& app);
