#pragma once

#include <functional>

namespace CLI
{
class App;
}

// Registers the commands that read or write a material library:
// info, tree, show, check, compact, new, export, import, find and chart.
// Export and import are added, in their place in that order, by the
// function given: the commands themselves, or in vorlin-tool their
// hand-over to the program that runs them.
void AddLibraryCommands(CLI::App& app, const std::function<void(CLI::App&)>& addInterchange);

// Export and import themselves.
void AddInterchangeCommands(CLI::App& app);
