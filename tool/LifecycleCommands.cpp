#include "tool/LifecycleCommands.h"

#include "database/MatDatabase.h"
#include "tool/CommandError.h"
#include "tool/CommandSupport.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

namespace
{
constexpr char ROOT_NAME[] = "Material Category";
constexpr char UNTITLED_BASE[] = "Untitled";

struct CLibraryArgs
{
    std::string strLibrary;
};

bool Exists(const std::string& strPath)
{
    std::error_code error;
    return std::filesystem::exists(strPath, error) || error;
}

// Rewrites both files without unused records, upgrading an older version
// on the way: the same operation as Database Update.
void RunCompact(const CLibraryArgs& args)
{
    std::string strDataFile;
    std::string strIndexFile;
    LibraryFileNames(args.strLibrary, strDataFile, strIndexFile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(strIndexFile, error))
        throw CCommandError(strIndexFile + ": no such library index file");

    CMatDatabase database(args.strLibrary.c_str());
    if (!database.Open(args.strLibrary.c_str(), CMatDatabase::OpenMode::Upgrade))
        throw CCommandError(strIndexFile + ": the library cannot be opened (version " +
                            std::to_string(database.m_nVersion) + ")");
    const std::int64_t nSizeBefore = FileSizeOrZero(strDataFile.c_str());
    if (!database.Compact())
        throw CCommandError(args.strLibrary + ": compaction failed");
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

void AddLibraryCommand(CLI::App& app, const char* pszName, const char* pszDescription,
                       void (*pRun)(const CLibraryArgs&))
{
    auto args = std::make_shared<CLibraryArgs>();
    CLI::App* pCommand = app.add_subcommand(pszName, pszDescription);
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->callback([args, pRun] { pRun(*args); });
}
}  // namespace

void AddLifecycleCommands(CLI::App& app)
{
    AddLibraryCommand(app, "compact",
                      "Rewrite both files without unused records (Database Update); "
                      "upgrades an older version",
                      RunCompact);
    AddLibraryCommand(app, "new", "Create a new library with the root \"Material Category\"",
                      RunNew);
}
