#pragma once

namespace CLI
{
class App;
}

// vorlin-tool publish, pull and versions: libraries on a PostgreSQL server,
// run here on the server client.
void AddServerCommands(CLI::App& app);
