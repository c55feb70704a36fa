// vorlin-tool: a command-line companion to the material library editor,
// for scripts and checks.

#include "tool/CommandLineRun.h"
#include "tool/InterchangeHandOver.h"
#include "tool/LibraryCommands.h"
#include "tool/ServerHandOver.h"
#include "tool/UnitsCommands.h"

#include <CLI/CLI.hpp>

#include <string>

// Registers the command groups before RunCommandLine parses, and exactly one subcommand is
// required. argc and argv also go into the hand-over registrations, because a helper program gets
// the original arguments, not the parsed values.
int main(int argc, char** argv)
{
    CLI::App app{TOOL_DESCRIPTION, TOOL_NAME};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(TOOL_NAME) + " " + VORLIN_VERSION);
    AddLibraryCommands(app, [argc, argv](CLI::App& commands) {
        AddInterchangeCommandsHandedOver(commands, argc, argv);
    });
    AddUnitsCommands(app);
    AddServerCommandsHandedOver(app, argc, argv);
    return RunCommandLine(app, argc, argv);
}
