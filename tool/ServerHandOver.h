#pragma once

namespace CLI
{
class App;
}

// The name of the program beside vorlin-tool that runs the server commands.
inline constexpr char SERVER_PROGRAM[] = "vorlin-tool-server";

// Registers publish, pull, versions and diff so that, once their arguments
// parse, vorlin-tool hands the whole command line over to vorlin-tool-server
// in its own folder (diff only with --server; two files it compares
// itself). Only that program links the PostgreSQL client and its
// libraries, so no other command loads them. A missing or unstartable
// helper is a CCommandError.
void AddServerCommandsHandedOver(CLI::App& app, int argc, char** argv);
