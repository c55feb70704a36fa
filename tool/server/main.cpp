// vorlin-tool-server: vorlin-tool's server commands (publish, pull and
// versions). vorlin-tool hands them over to this program beside it, with its
// own arguments, so that only these commands load the PostgreSQL client.

#include "tool/CommandLineRun.h"
#include "tool/server/ServerCommands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    // Named as the tool, since its messages and help are the tool's own.
    CLI::App app{TOOL_DESCRIPTION, TOOL_NAME};
    app.require_subcommand(1);
    AddServerCommands(app);
    return RunCommandLine(app, argc, argv);
}
