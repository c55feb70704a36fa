/*
 * Parsing also runs the chosen subcommand's callback, so usage errors, command failures and a
 * diff's exit code 1 all arrive here as exceptions.
 */
#include "tool/CommandLineRun.h"

#include "formats/CommandSupport.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int RunCommandLine(CLI::App& app, int argc, char** argv)
{
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // ParseError derives from std::exception, so its handler has to stand first.
        return app.exit(error);
    }
    catch (const std::exception& error)
    {
        std::cerr << TOOL_NAME << ": " << error.what() << '\n';
        return EXIT_COMMAND_FAILED;
    }
    return 0;
}
