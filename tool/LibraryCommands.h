#pragma once

namespace CLI
{
class App;
}

// Registers the commands that read or write a material library:
// info, tree, show, check, compact, new, export, import, find and chart.
void AddLibraryCommands(CLI::App& app);
