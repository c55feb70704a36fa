// vorlin-tool: a command-line companion to the material library editor,
// for scripts and checks.

#include "tool/CommandSupport.h"
#include "tool/LibraryCommands.h"
#include "tool/ServerCommands.h"
#include "tool/UnitsCommands.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"Reads, checks and maintains Vorlin material libraries.", "vorlin-tool"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("vorlin-tool ") + VORLIN_VERSION);
    AddLibraryCommands(app);
    AddUnitsCommands(app);
    AddServerCommands(app);
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        return app.exit(error);
    }
    catch (const std::exception& error)
    {
        std::cerr << "vorlin-tool: " << error.what() << '\n';
        return EXIT_COMMAND_FAILED;
    }
    return 0;
}
