#pragma once

namespace CLI
{
class App;
}

// export LIB [--format F] [--system N] [--output FILE]
void AddExportCommand(CLI::App& app);
