/*
 * Registers the server commands with the shared syntax, but with actions that ignore the parsed
 * fields and pass the raw arguments to the helper program.
 */
#include "tool/ServerHandOver.h"

#include "tool/DiffCommand.h"
#include "tool/HelperProgram.h"
#include "tool/ServerCommandLine.h"

#include <string>
#include <vector>

namespace
{
[[noreturn]] void HandOver(const char* pszCommand, const std::vector<std::string>& args)
{
    HandOverCommand(SERVER_PROGRAM, pszCommand, args);
}
}  // namespace

void AddServerCommandsHandedOver(CLI::App& app, int argc, char** argv)
{
    // Drops the program name: an argc of 4 gives three arguments. With argc 0 both ends are argv,
    // so the range is empty and not reversed.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CServerCommandActions actions;
    actions.publish = [args](const CPublishArgs&) { HandOver("publish", args); };
    actions.pull = [args](const CPullArgs&) { HandOver("pull", args); };
    actions.versions = [args](const CVersionsArgs&) { HandOver("versions", args); };
    AddServerCommandLines(app, actions);
    // Two files are compared here; versions on a server over there.
    AddDiffCommand(app, [args](const CDiffArgs&) { HandOver("diff", args); });
}
