#include "tool/ShowCommand.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "tool/CommandError.h"
#include "tool/CommandSupport.h"
#include "tool/NumberText.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <CLI/CLI.hpp>

#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int STORAGE_SYSTEM = 0;
constexpr int NO_QUANTITY = -1;  // shown as stored, without a unit

struct CShowArgs
{
    std::string strLibrary;
    std::string strType;
    bool bJson = false;
    int nSystem = STORAGE_SYSTEM;
    bool bSystemGiven = false;
};

// The eight properties in row order, each with the quantity slot through
// which the property sheet converts it.
struct CProperty
{
    const char* pszKey;
    const char* pszTitle;
    int nRow;
    int nSlot;
};

constexpr std::array<CProperty, 8> PROPERTIES = {{
    {"elastic_modulus", "modulus of elasticity", ROW_ELASTIC_MODULUS, QUANTITY_STRESS},
    {"thermal_expansion", "thermal expansion", ROW_THERMAL_EXPANSION, QUANTITY_THERMAL_EXPANSION},
    {"poisson_ratio", "Poisson's ratio", ROW_POISSON_RATIO, NO_QUANTITY},
    {"tensile_yield", "tensile yield", ROW_TENSILE_YIELD, QUANTITY_STRESS},
    {"compressive_yield", "compressive yield", ROW_COMPRESSIVE_YIELD, QUANTITY_STRESS},
    {"tensile_ultimate", "tensile ultimate", ROW_TENSILE_ULTIMATE, QUANTITY_STRESS},
    {"compressive_ultimate", "compressive ultimate", ROW_COMPRESSIVE_ULTIMATE, QUANTITY_STRESS},
    {"mass_density", "mass density", ROW_MASS_DENSITY, QUANTITY_DENSITY},
}};

struct CShownValue
{
    double dValue;
    std::string strLabel;
};

// The stored values of a shared record, read through its newest member.
std::array<double, PROPERTIES.size()> LoadStoredValues(const CMatDatabase& database,
                                                       const CMatData& record)
{
    CMaterial* pEntry = record.GetFirst();
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    if (pEntry == nullptr || !pEntry->LoadData(file))
        throw CCommandError(std::string(database.GetDataFile()) + ": the record of \"" +
                            record.GetType() + "\" at offset " +
                            std::to_string(pEntry ? pEntry->m_nOffset : -1) +
                            " cannot be read");
    std::array<double, PROPERTIES.size()> values{};
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
        values[i] = pEntry->GetValue(PROPERTIES[i].nRow);
    pEntry->FreeData();
    return values;
}

// The values converted from the storage system into the chosen one, with
// the unit labels of the chosen system.
std::vector<CShownValue> ConvertValues(const std::array<double, PROPERTIES.size()>& stored,
                                       int nSystem, std::string& strSystemName)
{
    CUnitSystemSet systems;
    CUnitSystem* pStorage = systems.Get(STORAGE_SYSTEM);
    CUnitSystem* pShown = systems.Get(nSystem);
    strSystemName = pShown ? pShown->m_szName : "";
    std::vector<CShownValue> shown;
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
    {
        const int nSlot = PROPERTIES[i].nSlot;
        if (nSlot == NO_QUANTITY)
        {
            shown.push_back({stored[i], ""});
            continue;
        }
        const char* pszLabel = GetQuantityLabel(pShown, nSlot);
        shown.push_back({ConvertQuantityValue(pStorage, pShown, nSlot, stored[i], nullptr),
                         pszLabel ? pszLabel : ""});
    }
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
    const auto pDatabase = OpenLibraryForReading(args.strLibrary);
    const CMatData* pRecord = pDatabase->FindData(args.strType.c_str());
    if (pRecord == nullptr)
        throw CCommandError(args.strLibrary + ": no material type \"" + args.strType + "\"");
    std::string strSystemName;
    const std::vector<CShownValue> values =
        ConvertValues(LoadStoredValues(*pDatabase, *pRecord), args.nSystem, strSystemName);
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
