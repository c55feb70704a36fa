#pragma once

namespace CLI
{
class App;
}

// The name of the program beside vorlin-tool that runs export and import.
inline constexpr char INTERCHANGE_PROGRAM[] = "vorlin-tool-interchange";

// Registers export and import so that vorlin-tool hands the whole command
// line, unparsed, over to vorlin-tool-interchange in its own folder. Only
// that program links the libraries of the card and XML formats (yaml-cpp,
// tinyxml2), so no other command loads them at start-up. Help, usage errors
// and messages of the two commands are that program's, named as the tool.
// A missing or unstartable helper is a CCommandError.
void AddInterchangeCommandsHandedOver(CLI::App& app, int argc, char** argv);
