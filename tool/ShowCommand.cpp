/*
 * Prints the stored values of one material type, or compares several types side by side. The
 * subcommand's callback enters RunShow, which passes --compare on to RunCompare. Both open the
 * library, look the types up with FindRecord and load their values from the data file. A single
 * type is then converted by ConvertValues, a comparison by CMaterialComparison, and a text or JSON
 * writer prints the result. Value and label lists share the index order of PROPERTIES, so one
 * index must mean the same property throughout.
 */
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
#include "selection/MaterialComparison.h"
#include "units/NumberText.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct CShowArgs
{
    std::string strLibrary;
    // Exactly one name without --compare, several with it; the run functions check the number, not
    // the parser.
    std::vector<std::string> types;
    bool bJson = false;
    bool bCompare = false;
    // The default leaves a single type's values in the storage system. RunCompare does not use
    // this default, but falls back to the library's own system.
    int nSystem = STORAGE_SYSTEM;
    // Needed besides nSystem because asking for the default system by number differs from not
    // asking: it adds the system and labels to the JSON and overrides the library's system in a
    // comparison.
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
    // strSystemName is a second result, so a caller must run the conversion before it prints the
    // name.
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    strSystemName = converter.TargetName();
    const CValues converted = converter.Convert(stored);
    std::vector<CShownValue> shown;
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
        shown.push_back({converted[i], converter.Labels()[i]});
    return shown;
}

// Follows the chain of materials that share this record and collects their paths in chain order; a
// record without members gives an empty list.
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
    // Without --system the keys "system" and "labels" are left out and the values are those of the
    // storage system. The text output names its system either way.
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
        // A property with an empty label gets neither a unit nor a trailing space.
        if (!values[i].strLabel.empty())
            std::cout << ' ' << values[i].strLabel;
        std::cout << '\n';
    }
    const std::vector<std::string> paths = MemberPaths(record);
    std::cout << "members: " << paths.size() << '\n';
    for (const std::string& strPath : paths)
        std::cout << "  " << strPath << '\n';
}

// Turns an unknown type into a command error that names the library, so callers can use the
// reference without a null test.
const CMatData& FindRecord(const CShowArgs& args, const CMatDatabase& database, const std::string& strType)
{
    const CMatData* pRecord = database.FindData(strType.c_str());
    if (pRecord == nullptr)
        throw CCommandError(args.strLibrary + ": no material type " + QuotedForMessage(strType));
    return *pRecord;
}

// The title column, then a column a material, each as wide as its widest cell.
void WriteCompareText(const CMaterialComparison& comparison, const std::string& strSystemName)
{
    // The cells are collected before anything is printed, because a column's width depends on its
    // longest cell in any row. Each row holds the title cell plus one cell per material, which
    // keeps the width index in range.
    std::vector<std::vector<std::string>> rows;
    // The empty first cell stands above the column of property titles.
    std::vector<std::string> header = {""};
    std::vector<std::string> paths = {"path"};
    for (const CComparedMaterial& material : comparison.Materials())
    {
        header.push_back(material.strType);
        paths.push_back(material.strPath);
    }
    rows.push_back(std::move(header));
    rows.push_back(std::move(paths));
    for (const std::size_t nProperty : CMaterialComparison::Rows())
    {
        const std::string& strLabel = comparison.UnitLabel(nProperty);
        std::vector<std::string> row = {std::string(PROPERTIES[nProperty].pszTitle) +
                                        (strLabel.empty() ? "" : " " + strLabel)};
        for (std::size_t n = 0; n < comparison.Materials().size(); ++n)
            row.push_back(comparison.CellText(n, nProperty));
        rows.push_back(std::move(row));
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const std::vector<std::string>& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    std::string out = "unit system: " + std::to_string(comparison.System()) + " (" + strSystemName + ")\n";
    for (const std::vector<std::string>& row : rows)
    {
        std::string strLine;
        // Pads a cell to its column's width plus a gap of two: in a column 7 wide, a cell of 4
        // gets 7 - 4 + 2 = 5 spaces. The last cell gets none.
        for (std::size_t i = 0; i < row.size(); ++i)
            strLine += row[i] + (i + 1 < row.size() ? std::string(widths[i] - row[i].size() + 2, ' ') : "");
        // If the last cells are empty, as a material without a path can leave them, the padding of
        // the cells before them would end the line.
        while (!strLine.empty() && strLine.back() == ' ')
            strLine.pop_back();
        out += strLine + "\n";
    }
    std::cout << out;
}

void WriteCompareJson(const CMaterialComparison& comparison)
{
    Json out;
    out["system"] = comparison.System();
    Json& labels = out["labels"] = Json::object();
    // Goes through the properties in table order, while the text table takes its order from
    // Rows().
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        labels[PROPERTIES[i].pszKey] = comparison.UnitLabel(i);
    Json& list = out["materials"] = Json::array();
    for (std::size_t n = 0; n < comparison.Materials().size(); ++n)
    {
        Json item;
        item["type"] = comparison.Materials()[n].strType;
        item["path"] = comparison.Materials()[n].strPath;
        Json& values = item["values"] = Json::object();
        Json& differences = item["differences"] = Json::object();
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            values[PROPERTIES[i].pszKey] = comparison.Shown(n, i);
            double dPercent = 0.0;
            // Where Difference reports no percentage the key stays, with null, so that a reader
            // can tell it from a difference of 0.
            differences[PROPERTIES[i].pszKey] =
                comparison.Difference(n, i, dPercent) ? Json(dPercent) : Json(nullptr);
        }
        list.push_back(std::move(item));
    }
    std::cout << JsonText(out) << '\n';
}

