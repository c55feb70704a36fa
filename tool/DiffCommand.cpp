/*
 * Compares two libraries and prints what changed, as text or as one line of JSON. The callback of
 * the subcommand gathers the positionals and either compares two files here or passes the
 * arguments to the server function it was given. A file comparison opens both libraries, reads
 * their snapshots, pairs them with CLibraryDiff::Compare and hands the result to ReportDiff.
 * ReportDiff prints first and then signals a difference by an exception that carries the exit
 * code, so nothing that must happen may be left for after it.
 */
#include "tool/DiffCommand.h"

#include "database/MatDatabase.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "formats/MaterialValues.h"
#include "selection/LibraryDiff.h"
#include "selection/LibrarySnapshot.h"
#include "selection/SnapshotReading.h"
#include "units/NumberText.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <memory>

namespace
{
constexpr char SYSTEM_HELP[] = "unit system of the values shown: 0 SI in meter (default), 1 SI in centi-meter, "
                               "2 SI in mili-meter, 3 U.S. in feet, 4 U.S. in inch";

int VersionNumber(const std::string& strText)
{
    int nVersion = 0;
    const char* pEnd = strText.data() + strText.size();
    const auto [pStop, error] = std::from_chars(strText.data(), pEnd, nVersion);
    // from_chars takes neither leading space nor a plus sign and reports empty or overflowing text
    // as an error. The test of pStop refuses trailing text: "3x" parses as 3 but stops before the
    // x. Zero is refused as well, because a request uses 0 for the latest version.
    if (error != std::errc() || pStop != pEnd || nVersion < 1)
        throw CCommandError("diff --server: \"" + strText + "\" is no version number (1, 2, ...)");
    return nVersion;
}

void RunFileDiff(const CDiffArgs& args)
{
    if (!args.strWith.empty())
        throw CCommandError("diff --with compares a library file with a version on a server: give --server too");
    // The command line already demands A and B, so this catches a third positional, which has a
    // meaning only with --server.
    if (args.positionals.size() != 2)
        throw CCommandError("diff compares two libraries: give A and B (V2 goes with --server SERVER NAME V1)");
    std::pair<COpenedSnapshot, COpenedSnapshot> opened;
    const CLibraryDiff diff = DiffLibraryFiles(args.positionals[0], args.positionals[1], opened);
    // Taking the libraries apart would cost more than the command itself.
    KeepUntilExit(std::move(opened.first.pDatabase));
    KeepUntilExit(std::move(opened.second.pDatabase));
    // Has to come last: it leaves by an exception when the libraries differ, and the databases
    // would then be taken apart during unwinding if they had not been handed over before.
    ReportDiff(diff, args);
}

// Values of a diff in the unit system asked for, with their unit labels.
class CShownValues
{
public:
    explicit CShownValues(int nSystem) : m_converter(STORAGE_SYSTEM, nSystem) {}

