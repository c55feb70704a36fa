/*
 * Provides the compact and new commands, which rewrite a library and create one. Both derive the
 * two file names from the given path and take the writer lock before they look at the library's
 * state. RunCompact then checks the library through a read-only open, reopens it for upgrading,
 * and only then compacts it; RunNew refuses if either file exists. Failures leave as
 * CCommandError, except for findings, which are listed and end the command with exit code 1.
 */
#include "tool/LifecycleCommands.h"

#include "database/MatDatabase.h"
#include "database/WriterLock.h"
#include "tool/CheckCommand.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr char ROOT_NAME[] = "Material Category";
constexpr char UNTITLED_BASE[] = "Untitled";

constexpr char BREAK_LOCK_HELP[] = "take over a lock that a process on another host left";

struct CLibraryArgs
{
    std::string strLibrary;
    bool bBreakLock = false;
};

struct CCompactArgs
{
    std::string strLibrary;
    bool bForce = false;
    bool bBreakLock = false;
};

// A path whose state can't be determined counts as existing, so that new refuses it rather than
// risk overwriting a file. A path that is simply absent sets no error.
bool Exists(const std::string& strPath)
{
    std::error_code error;
    return std::filesystem::exists(strPath, error) || error;
}

// Rewrites both files without unused records, upgrading an older version
// on the way: the same operation as Database Update. A library with
// integrity findings is compacted only when forced, since the compaction
// then drops records by the library's joining rules.
void RunCompact(const CCompactArgs& args)
{
    std::string strDataFile;
    std::string strIndexFile;
    LibraryFileNames(args.strLibrary, strDataFile, strIndexFile);
    std::error_code error;
    // The error overload doesn't throw: a path that can't be examined yields false and gets the
    // same message as a missing file.
    if (!std::filesystem::is_regular_file(strIndexFile, error))
        throw CCommandError(strIndexFile + ": no such library index file");
    // Held to the end of the function, so the check and the rewrite see the same library. It is
    // declared before pRead and database and is thus destroyed after them.
    const auto pLock = LockLibraryForWriting(args.strLibrary, args.bBreakLock);
    // The usual errors before anything is written; the findings are those
    // of the index that opening reads (a committed rewrite's pending one).
    const auto pRead = OpenLibraryForReading(args.strLibrary);
    const std::vector<std::string> findings =
        DescribeFindingsForCompaction(pRead->GetOpenedIndexFile().c_str(), pRead->GetDataFile());
    // Findings stop the command only without --force; with it they are not printed and the rewrite
    // goes on.
    if (!findings.empty() && !args.bForce)
    {
        std::cerr << strIndexFile << ": the library has " << findings.size()
                  << (findings.size() == 1 ? " finding" : " findings")
                  << "; nothing was written (--force compacts it anyway):\n";
        for (const std::string& strFinding : findings)
            std::cerr << strFinding << '\n';
        // The explanation is already on the error stream, so this carries just the exit code.
        throw CLI::RuntimeError(1);
    }

    // Taken before the open, which compacts an older version on its way.
    const std::int64_t nSizeBefore = FileSizeOrZero(strDataFile.c_str());
    CMatDatabase database(args.strLibrary.c_str());
    // Has to be set before Open, the call it is meant to affect.
    database.SetRecoveryAllowed(true);  // compact is the library's writer
    if (const CResult opened = database.Open(args.strLibrary.c_str(), CMatDatabase::OpenMode::Upgrade); !opened)
        throw CCommandError(opened.EndWithReason(strIndexFile + ": the library cannot be opened: " + opened.GetFailure()));
    // Notes go to the error stream, which leaves only the result line on standard output.
    for (const std::string& strNote : database.GetRecoveryNotes())
        std::cerr << "note: " << strNote << '\n';
    // Open can succeed and still leave the old version in place, so a failed upgrade is recognised
    // by the version number and reported before Compact runs.
    if (database.m_nVersion < DATABASE_VERSION)
        throw CCommandError(database.GetLastResult().EndWithReason(strIndexFile + ": the upgrade from version " +
                                                                   std::to_string(database.m_nVersion) + " failed: " +
                                                                   database.GetLastFailure()));
    if (const CResult compacted = database.Compact(); !compacted)
        throw CCommandError(compacted.EndWithReason(args.strLibrary + ": compaction failed: " + compacted.GetFailure()));
    for (const std::string& strNote : database.GetRewriteNotes())
        std::cerr << strNote << '\n';
    // Measured after the compaction, so the difference printed covers both the upgrade during the
    // open and the compaction itself.
    const std::int64_t nSizeAfter = FileSizeOrZero(strDataFile.c_str());
    std::cout << "compacted " << strIndexFile << " and " << strDataFile << ": data file "
              << nSizeBefore << " -> " << nSizeAfter << " bytes\n";
}

// A new, empty library. An existing library is never overwritten.
void RunNew(const CLibraryArgs& args)
{
    std::string strDataFile;
    std::string strIndexFile;
    LibraryFileNames(args.strLibrary, strDataFile, strIndexFile);
    // Taken first: another's library being created is not one that exists.
    const auto pLock = LockLibraryForWriting(args.strLibrary, args.bBreakLock);
    // Both names are checked before anything is created: a lone index or data file is enough to
    // refuse, and no half of a library is added beside it.
    for (const std::string& strFile : {strIndexFile, strDataFile})
    {
        if (Exists(strFile))
            throw CCommandError(strFile + ": already exists; nothing was written");
    }
    CMatDatabase database(UNTITLED_BASE, ROOT_NAME);
    if (!database.CreateFiles(args.strLibrary.c_str()))
        throw CCommandError(args.strLibrary + ": the library files cannot be created");
    std::cout << "created " << strIndexFile << " and " << strDataFile << '\n';
}

// Registers a command that needs only the path and the lock flag; pRun is a plain function
// pointer, so a captureless function such as RunNew fits.
void AddLibraryCommand(CLI::App& app, const char* pszName, const char* pszDescription,
                       void (*pRun)(const CLibraryArgs&))
{
    auto args = std::make_shared<CLibraryArgs>();
    CLI::App* pCommand = app.add_subcommand(pszName, pszDescription);
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_flag("--break-lock", args->bBreakLock, BREAK_LOCK_HELP);
    pCommand->callback([args, pRun] { pRun(*args); });
}
}  // namespace

void AddLifecycleCommands(CLI::App& app)
{
    // Shared with the callback, because parsing fills the options after this function has
    // returned.
    auto compactArgs = std::make_shared<CCompactArgs>();
    CLI::App* pCompact = app.add_subcommand(
        "compact", "Rewrite both files without unused records (Database Update); upgrades an "
                   "older version or fails; refuses a library that check finds faults in");
    pCompact->add_option("LIB", compactArgs->strLibrary, "library path (any extension)")->required();
    pCompact->add_flag("--force", compactArgs->bForce,
                       "compact a library with findings anyway, dropping what they name");
    pCompact->add_flag("--break-lock", compactArgs->bBreakLock, BREAK_LOCK_HELP);
    pCompact->callback([compactArgs] { RunCompact(*compactArgs); });
    AddLibraryCommand(app, "new", "Create a new library with the root \"Material Category\"",
                      RunNew);
}
