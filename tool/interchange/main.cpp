// vorlin-tool-interchange: vorlin-tool's export and import. vorlin-tool
// hands them over to this program beside it, with its own arguments, so
// that only these commands load the libraries of the card and XML formats.

#include "tool/CommandLineRun.h"
#include "tool/LibraryCommands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    // Named as the tool, since its messages and help are the tool's own.
    CLI::App app{TOOL_DESCRIPTION, TOOL_NAME};
    app.require_subcommand(1);
    AddInterchangeCommands(app);
    return RunCommandLine(app, argc, argv);
}
