/*
 * Registers the info command and prints the facts of one library that it reads but doesn't change.
 * CLI parsing fills a CInfoArgs, whose callback passes it to RunInfo. That opens the library once,
 * takes the tree counts from the open itself and derives the unused records from the size of the
 * data file. The same figures then go out either as one JSON object or as labelled lines of text,
 * so a new figure has to be added to both branches.
 */
#include "tool/InfoCommand.h"

#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "formats/CommandSupport.h"
#include "units/UnitSystemSet.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

namespace
{
struct CInfoArgs
{
    std::string strLibrary;
    bool bJson = false;
};

// The name of a unit system index; empty for an index outside the five.
std::string UnitSystemName(std::int32_t nIndex)
{
    // The set is local, so the name is returned as a std::string rather than as a pointer into it.
    const CUnitSystemSet systems;
    const CUnitSystem* pSystem = systems.Get(nIndex);
    return pSystem ? pSystem->m_szName : "";
}

void RunInfo(const CInfoArgs& args)
{
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    // The tree is as the open read it, which counted it on the way.
    const COpenFacts& counts = pDatabase->GetOpenFacts();
    const std::int64_t nDataFileSize = FileSizeOrZero(pDatabase->GetDataFile());
    // The size is read once and given to both calls, so the used and the unused count rest on the
    // same length of file.
    const std::int64_t nUnused =
        CountUnusedRecords(nDataFileSize, CountUsedRecords(*pDatabase, nDataFileSize));
    const std::string strSystemName = UnitSystemName(pDatabase->GetUnitSystem());

    if (args.bJson)
    {
        Json info;
        info["version"] = pDatabase->m_nVersion;
        info["unit_system"] = pDatabase->GetUnitSystem();
        // An unknown unit system is null in JSON, while the text output prints "unknown"; the raw
        // index is printed in both.
        info["unit_system_name"] = strSystemName.empty() ? Json(nullptr) : Json(strSystemName);
        info["deleted"] = pDatabase->m_nDeleted;
        info["has_root"] = pDatabase->GetRoot() != nullptr;
        info["categories"] = counts.nCategories;
        info["materials"] = counts.nEntries;
        info["shared_records"] = pDatabase->GetDataList()->GetCount();
        info["data_file_size"] = nDataFileSize;
        info["unused_records"] = nUnused;
        std::cout << JsonText(info) << '\n';
        return;
    }
    std::cout << "version: " << pDatabase->m_nVersion << '\n'
              << "unit system: " << pDatabase->GetUnitSystem() << " ("
              << (strSystemName.empty() ? "unknown" : strSystemName) << ")\n"
              << "deleted: " << pDatabase->m_nDeleted << '\n'
              << "root: " << (pDatabase->GetRoot() ? "yes" : "no") << '\n'
              << "categories: " << counts.nCategories << '\n'
              << "materials: " << counts.nEntries << '\n'
              << "shared records: " << pDatabase->GetDataList()->GetCount() << '\n'
              << "data file size: " << nDataFileSize << '\n'
              << "unused records: " << nUnused << '\n';
}
}  // namespace

void AddInfoCommand(CLI::App& app)
{
    // The options write into this object when the line is parsed, after this function has
    // returned, so the callback shares its ownership.
    auto args = std::make_shared<CInfoArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "info", "Version, unit system, deletion count, root flag and the counts of a library");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_flag("--json", args->bJson, "print one line of JSON");
    pCommand->callback([args] { RunInfo(*args); });
}
