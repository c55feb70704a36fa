#include "tool/InterchangeHandOver.h"

#include "tool/ExportCommand.h"
#include "tool/HelperProgram.h"
#include "tool/ImportCommand.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace
{
// The callback keeps pszCommand as a bare pointer, so the text must outlive the app.
void AddHandedOver(CLI::App& app, const char* pszCommand, const char* pszDescription,
                   const std::vector<std::string>& args)
{
    CLI::App* pCommand = app.add_subcommand(pszCommand, pszDescription);
    // Everything after the command's name, its help included, is the helper's.
    pCommand->prefix_command();
    // Without arguments this removes the help flag, so --help stays unparsed.
    pCommand->set_help_flag();
    pCommand->callback([pszCommand, args] { HandOverCommand(INTERCHANGE_PROGRAM, pszCommand, args); });
}
}  // namespace

void AddInterchangeCommandsHandedOver(CLI::App& app, int argc, char** argv)
{
    // Leaves out the program name; with argc 0 the range is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    AddHandedOver(app, EXPORT_COMMAND, EXPORT_DESCRIPTION, args);
    AddHandedOver(app, IMPORT_COMMAND, IMPORT_DESCRIPTION, args);
}
