#pragma once

namespace CLI
{
class App;
}

// vorlin-tool publish, pull and versions: libraries on a PostgreSQL server.
void AddServerCommands(CLI::App& app);