    // The converter works on a whole set of values, so the one value is put at its own index among
    // zeros and read back from the same index. This holds as long as a property's conversion does
    // not depend on the other values.
    double Shown(std::size_t nProperty, double dStored) const
    {
        CValues values{};
        values[nProperty] = dStored;
        return m_converter.Convert(values)[nProperty];
    }
    // The reference points into the converter and lives as long as this object.
    const std::string& Label(std::size_t nProperty) const { return m_converter.Labels()[nProperty]; }

private:
    CValueConverter m_converter;
};

// One line per change, in a fixed order of kinds; a changed record has its details on lines
// indented by two spaces below it. An empty diff prints nothing.
void WriteText(const CLibraryDiff& diff, const CShownValues& shown)
{
    for (const CLibraryDiff::CCategoryChange& category : diff.m_addedCategories)
        std::cout << "added category " << category.strPath << '\n';
    for (const CLibraryDiff::CCategoryChange& category : diff.m_removedCategories)
        std::cout << "removed category " << category.strPath << '\n';
    for (const CLibraryDiff::CEntryChange& entry : diff.m_addedMaterials)
        std::cout << "added " << entry.strType << " in " << entry.strPath << '\n';
    for (const CLibraryDiff::CEntryChange& entry : diff.m_removedMaterials)
        std::cout << "removed " << entry.strType << " in " << entry.strPath << '\n';
    for (const CLibraryDiff::CMove& move : diff.m_moved)
        std::cout << "moved " << move.strType << " from " << move.strFrom << " to " << move.strTo << '\n';
    for (const CLibraryDiff::CRecordChange& change : diff.m_changed)
    {
        std::cout << "changed " << change.strType << " in ";
        // A shared record is reported once with the paths of its members, joined as "Steel,
        // Steel/Old".
        for (std::size_t i = 0; i < change.memberPaths.size(); ++i)
            std::cout << (i > 0 ? ", " : "") << change.memberPaths[i];
        std::cout << '\n';
        for (const CLibraryDiff::CDescriptionChange& description : change.descriptions)
            std::cout << "  description in " << description.strPath << ": \"" << description.strOld << "\" -> \""
                      << description.strNew << "\"\n";
        for (const CLibraryDiff::CValueChange& value : change.values)
        {
            std::cout << "  " << PROPERTIES[value.nProperty].pszTitle << ": "
                      << ShortestText(shown.Shown(value.nProperty, value.dOld)) << " -> "
                      << ShortestText(shown.Shown(value.nProperty, value.dNew));
            // A property without a unit has an empty label; the test avoids a trailing space on
            // its line.
            if (!shown.Label(value.nProperty).empty())
                std::cout << ' ' << shown.Label(value.nProperty);
            std::cout << '\n';
        }
    }
}

// Categories and materials share the "added" and "removed" arrays; "kind" is what tells a reader
// of the JSON which one an element is.
Json CategoryJson(const CLibraryDiff::CCategoryChange& category)
{
    return {{"kind", "category"}, {"path", category.strPath}};
}

Json MaterialJson(const CLibraryDiff::CEntryChange& entry)
{
    return {{"kind", "material"}, {"type", entry.strType}, {"path", entry.strPath}};
}

// Values go out as numbers, not as text, already converted to the system asked for. Unlike the
// text output, "unit" is present even when the label is empty, so that each value has the same
// keys.
Json ChangeJson(const CLibraryDiff::CRecordChange& change, const CShownValues& shown)
{
    Json descriptions = Json::array();
    for (const CLibraryDiff::CDescriptionChange& description : change.descriptions)
        descriptions.push_back({{"path", description.strPath}, {"old", description.strOld}, {"new", description.strNew}});
    Json values = Json::array();
    for (const CLibraryDiff::CValueChange& value : change.values)
        values.push_back({{"property", PROPERTIES[value.nProperty].pszKey},
                          {"old", shown.Shown(value.nProperty, value.dOld)},
                          {"new", shown.Shown(value.nProperty, value.dNew)},
                          {"unit", shown.Label(value.nProperty)}});
    return {{"type", change.strType}, {"members", change.memberPaths}, {"descriptions", std::move(descriptions)},
            {"values", std::move(values)}};
}

void WriteJson(const CLibraryDiff& diff, const CShownValues& shown)
{
    // Each array takes its categories first and then its materials, the same order as in the text.
    // All four arrays are written even when they are empty.
    Json added = Json::array();
    Json removed = Json::array();
    for (const CLibraryDiff::CCategoryChange& category : diff.m_addedCategories)
        added.push_back(CategoryJson(category));
    for (const CLibraryDiff::CEntryChange& entry : diff.m_addedMaterials)
        added.push_back(MaterialJson(entry));
    for (const CLibraryDiff::CCategoryChange& category : diff.m_removedCategories)
        removed.push_back(CategoryJson(category));
    for (const CLibraryDiff::CEntryChange& entry : diff.m_removedMaterials)
        removed.push_back(MaterialJson(entry));
    Json moved = Json::array();
    for (const CLibraryDiff::CMove& move : diff.m_moved)
        moved.push_back({{"type", move.strType}, {"from", move.strFrom}, {"to", move.strTo}});
    Json changed = Json::array();
    for (const CLibraryDiff::CRecordChange& change : diff.m_changed)
        changed.push_back(ChangeJson(change, shown));
    const Json result = {{"added", std::move(added)},
                         {"removed", std::move(removed)},
                         {"moved", std::move(moved)},
                         {"changed", std::move(changed)}};
    std::cout << JsonText(result) << '\n';
}
}  // namespace

COpenedSnapshot OpenLibrarySnapshot(const std::string& strLibrary)
{
    // The database is returned together with the snapshot read from it, so the caller decides how
    // long it stays open.
    COpenedSnapshot opened{OpenLibraryForReading(strLibrary), {}};
    std::string strFailure;
    if (!CLibrarySnapshot::Read(*opened.pDatabase, opened.snapshot, strFailure))
        throw CCommandError(strFailure);
    return opened;
}

