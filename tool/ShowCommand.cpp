#include "tool/ShowCommand.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "formats/MaterialValues.h"
#include "formats/MessageText.h"
#include "units/NumberText.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct CShowArgs
{
    std::string strLibrary;
    std::string strType;
    bool bJson = false;
    int nSystem = STORAGE_SYSTEM;
    bool bSystemGiven = false;
};

struct CShownValue
{
    double dValue;
    std::string strLabel;
};

// The values converted from the storage system into the chosen one, with
// the unit labels of the chosen system.
std::vector<CShownValue> ConvertValues(const CValues& stored, int nSystem,
                                       std::string& strSystemName)
{
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    strSystemName = converter.TargetName();
    const CValues converted = converter.Convert(stored);
    std::vector<CShownValue> shown;
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
        shown.push_back({converted[i], converter.Labels()[i]});
    return shown;
}

std::vector<std::string> MemberPaths(const CMatData& record)
{
    std::vector<std::string> paths;
    for (const CMaterial* p = record.GetFirst(); p; p = p->GetNextShared())
        paths.emplace_back(p->GetPath());
    return paths;
}

void WriteShowJson(const CShowArgs& args, const CMatData& record,
                   const std::vector<CShownValue>& values)
{
    Json shown;
    shown["type"] = record.GetType();
    shown["updated"] = record.GetTime().FormatListTime();
    shown["check_in"] = record.GetCheckIn();
    if (args.bSystemGiven)
        shown["system"] = args.nSystem;
    Json& valueObject = shown["values"] = Json::object();
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
        valueObject[PROPERTIES[i].pszKey] = values[i].dValue;
    if (args.bSystemGiven)
    {
        Json& labelObject = shown["labels"] = Json::object();
        for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
            labelObject[PROPERTIES[i].pszKey] = values[i].strLabel;
    }
    shown["members"] = MemberPaths(record);
    std::cout << JsonText(shown) << '\n';
}

void WriteShowText(const CShowArgs& args, const CMatData& record,
                   const std::vector<CShownValue>& values, const std::string& strSystemName)
{
    std::cout << "type: " << record.GetType() << '\n'
              << "updated: " << record.GetTime().FormatListTime() << '\n'
              << "check-in: " << record.GetCheckIn() << '\n'
              << "unit system: " << args.nSystem << " (" << strSystemName << ")\n";
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
    {
        std::cout << PROPERTIES[i].pszTitle << ": " << ShortestText(values[i].dValue);
        if (!values[i].strLabel.empty())
            std::cout << ' ' << values[i].strLabel;
        std::cout << '\n';
    }
    const std::vector<std::string> paths = MemberPaths(record);
    std::cout << "members: " << paths.size() << '\n';
    for (const std::string& strPath : paths)
        std::cout << "  " << strPath << '\n';
}

void RunShow(const CShowArgs& args)
{
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    const CMatData* pRecord = pDatabase->FindData(args.strType.c_str());
    if (pRecord == nullptr)
        throw CCommandError(args.strLibrary + ": no material type " + QuotedForMessage(args.strType));
    std::string strSystemName;
    CBinaryFile dataFile(pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
    const std::vector<CShownValue> values = ConvertValues(
        LoadRecordValues(dataFile, pDatabase->GetDataFile(), *pRecord), args.nSystem,
        strSystemName);
    if (args.bJson)
        WriteShowJson(args, *pRecord, values);
    else
        WriteShowText(args, *pRecord, values, strSystemName);
}
}  // namespace

void AddShowCommand(CLI::App& app)
{
    auto args = std::make_shared<CShowArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "show", "One shared material type: its eight values, last update, check-in and members");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_option("TYPE", args->strType, "material type name (exact, case-sensitive)")
        ->required();
    pCommand->add_flag("--json", args->bJson, "print one line of JSON");
    CLI::Option* pSystem =
        pCommand
            ->add_option("--system", args->nSystem,
                         "unit system to show the values in: 0 SI in meter, 1 SI in centi-meter, "
                         "2 SI in mili-meter, 3 U.S. in feet, 4 U.S. in inch")
            ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    pCommand->callback([args, pSystem] {
        args->bSystemGiven = pSystem->count() > 0;
        RunShow(*args);
    });
}
