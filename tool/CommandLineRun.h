#pragma once

namespace CLI
{
class App;
}

// The tool's name and what it does, as its help shows them.
inline constexpr char TOOL_NAME[] = "vorlin-tool";
inline constexpr char TOOL_DESCRIPTION[] = "Reads, checks and maintains Vorlin material libraries.";

// Parses the command line and runs the command it names; the process's exit
// code. A usage error prints CLI11's message, and a failed command prints
// "vorlin-tool: " and its reason and gives EXIT_COMMAND_FAILED.
int RunCommandLine(CLI::App& app, int argc, char** argv);