CLibraryDiff DiffLibraryFiles(const std::string& strOld, const std::string& strNew,
                              std::pair<COpenedSnapshot, COpenedSnapshot>& opened)
{
    // Each reading is given references to the database and snapshot inside opened, so the results
    // must be in the caller's pair before the reading starts. Being local, the readings are
    // destroyed before the pair, also when opening the second library throws.
    opened.first.pDatabase = OpenLibraryForReading(strOld);
    CSnapshotReading oldReading(*opened.first.pDatabase, opened.first.snapshot);
    opened.second.pDatabase = OpenLibraryForReading(strNew);
    CSnapshotReading newReading(*opened.second.pDatabase, opened.second.snapshot);
    // Compare starts on snapshots whose values may still be on their way; through this callback
    // both readings are finished and a failure of either becomes a CCommandError. The old one is
    // asked first, and if it fails its reason is the one reported.
    return CLibraryDiff::Compare(opened.first.snapshot, opened.second.snapshot, [&oldReading, &newReading] {
        std::string strFailure;
        if (!oldReading.Finish(strFailure) || !newReading.Finish(strFailure))
            throw CCommandError(strFailure);
    });
}

CServerDiffRequest ServerDiffRequestOf(const CDiffArgs& args)
{
    const std::size_t nGiven = args.positionals.size();
    // With --with the file is the new side, so a second version would have no place and only NAME
    // V1 is accepted. Without it V2 is optional: "NAME 3" gives old version 3 and leaves the new
    // one at 0, the latest.
    const std::size_t nMost = args.strWith.empty() ? 3 : 2;
    if (nGiven < 2 || nGiven > nMost)
        throw CCommandError(args.strWith.empty()
                                ? "diff --server compares two versions: give NAME V1 [V2]"
                                : "diff --server ... --with LIB compares one version with a file: give NAME V1");
    CServerDiffRequest request;
    request.strServer = args.strServer;
    request.strName = args.positionals[0];
    request.nOldVersion = VersionNumber(args.positionals[1]);
    if (nGiven == 3)
        request.nNewVersion = VersionNumber(args.positionals[2]);
    request.strWith = args.strWith;
    return request;
}

void ReportDiff(const CLibraryDiff& diff, const CDiffArgs& args)
{
    // args.nSystem is used here as an index of a unit system; the option's range check keeps it
    // valid for commands that come through the parser.
    const CShownValues shown(args.nSystem);
    if (args.bJson)
        WriteJson(diff, shown);
    else
        WriteText(diff, shown);
    // RuntimeError is a CLI11 ParseError whose exit() gives the code without printing a message.
    // Thrown through the callback and the parser, it makes RunCommandLine return 1, while an equal
    // pair returns normally and gives 0.
    if (!diff.IsEmpty())
        throw CLI::RuntimeError(1);
}

void AddDiffCommand(CLI::App& app, const std::function<void(const CDiffArgs&)>& runServer)
{
    // The options write into this object and the callback reads it during parsing, after this
    // function has returned. The callback's copy of the pointer keeps it alive until then.
    auto args = std::make_shared<CDiffArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "diff",
        "What changed from library A to library B, or between two versions of a library on a server: categories "
        "added and removed, materials added, removed and moved, and materials whose description or values "
        "changed. Exit 0 when both hold the same, 1 when they differ, 2 on an error.");
    pCommand->add_option("A", args->strFirst, "the old library's path; with --server: the library's NAME there")
        ->required();
    pCommand->add_option("B", args->strSecond, "the new library's path; with --server: the old version V1")
        ->required();
    // Not required, so its string stays empty when it is left out; the callback relies on that.
    pCommand->add_option("V2", args->strThird, "with --server: the new version (default: the latest)");
    pCommand->add_option("--server", args->strServer,
                         "compare versions V1 and V2 (default: the latest) of library NAME on this server: a "
                         "PostgreSQL URI or a server's socket folder; a password comes from PGPASSWORD or the "
                         "password file, never from here");
    pCommand->add_option("--with", args->strWith, "with --server: compare version V1 with this library file");
    pCommand->add_flag("--json", args->bJson, "print one line of JSON");
    // An index outside the known systems is a usage error and the callback does not run.
    pCommand->add_option("--system", args->nSystem, SYSTEM_HELP)->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    pCommand->callback([args, runServer] {
        // Assigned afresh from the named strings, so the functions that check the arguments can go
        // by the count: two, or three with V2. An empty V2 counts as not given.
        args->positionals = {args->strFirst, args->strSecond};
        if (!args->strThird.empty())
            args->positionals.push_back(args->strThird);
        // An empty server name means a file comparison; RunFileDiff then refuses a --with that was
        // given alone.
        if (args->strServer.empty())
            RunFileDiff(*args);
        else
            runServer(*args);
    });
}
