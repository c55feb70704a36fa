#include "formats/CsvImport.h"

#include "formats/CommandError.h"
#include "formats/CsvText.h"
#include "formats/ImportErrors.h"
#include "formats/ImportFileStream.h"
#include "formats/ImportTypeLimit.h"
#include "formats/ImportSupport.h"
#include "formats/QuantityText.h"
#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitConversion.h"
#include "units/UnitExpression.h"
#include "units/UnitSystemSet.h"

#include <array>
#include <unordered_map>

namespace
{
constexpr std::size_t NO_COLUMN = static_cast<std::size_t>(-1);

// Symbols in the order of the five systems; each reads back as exactly
// that system's factor.
constexpr const char* STRESS_UNITS[UNIT_SYSTEM_COUNT] = {"Pa", "dyn/cm^2", "MPa", "psf", "psi"};
constexpr const char* DENSITY_UNITS[UNIT_SYSTEM_COUNT] = {"kg/m^3", "g/cm^3", "kg/mm^3",
                                                          "lb/ft^3", "lb/in^3"};
constexpr const char* EXPANSION_UNITS[UNIT_SYSTEM_COUNT] = {"1/K", "1/K", "1/K",
                                                            "1/\xC2\xB0" "F", "1/\xC2\xB0" "F"};

struct CCsvColumns
{
    std::size_t nPath = NO_COLUMN;
    std::size_t nType = NO_COLUMN;
    std::size_t nDescription = NO_COLUMN;
    std::array<std::size_t, PROPERTY_COUNT> values;
    // Storage value = the file's value times the column's unit, exactly.
    std::array<CExactScale, PROPERTY_COUNT> scales;
    std::size_t nCount = 0;
};

std::string Trimmed(const std::string& text)
{
    const std::size_t nFirst = text.find_first_not_of(" \t");
    if (nFirst == std::string::npos)
        return "";
    return text.substr(nFirst, text.find_last_not_of(" \t") - nFirst + 1);
}

// Splits "key [unit]" (or "key[unit]") into key and unit.
void SplitHeader(const std::string& strHeader, std::string& strKey, std::string& strUnit)
{
    const std::string header = Trimmed(strHeader);
    const std::size_t nOpen = header.find('[');
    if (nOpen == std::string::npos || header.back() != ']')
    {
        strKey = header;
        strUnit.clear();
        return;
    }
    strKey = Trimmed(header.substr(0, nOpen));
    strUnit = Trimmed(header.substr(nOpen + 1, header.size() - nOpen - 2));
}

// The size of a column's unit: its header's unit, or the --system one.
CExactFactor ColumnFactor(const std::string& strWhere, std::size_t nProperty, const std::string& strUnit,
                          int nSystem)
{
    const int nSlot = PROPERTIES[nProperty].nSlot;
    const char* pszKey = PROPERTIES[nProperty].pszKey;
    if (nSlot == NO_QUANTITY)
    {
        if (!strUnit.empty() && strUnit != "-" && strUnit != "~" && strUnit != "1")
            RefuseImport(strWhere, std::string(pszKey) + " is a ratio; its column takes no unit [" +
                                       strUnit + "]");
        return {};
    }
    if (strUnit.empty())
    {
        CUnitSystemSet systems;
        return ExactFactorOf(*systems.Get(nSystem)->GetQuantity(nSlot));
    }
    CUnitExpression unit;
    if (!unit.Parse(strUnit))
        RefuseImport(strWhere, "unknown unit [" + strUnit + "] of column " + pszKey);
    if (!unit.Measures(nSlot))
        RefuseImport(strWhere, "[" + strUnit + "] is not a unit of " + pszKey);
    return unit.m_exactFactor;
}

// The header's columns; every problem of the header goes to errors.
CCsvColumns ReadCsvHeader(const CCsvRecord& header, const std::string& strFile, int nSystem,
                          CImportErrors& errors)
{
    const std::string strWhere = strFile + ":" + std::to_string(header.nLine);
    CCsvColumns columns;
    columns.values.fill(NO_COLUMN);
    columns.nCount = header.fields.size();
    for (std::size_t nColumn = 0; nColumn < header.fields.size(); ++nColumn)
    {
        try
        {
            std::string strKey;
            std::string strUnit;
            SplitHeader(header.fields[nColumn], strKey, strUnit);
            std::size_t* pSlot = nullptr;
            if (strKey == "path")
                pSlot = &columns.nPath;
            else if (strKey == "type")
                pSlot = &columns.nType;
            else if (strKey == "description")
                pSlot = &columns.nDescription;
            else if (strKey == "updated" || strKey == "check_in")
                continue;  // each write stamps its own time; the import checks in no name
            for (std::size_t i = 0; pSlot == nullptr && i < PROPERTY_COUNT; ++i)
            {
                if (strKey == PROPERTIES[i].pszKey)
                {
                    pSlot = &columns.values[i];
                    columns.scales[i] = CExactScale(ColumnFactor(strWhere, i, strUnit, nSystem));
                }
            }
            if (pSlot == nullptr)
                RefuseImport(strWhere, "unknown column \"" + header.fields[nColumn] + "\"");
            if (*pSlot != NO_COLUMN)
                RefuseImport(strWhere, "column \"" + strKey + "\" appears twice");
            *pSlot = nColumn;
        }
        catch (const CCommandError& error)
        {
            errors.Add(header.nLine, error.what());
        }
    }
    const auto require = [&](std::size_t nColumn, const char* pszName) {
        if (nColumn == NO_COLUMN)
            errors.Add(header.nLine, strWhere + ": missing column \"" + pszName + "\"");
    };
    require(columns.nPath, "path");
    require(columns.nType, "type");
    require(columns.nDescription, "description");
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        require(columns.values[i], PROPERTIES[i].pszKey);
    return columns;
}

// A name for each '\' or '/' separated part, empty parts at either end
// dropped.
std::vector<std::string> SplitNames(const std::string& strPath, const char* pszSeparators)
{
    std::vector<std::string> names;
    std::size_t nStart = 0;
    for (;;)
    {
        const std::size_t nEnd = strPath.find_first_of(pszSeparators, nStart);
        names.push_back(strPath.substr(nStart, nEnd - nStart));
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    if (!names.empty() && names.back().empty())
        names.pop_back();
    if (!names.empty() && names.front().empty())
        names.erase(names.begin());
    return names;
}

// The exported form "~\Root\Metals\" names its root; a path written by
// hand ("Metals\Steels", "Metals/Steels", "Metals") starts below the
// library's root, unless its first name is that root.
std::vector<std::string> SplitPath(const std::string& strPath, const std::string& strRootName)
{
    if (strPath.starts_with(IMPORT_PATH_PREFIX))
        return SplitNames(strPath.substr(2), "\\");
    std::vector<std::string> names = SplitNames(Trimmed(strPath), "\\/");
    if (names.empty() || names.front() != strRootName)
        names.insert(names.begin(), strRootName);
    return names;
}

bool IsBlank(const CCsvRecord& record)
{
    for (const std::string& strField : record.fields)
        if (!Trimmed(strField).empty())
            return false;
    return true;
}

// A value in its column's unit into the storage system; number is a
// scratch kept from value to value.
double ParseCsvNumber(const std::string& strWhere, const char* pszColumn, const std::string& text,
                      bool bDecimalComma, const CExactScale& scale, CDecimalNumber& number)
{
    if (!ReadNumberText(text, bDecimalComma, number))
        RefuseImport(strWhere, std::string(pszColumn) + " \"" + Trimmed(text) +
                                   "\" is not a finite number (write 0 for a value not set)");
    const double dValue = scale.Apply(number);
    const std::string strRange = ValueRangeReason(number, dValue);
    if (!strRange.empty())
        RefuseImport(strWhere, std::string(pszColumn) + " \"" + Trimmed(text) + "\" " + strRange);
    return dValue;
}
}  // namespace

const char* CsvColumnUnit(int nSystem, std::size_t nProperty)
{
    switch (PROPERTIES[nProperty].nSlot)
    {
    case QUANTITY_STRESS:
        return STRESS_UNITS[nSystem];
    case QUANTITY_DENSITY:
        return DENSITY_UNITS[nSystem];
    case QUANTITY_THERMAL_EXPANSION:
        return EXPANSION_UNITS[nSystem];
    default:
        return "";
    }
}

CImportFile ParseCsvImport(CImportFileStream& input, const CImportOptions& options, CImportErrors& errors)
{
    const std::string& strFile = input.File();
    // The delimiter is the header line's, read whole first.
    while (!input.Ended() && input.Window().find_first_of("\r\n") == std::string_view::npos &&
           input.Window().size() <= CCsvReader::MAX_RECORD_BYTES)
        input.Fill();
    const char cDelimiter = options.cDelimiter ? options.cDelimiter : DetectCsvDelimiter(input.Window());
    const bool bDecimalComma = options.bDecimalComma || cDelimiter != ',';
    CCsvReader reader(input, cDelimiter);
    CCsvRecord record{1, {}};
    // Values are converted into the storage system column by column as they
    // are read.
    CImportFile file;
    CImportTypeLimit typeLimit;
    try
    {
        if (!reader.Next(record))
            RefuseImport(strFile, "empty file: the header row is missing");
        const CCsvColumns columns =
            ReadCsvHeader(record, strFile, options.nSystem.value_or(STORAGE_SYSTEM), errors);
        if (!errors.Empty())
            return file;
        std::unordered_map<std::string, std::size_t> pathIndex;  // path text -> index in paths
        CDecimalNumber number;
        while (reader.Next(record))
        {
            if (IsBlank(record))
                continue;
            // A row of the wrong length is counted without building its
            // message unless it is one of those shown.
            if (record.fields.size() != columns.nCount)
            {
                if (errors.Keeps(record.nLine))
                    errors.Add(record.nLine, strFile + ":" + std::to_string(record.nLine) + ": the row has " +
                                                 std::to_string(record.fields.size()) + " fields; the header has " +
                                                 std::to_string(columns.nCount));
                else
                    errors.Count();
                continue;
            }
            const std::string strWhere = strFile + ":" + std::to_string(record.nLine);
            try
            {
                CImportMaterial material;
                material.strWhere = strWhere;
                material.nLine = record.nLine;
                for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
                    material.values[i] =
                        ParseCsvNumber(strWhere, PROPERTIES[i].pszKey, record.fields[columns.values[i]],
                                       bDecimalComma, columns.scales[i], number);
                // Text cells lose the apostrophe that keeps a spreadsheet
                // from taking them for formulas.
                for (const std::size_t nText : {columns.nPath, columns.nType, columns.nDescription})
                    RemoveFormulaGuard(record.fields[nText]);
                const std::string& strPath = record.fields[columns.nPath];
                const auto [found, bNewPath] = pathIndex.emplace(strPath, file.paths.size());
                if (bNewPath)
                    file.paths.push_back(SplitPath(strPath, options.strRootName));
                material.nPath = found->second;
                material.strType = std::move(record.fields[columns.nType]);
                material.strDescription = std::move(record.fields[columns.nDescription]);
                file.materials.push_back(std::move(material));
            }
            catch (const CCommandError& error)
            {
                errors.Add(record.nLine, error.what());
                continue;
            }
            typeLimit.Count(file.materials);
        }
    }
    catch (const CCommandError& error)
    {
        // The quoting went wrong, a row is too long or the file holds more
        // than a library can: nothing after it is read.
        errors.Add(record.nLine, error.what());
    }
    return file;
}
