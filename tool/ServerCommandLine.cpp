/*
 * Declares the command-line syntax of the server subcommands and passes their parsed arguments to
 * actions that the caller supplies. A registering function makes an argument struct, binds the
 * subcommand's options to its fields and gives the subcommand a callback that runs the action.
 * CLI11 calls that callback after parsing, when the fields are filled. Nothing here connects to a
 * server, so programs with quite different actions can share the same syntax and help.
 */
#include "tool/ServerCommandLine.h"

#include "formats/MessageText.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <memory>

namespace
{
constexpr char ADDRESS_HELP[] =
    "server: a PostgreSQL URI (postgresql://user@host/db) or a server's socket folder; "
    "a password comes from PGPASSWORD or the password file (~/.pgpass), never from here";

// A version is a whole number from 1, written in digits.
std::string CheckVersionNumber(const std::string& strText)
{
    // from_chars takes no leading space or plus sign and reports overflow as an error. The pEnd
    // test refuses trailing text: "3x" stops at the x, "12" is read to its end. "0" and "-2" parse
    // but fail the lower bound.
    int nVersion = 0;
    const char* pEnd = strText.data() + strText.size();
    const auto result = std::from_chars(strText.data(), pEnd, nVersion);
    if (result.ec != std::errc() || result.ptr != pEnd || nVersion < 1)
        return QuotedForMessage(strText) + " is not a version number (a whole number from 1)";
    // CLI11 takes an empty string from a validator as a pass; other text becomes the error
    // message.
    return {};
}

void AddPublishCommand(CLI::App& app, const std::function<void(const CPublishArgs&)>& run)
{
    // Shared with the callback, because the options write into this struct long after this
    // function has returned.
    auto args = std::make_shared<CPublishArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "publish",
        "Write a whole library into a PostgreSQL server as the next version of a name, in one "
        "transaction: readers see the new version whole or the one before it. The tables are "
        "created in the server's schema \"vorlin\" when missing.");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_option("--to", args->strTarget, ADDRESS_HELP)->required();
    CLI::Option* pName =
        pCommand->add_option("--name", args->strName, "name on the server (default: the library's base name)");
    pCommand->callback([args, pName, run] {
        // The count is known only after parsing. It tells an omitted --name from one given as an
        // empty text.
        args->bNameGiven = pName->count() > 0;
        run(*args);
    });
}

void AddPullCommand(CLI::App& app, const std::function<void(const CPullArgs&)>& run)
{
    auto args = std::make_shared<CPullArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "pull",
        "Write one published version of a library (the latest by default) as a new local library. "
        "OUT must not exist; a pull that fails leaves nothing behind.");
    pCommand->add_option("URI", args->strTarget, ADDRESS_HELP)->required();
    pCommand->add_option("NAME", args->strName, "the library's name on the server")->required();
    pCommand->add_option("OUT", args->strOutput, "path of the new library (any extension)")->required();
    // The check works on the raw text before it is converted to int. Since it refuses 0, nVersion
    // == 0 in the action can only mean that no version was asked for.
    pCommand->add_option("--version", args->nVersion, "version number (default: the latest)")
        ->check(CLI::Validator([](std::string& strText) { return CheckVersionNumber(strText); }, "N"));
    pCommand->callback([args, run] { run(*args); });
}

void AddVersionsCommand(CLI::App& app, const std::function<void(const CVersionsArgs&)>& run)
{
    auto args = std::make_shared<CVersionsArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "versions", "List the published versions of a library: number, time (UTC), who published it, "
                    "unit system and counts.");
    pCommand->add_option("URI", args->strTarget, ADDRESS_HELP)->required();
    pCommand->add_option("NAME", args->strName, "the library's name on the server")->required();
    pCommand->add_flag("--json", args->bJson, "one JSON array instead of a table");
    pCommand->callback([args, run] { run(*args); });
}
}  // namespace

void AddServerCommandLines(CLI::App& app, const CServerCommandActions& actions)
{
    AddPublishCommand(app, actions.publish);
    AddPullCommand(app, actions.pull);
    AddVersionsCommand(app, actions.versions);
}
