/*
 * Carries out the import command, from the parsed command line to a saved library or an error.
 * AddImportCommand binds the options to one shared CImportArgs, and its callback turns the textual
 * ones into their final types before it calls RunImport. RunImport opens the library, reads the
 * file, plans the import against both and then either reports the plan or writes it. The write has
 * a fixed order, BeginAppending, Apply, Save, and a failure in the last two goes through
 * RollBackAppends, whose outcome decides how the error message ends.
 */
#include "tool/ImportCommand.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/WriterLock.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "tool/ProcessLifetime.h"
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
// Takes the root's place when the library has no root category yet.
constexpr char DEFAULT_ROOT_NAME[] = "Material Category";

// A folder holds material cards; a file is read by its extension.
ImportFormat FormatOf(const CImportArgs& args)
{
    // A format given on the command line wins. Only an empty one is worked out, first from the
    // folder test, then from the extension.
    std::string strFormat = args.strFormat;
    std::error_code error;
    // The overload with an error code does not throw: a path that is missing or cannot be examined
    // counts as no folder and goes on to the extension test.
    if (strFormat.empty() && std::filesystem::is_directory(args.strFile, error))
        strFormat = "fcmat";
    if (strFormat.empty())
    {
        // The extension keeps its dot: "Steel.CSV" gives ".CSV", then ".csv" and so csv. Another
        // extension, or none, gives json.
        std::string strExtension = std::filesystem::path(args.strFile).extension().string();
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // bytes above 127, hence the cast to unsigned char.
        for (char& c : strExtension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        strFormat = strExtension == ".csv" ? "csv" : "json";
    }
    if (strFormat == "fcmat")
        return ImportFormat::Fcmat;
    return strFormat == "csv" ? ImportFormat::Csv : ImportFormat::Json;
}

// What became of the library after a failed write, for the message.
std::string RollBackText(CMatDatabase::RollBack rollBack, const CMatDatabase& database)
{
    // Failed leaves the switch for the text below it; the other outcomes return their own. Each
    // text starts with a semicolon because it is appended to an error message.
    switch (rollBack)
    {
    case CMatDatabase::RollBack::Restored: return "; the library is as it was";
    case CMatDatabase::RollBack::IndexReplaced:
        return "; the index file was replaced, check the library with vorlin-tool check";
    case CMatDatabase::RollBack::Failed: break;
    }
    return std::string("; the records written stay unused in ") + database.GetDataFile() +
           " until the next open for writing cuts them off";
}

// Unlike the overload above, this one performs the rollback itself while the message is built, so
// it must not be called where RollBackAppends has already run.
std::string RollBackText(CMatDatabase& database)
{
    return RollBackText(database.RollBackAppends(), database);
}

// Puts one sentence together from paired fragments, one wording for a dry run and one for a real
// import. With 3 added, 1 joined, 2 skipped and 1 category, a real run ends in "3 added, 1 joined,
// 2 skipped, 1 categories created", a dry run in "would add 3, join 1, skip 2 and create 1
// categories; nothing was written". The updated count appears only with --update.
void Summarize(const CImportArgs& args, const CImportCounts& counts, std::ostream& out)
{
    out << (args.bDryRun ? "dry run: " : "imported ") << args.strFile
        << (args.bDryRun ? " would add " : " into " + args.strLibrary + ": ") << counts.nAdded
        << (args.bDryRun ? ", join " : " added, ") << counts.nJoined;
    if (args.bUpdate)
        out << (args.bDryRun ? ", update " : " joined, ") << counts.nUpdated
            << (args.bDryRun ? ", skip " : " updated, ");
    else
        out << (args.bDryRun ? ", skip " : " joined, ");
    out << counts.nSkipped << (args.bDryRun ? " and create " : " skipped, ") << counts.nCategories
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
    // The library, the file and the plan are left to the system at exit.
    CMatDatabase* pDatabase = KeepUntilExit(args.bDryRun ? OpenLibraryForReading(args.strLibrary)
                                                         : OpenLibraryForWriting(args.strLibrary));
    // Only a run that writes needs the current format; a dry run may still plan against an older
    // library.
    if (!args.bDryRun && pDatabase->m_nVersion < DATABASE_VERSION)
        throw CCommandError(args.strLibrary + ": format version " +
                            std::to_string(pDatabase->m_nVersion) +
                            " is older than this program's; run vorlin-tool compact first");
    // Paths written without the root start below the library's.
    CImportOptions options = args.options;
    // This needs the open library, so the library is opened before the file is read.
    options.strRootName = pDatabase->GetRoot() ? pDatabase->GetRoot()->GetName() : DEFAULT_ROOT_NAME;
    const ImportFormat format = FormatOf(args);
    // Only a note: the import goes on and the option has no part in it.
    if (options.bFit && format != ImportFormat::Fcmat)
        out << "note: --fit applies to folders of material cards only; names and descriptions in "
            << args.strFile << " are not cut\n";
    const CImportFile& file =
        KeepForProcessLifetime(std::make_unique<CImportFile>(ReadImportFile(args.strFile, format, options)));
    for (const std::string& strNote : file.notes)
        out << "note: " << strNote << '\n';
    CImportPlan& plan =
        KeepForProcessLifetime(std::make_unique<CImportPlan>(*pDatabase, file, args.share, args.bUpdate));
    // The report comes before the branch, so a dry run and a real import print the same plan.
    plan.Report(out);
    // A plan with nothing to write ends here too, before BeginAppending, so there is nothing to
    // save or roll back.
    if (args.bDryRun || plan.WritesNothing())
    {
        Summarize(args, plan.Counts(), out);
        return;
    }
    // Until the new index is saved, a crash or a failure leaves the library
    // as it was: the records appended are cut off again.
    if (const CResult begun = pDatabase->BeginAppending(); !begun)
        throw CCommandError(begun.EndWithReason(args.strLibrary + ": nothing was imported: " + begun.GetFailure() +
                                                "; the library is as it was"));
    if (!plan.Apply())
        throw CCommandError(args.strLibrary + ": a material record could not be written; " +
                            "nothing was imported" + RollBackText(*pDatabase));
    // The records appended by Apply count only once the index that names them is saved, so Save
    // comes last.
    if (const CResult saved = pDatabase->Save(); !saved)
    {
        // A new index renamed into place but not flushed holds the import.
        const CMatDatabase::RollBack rollBack = pDatabase->RollBackAppends();
        // The outcome is kept in a variable because it is needed twice, for this test and for the
        // text below, while the rollback may run only once.
        if (rollBack == CMatDatabase::RollBack::IndexReplaced)
            throw CCommandError(saved.EndWithReason(args.strLibrary + ": " + saved.GetFailure() +
                                                    "; the new index holds the import, but a power loss may still undo it: "
                                                    "check the library with vorlin-tool check"));
        throw CCommandError(saved.EndWithReason(args.strLibrary + ": the index file could not be saved; nothing was imported" +
                                                RollBackText(rollBack, *pDatabase)));
    }
    Summarize(args, plan.Counts(), out);
}

void AddImportCommand(CLI::App& app)
{
    // The options write into this object during parsing, after this function has returned. The
    // callback's copy of the pointer keeps it alive until then.
    auto args = std::make_shared<CImportArgs>();
    CLI::App* pCommand = app.add_subcommand(IMPORT_COMMAND, IMPORT_DESCRIPTION);
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_option("FILE", args->strFile, "file to import, or a folder of cards")->required();
    pCommand
        ->add_option("--format", args->strFormat,
                     "json, csv or fcmat (default: fcmat for a folder, else from the extension)")
        ->check(CLI::IsMember({"json", "csv", "fcmat"}));
    pCommand
        ->add_option("--system", args->options.nSystem,
                     "unit system of the values that carry no unit: 0 SI in meter (default), "
                     "1 SI in centi-meter, 2 SI in mili-meter, 3 U.S. in feet, 4 U.S. in inch")
        ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    // Holds the option's text, which the callback turns into a ShareRule; "join" stands when the
    // option is not given.
    auto pShare = std::make_shared<std::string>("join");
    pCommand->add_option("--share", *pShare, "join (default) or skip a type shared elsewhere")
        ->check(CLI::IsMember({"join", "skip"}));
    pCommand->add_flag("--update", args->bUpdate,
                       "rewrite the values of a type the library holds (all its entries) with "
                       "the file's");
    pCommand->add_flag("--dry-run", args->bDryRun, "report what would happen; write nothing");
    auto pDelimiter = std::make_shared<std::string>();
    pCommand->add_option("--delimiter", *pDelimiter,
                         "CSV field delimiter: , ; or tab (default: from the header line)")
        ->check(CLI::IsMember({",", ";", "tab"}));
    pCommand->add_flag("--decimal-comma", args->options.bDecimalComma,
                       "CSV numbers have a decimal comma (the default with ; or tab)");
    pCommand->add_option("--encoding", args->options.strEncoding,
                         "CSV text that is not UTF-8: windows-1252 or latin1")
        ->check(CLI::IsMember({"windows-1252", "latin1"}));
    pCommand->add_flag("--fit", args->options.bFit,
                       "cards: cut names over 19 bytes and descriptions over 80, each cut reported");
    pCommand->add_flag("--break-lock", args->bBreakLock,
                       "take over a lock that a process on another host left");
    pCommand->callback([args, pShare, pDelimiter] {
        args->share = *pShare == "skip" ? ShareRule::Skip : ShareRule::Join;
        // The word tab becomes the tab character, another choice its single character, and an
        // option not given becomes 0, which stands for no choice made.
        args->options.cDelimiter = *pDelimiter == "tab" ? '\t' : pDelimiter->empty() ? 0 : pDelimiter->front();
        // Must come before the first output to take effect reliably. From here on std::cout has
        // its own buffer, so output through C stdio could appear out of order with it.
        std::ios::sync_with_stdio(false);
        RunImport(*args, std::cout);
    });
}
