#pragma once

namespace CLI
{
class App;
}

// Registers the commands that read or write a material library:
// info, tree, show, check, compact, new, export and import.
void AddLibraryCommands(CLI::App& app);
