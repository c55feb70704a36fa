#pragma once

namespace CLI
{
class App;
}

// vorlin-tool show LIB TYPE [--json] [--system N]: one shared type's values and members.
void AddShowCommand(CLI::App& app);
