/*
 * Carries out publish, pull, versions and diff against a PostgreSQL server. AddServerCommandLines
 * and AddDiffCommand own the syntax and call the Run functions with filled arguments. Each of
 * these opens a connection that lasts until it returns, leaves the work to the server classes and
 * prints the outcome. Nothing is caught here, so an exception leaves the function before its
 * success line and reaches the code that runs the parser.
 */
#include "tool/server/ServerCommands.h"

#include "database/MatDatabase.h"
#include "server/LibraryPublisher.h"
#include "server/LibraryPuller.h"
#include "server/ServerConnection.h"
#include "server/ServerVersions.h"
#include "server/VersionSnapshot.h"
#include "selection/LibraryDiff.h"
#include "formats/CommandSupport.h"
#include "tool/DiffCommand.h"
#include "tool/ServerCommandLine.h"

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

namespace
{
// The library's name on the server when none is given: its file's base name.
std::string DefaultName(const std::string& strLibrary)
{
    std::string strData;
    std::string strIndex;
    // Fills both names; the index file's name is the one used. stem() drops the folder and the
    // last extension, so "a/b.c" gives "b".
    LibraryFileNames(strLibrary, strData, strIndex);
    return std::filesystem::path(strIndex).stem().string();
}

std::string Counts(std::size_t nCategories, std::size_t nMaterials, std::size_t nRecords)
{
    return std::to_string(nCategories) + " categories, " + std::to_string(nMaterials) + " materials, " +
           std::to_string(nRecords) + " records";
}

void RunPublish(const CPublishArgs& args)
{
    // Goes by the flag and not by an empty name, so an empty --name is passed on as given and not
    // silently replaced.
    const std::string strName = args.bNameGiven ? args.strName : DefaultName(args.strLibrary);
    // Opened before the connection, so a library that cannot be read fails without contacting the
    // server. The publisher works on this database, which must live until Publish returns.
    const auto pDatabase = OpenLibraryForReading(args.strLibrary);
    CServerConnection connection{CServerAddress(args.strTarget)};
    const CPublishedVersion published = CLibraryPublisher(connection, *pDatabase).Publish(strName);
    std::cout << "published " << args.strLibrary << " as version " << published.nVersion << " of \""
              << strName << "\" on " << connection.Describe() << ": "
              << Counts(published.nCategories, published.nMaterials, published.nRecords) << '\n';
}

void RunPull(const CPullArgs& args)
{
    CServerConnection connection{CServerAddress(args.strTarget)};
    // nVersion is 0 when no version was asked for. The message below therefore prints the number
    // from the result, which is the version really pulled.
    const CPulledVersion pulled = CLibraryPuller(connection).Pull(args.strName, args.nVersion, args.strOutput);
    // Notes go to the error stream, which keeps them out of redirected output.
    for (const std::string& strNote : pulled.notes)
        std::cerr << "note: " << strNote << '\n';
    std::cout << "pulled version " << pulled.nVersion << " of \"" << args.strName << "\" into "
              << args.strOutput << ": " << Counts(pulled.nCategories, pulled.nMaterials, pulled.nRecords)
              << '\n';
}

void PrintVersionsJson(const std::vector<CServerVersion>& versions)
{
    Json list = Json::array();
    for (const CServerVersion& version : versions)
        list.push_back({{"version", version.nNumber},
                        {"published", version.strPublished},
                        {"by", version.strPublishedBy},
                        {"unit_system", version.nUnitSystem},
                        {"categories", version.nCategories},
                        {"materials", version.nMaterials},
                        {"records", version.nRecords}});
    std::cout << JsonText(list) << '\n';
}

void PrintVersionsTable(const std::vector<CServerVersion>& versions)
{
    // Starts at the width of the heading "by", so an empty list or short names still fit it. A
    // longest name of 10 makes the column 12 wide, with the gap of two added below.
    std::size_t nByWidth = 2;
    for (const CServerVersion& version : versions)
        nByWidth = std::max(nByWidth, version.strPublishedBy.size());
    // The widths are repeated in the rows below and must stay equal. setw sets a minimum: a longer
    // text is not cut, but pushes the rest of its row to the right.
    std::cout << std::left << std::setw(8) << "version" << std::setw(22) << "published"
              << std::setw(static_cast<int>(nByWidth) + 2) << "by" << std::right << std::setw(6) << "system"
              << std::setw(12) << "categories" << std::setw(11) << "materials" << std::setw(9) << "records"
              << '\n';
    for (const CServerVersion& version : versions)
        std::cout << std::left << std::setw(8) << version.nNumber << std::setw(22) << version.strPublished
                  << std::setw(static_cast<int>(nByWidth) + 2) << version.strPublishedBy << std::right
                  << std::setw(6) << version.nUnitSystem << std::setw(12) << version.nCategories
                  << std::setw(11) << version.nMaterials << std::setw(9) << version.nRecords << '\n';
}

void RunVersions(const CVersionsArgs& args)
{
    CServerConnection connection{CServerAddress(args.strTarget)};
    const std::vector<CServerVersion> versions = ListServerVersions(connection, args.strName);
    // If the list is empty, JSON prints an empty array and the table its heading alone.
    if (args.bJson)
        PrintVersionsJson(versions);
    else
        PrintVersionsTable(versions);
}

// V1 against V2 (or the latest, or a library file), each version read
// in a snapshot of its own: a published version never changes.
void RunServerDiff(const CDiffArgs& args)
{
    const CServerDiffRequest request = ServerDiffRequestOf(args);
    CServerConnection connection{CServerAddress(request.strServer)};
    const CLibrarySnapshot oldVersion = ReadVersionSnapshot(connection, request.strName, request.nOldVersion);
    // A library file to compare with takes precedence over a second version number; nNewVersion is
    // not used then.
    if (!request.strWith.empty())
    {
        COpenedSnapshot library = OpenLibrarySnapshot(request.strWith);
        // Moves the database out of the struct but leaves the snapshot in place. The database has
        // to stay alive while the snapshot is compared and reported on the next line.
        KeepUntilExit(std::move(library.pDatabase));
        ReportDiff(CLibraryDiff::Compare(oldVersion, library.snapshot), args);
        return;
    }
    // Both versions are read over the same connection. The old one stays the first argument, as in
    // the branch above, so that the differences run from old to new.
    ReportDiff(CLibraryDiff::Compare(oldVersion, ReadVersionSnapshot(connection, request.strName, request.nNewVersion)),
               args);
}
}  // namespace

void AddServerCommands(CLI::App& app)
{
    // The braces fill CServerCommandActions by position: publish, pull, versions. The differing
    // argument types make a swapped order fail to compile.
    AddServerCommandLines(app, {RunPublish, RunPull, RunVersions});
    AddDiffCommand(app, RunServerDiff);
}
