#pragma once

namespace CLI
{
class App;
}

// vorlin-tool publish, pull, versions and diff --server: libraries on a
// PostgreSQL server, run here on the server client.
void AddServerCommands(CLI::App& app);
