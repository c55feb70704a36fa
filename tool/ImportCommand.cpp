#include "tool/ImportCommand.h"

#include "database/MatDatabase.h"
#include "database/WriterLock.h"
#include "tool/CommandError.h"
#include "tool/CommandSupport.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdint>

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace
{
ImportFormat FormatOf(const CImportArgs& args)
{
    std::string strFormat = args.strFormat;
    if (strFormat.empty())
    {
        std::string strExtension = std::filesystem::path(args.strFile).extension().string();
        for (char& c : strExtension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        strFormat = strExtension == ".csv" ? "csv" : "json";
    }
    return strFormat == "csv" ? ImportFormat::Csv : ImportFormat::Json;
}

// What became of the library after a failed write, for the message.
std::string RollBackText(CMatDatabase& database)
{
    switch (database.RollBackAppends())
    {
    case CMatDatabase::RollBack::Restored: return "; the library is as it was";
    case CMatDatabase::RollBack::IndexReplaced:
        return "; the index file was replaced, check the library with vorlin-tool check";
    case CMatDatabase::RollBack::Failed: break;
    }
    return std::string("; the records written stay unused in ") + database.GetDataFile() +
           " until the next open for writing cuts them off";
}

void Summarize(const CImportArgs& args, const CImportCounts& counts, std::ostream& out)
{
    out << (args.bDryRun ? "dry run: " : "imported ") << args.strFile
        << (args.bDryRun ? " would add " : " into " + args.strLibrary + ": ") << counts.nAdded
        << (args.bDryRun ? ", join " : " added, ") << counts.nJoined
        << (args.bDryRun ? ", skip " : " joined, ") << counts.nSkipped
        << (args.bDryRun ? " and create " : " skipped, ") << counts.nCategories
        << (args.bDryRun ? " categories; nothing was written\n" : " categories created\n");
}
}  // namespace

void RunImport(const CImportArgs& args, std::ostream& out)
{
    // The lock comes first and is held to the end; a dry run writes nothing
    // and takes none. The whole file is read and checked before the library
    // is touched.
    std::unique_ptr<CWriterLock> pLock;
    if (!args.bDryRun)
        pLock = LockLibraryForWriting(args.strLibrary, args.bBreakLock);
    const CImportFile file = ReadImportFile(args.strFile, FormatOf(args), args.nSystem);
    const auto pDatabase =
        args.bDryRun ? OpenLibraryForReading(args.strLibrary) : OpenLibraryForWriting(args.strLibrary);
    if (!args.bDryRun && pDatabase->m_nVersion < DATABASE_VERSION)
        throw CCommandError(args.strLibrary + ": format version " +
                            std::to_string(pDatabase->m_nVersion) +
                            " is older than this program's; run vorlin-tool compact first");
    CImportPlan plan(*pDatabase, file, args.share);
    plan.Report(out);
    if (args.bDryRun || plan.WritesNothing())
    {
        Summarize(args, plan.Counts(), out);
        return;
    }
    // Until the new index is saved, a crash or a failure leaves the library
    // as it was: the records appended are cut off again.
    if (!pDatabase->BeginAppending())
        throw CCommandError(args.strLibrary + ": nothing was imported: " + pDatabase->GetLastFailure() +
                            "; the library is as it was");
    if (!plan.Apply())
        throw CCommandError(args.strLibrary + ": a material record could not be written; " +
                            "nothing was imported" + RollBackText(*pDatabase));
    if (!pDatabase->Save())
        throw CCommandError(args.strLibrary + ": the index file could not be saved; " +
                            "nothing was imported" + RollBackText(*pDatabase));
    Summarize(args, plan.Counts(), out);
}

void AddImportCommand(CLI::App& app)
{
    auto args = std::make_shared<CImportArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "import",
        "Add the materials of an exported or hand-written JSON or CSV file to a library "
        "(make one with `new` first).\n"
        "Categories along each path are created when missing; a type new to the library gets "
        "a record with the file's values; a type shared elsewhere in the library joins that "
        "record and keeps its values (--share join) or is skipped (--share skip); a type "
        "already in its category is skipped. The whole file is checked first: on any error "
        "nothing is written.");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_option("FILE", args->strFile, "file to import")->required();
    pCommand->add_option("--format", args->strFormat, "json or csv (default: from the extension)")
        ->check(CLI::IsMember({"json", "csv"}));
    pCommand
        ->add_option("--system", args->nSystem,
                     "unit system of the file's values when the file does not say: 0 SI in "
                     "meter (default), 1 SI in centi-meter, 2 SI in mili-meter, 3 U.S. in feet, "
                     "4 U.S. in inch")
        ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    auto pShare = std::make_shared<std::string>("join");
    pCommand->add_option("--share", *pShare, "join (default) or skip a type shared elsewhere")
        ->check(CLI::IsMember({"join", "skip"}));
    pCommand->add_flag("--dry-run", args->bDryRun, "report what would happen; write nothing");
    pCommand->add_flag("--break-lock", args->bBreakLock,
                       "take over a lock that a process on another host left");
    pCommand->callback([args, pShare] {
        args->share = *pShare == "skip" ? ShareRule::Skip : ShareRule::Join;
        std::ios::sync_with_stdio(false);
        RunImport(*args, std::cout);
    });
}