void RunCompare(const CShowArgs& args)
{
    // Checked before the library is opened, so a wrong number of types costs no file access.
    if (args.types.size() < CMaterialComparison::MIN_MATERIALS || args.types.size() > CMaterialComparison::MAX_MATERIALS)
        throw CCommandError("--compare takes " + std::to_string(CMaterialComparison::MIN_MATERIALS) + " to " +
                            std::to_string(CMaterialComparison::MAX_MATERIALS) + " material types");
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    CBinaryFile dataFile(pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
    std::vector<CComparedMaterial> materials;
    for (const std::string& strType : args.types)
    {
        const CMatData& record = FindRecord(args, *pDatabase, strType);
        const CValues stored = LoadRecordValues(dataFile, pDatabase->GetDataFile(), record);
        const std::vector<std::string> paths = MemberPaths(record);
        // The path shown is that of the first member, or empty when no material uses the record. A
        // type named twice is added twice, and the order of the command line is kept, which
        // decides the first type that the others are measured against.
        materials.push_back({record.GetType(), paths.empty() ? std::string() : paths.front(), stored});
    }
    // In the library's own unit system unless another is asked for, as the program shows it.
    const int nSystem = args.bSystemGiven ? args.nSystem : pDatabase->GetUnitSystem();
    const CMaterialComparison comparison(std::move(materials), nSystem);
    if (args.bJson)
        WriteCompareJson(comparison);
    else
        WriteCompareText(comparison, CValueConverter(STORAGE_SYSTEM, comparison.System()).TargetName());
}

void RunShow(const CShowArgs& args)
{
    if (args.bCompare)
    {
        RunCompare(args);
        return;
    }
    // The option accepts a list for the sake of --compare, so a second name gets past the parser
    // and has to be refused here.
    if (args.types.size() != 1)
        throw CCommandError("show takes one material type; --compare shows several side by side");
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    const CMatData* pRecord = &FindRecord(args, *pDatabase, args.types.front());
    std::string strSystemName;
    CBinaryFile dataFile(pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
    // Fills strSystemName as well, so it has to come before WriteShowText.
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
    pCommand->add_option("TYPE", args->types,
                         "material type name (exact, case-sensitive); 2 to 8 of them with --compare")
        ->required();
    pCommand->add_flag("--json", args->bJson, "print one line of JSON");
    pCommand->add_flag("--compare", args->bCompare,
                       "the types side by side: a column a type, a row a property, in the library's unit "
                       "system (or --system's), with the differences to the first type in per cent");
    // Kept so that the callback can ask whether the option was given; nSystem alone cannot tell.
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
