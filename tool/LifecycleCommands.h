#pragma once

namespace CLI
{
class App;
}

// vorlin-tool compact and vorlin-tool new: the two commands that write.
void AddLifecycleCommands(CLI::App& app);
