#pragma once

namespace CLI
{
class App;
}

// Registers the commands that read or write a material library:
// info, tree, show, check, compact and new.
void AddLibraryCommands(CLI::App& app);
