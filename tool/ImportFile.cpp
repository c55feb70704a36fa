/*
 * Turns CSV or JSON text into a CImportFile, whose materials refer to their category path by an
 * index into a shared list of paths. ReadImportFile loads the bytes and ParseImportText runs the
 * steps: a parser for the format, then CheckLimits, ConvertToStorage and CheckConsistency on the
 * result, which is the same structure for both formats. The parsers settle the unit system from
 * the file and the --system option, and leave the numbers in that system until the conversion. The
 * first fault found throws CCommandError with its place in the file, so a caller gets a complete,
 * checked result or none.
 */
#include "tool/ImportFile.h"

#include "database/DataFormat.h"
#include "tool/CommandError.h"
#include "tool/CommandSupport.h"
#include "tool/CsvText.h"
#include "units/UnitSystem.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace
{
// Two characters, a tilde and a backslash; sizeof gives 3 because it counts the terminating zero,
// and CheckLimits relies on that.
constexpr char PATH_PREFIX[] = "~\\";
constexpr char JSON_FORMAT_NAME[] = "vorlin-library";
constexpr int JSON_FORMAT_VERSION = 1;

// Being noreturn, it can end a function that has a result, as in SystemOfLabels, and code after a
// call may rely on the condition tested.
[[noreturn]] void Refuse(const std::string& strWhere, const std::string& strReason)
{
    throw CCommandError(strWhere + ": " + strReason);
}

// The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 counts twice. A
// name of exactly nMaxBytes is accepted.
void CheckName(const std::string& strWhere, const char* pszWhat, const std::string& strName,
               std::size_t nMaxBytes, bool bMayBeEmpty)
{
    if (strName.empty() && !bMayBeEmpty)
        Refuse(strWhere, std::string("empty ") + pszWhat);
    // A std::string can hold a zero byte in its middle. c_str() cuts the name there, so the
    // message shows the part before it.
    if (strName.find('\0') != std::string::npos)
        Refuse(strWhere, std::string(pszWhat) + " \"" + strName.c_str() + "\" holds a zero byte");
    if (strName.size() > nMaxBytes)
        Refuse(strWhere, std::string(pszWhat) + " \"" + strName + "\" has " +
                             std::to_string(strName.size()) + " bytes; at most " +
                             std::to_string(nMaxBytes) + " fit");
}

// Names within their fields, and each path within the 256 bytes of an
// entry's path text ("~\", each name and a backslash, a terminating zero);
// a path is checked with the first material that uses it.
void CheckLimits(const CImportFile& file)
{
    using namespace DataFormat;
    // One flag per path, so a path shared by many materials is measured once.
    std::vector<bool> checked(file.paths.size(), false);
    for (const CImportMaterial& material : file.materials)
    {
        if (!checked[material.nPath])
        {
            checked[material.nPath] = true;
            const std::vector<std::string>& path = file.paths[material.nPath];
            if (path.empty())
                Refuse(material.strWhere, "no category path");
            std::size_t nPathBytes = sizeof PATH_PREFIX;
            for (const std::string& strName : path)
            {
                CheckName(material.strWhere, "category name", strName, MAX_NAME_LENGTH, false);
                nPathBytes += strName.size() + 1;
            }
            // The sum already includes the terminating zero, so a path that needs exactly
            // PATH_SIZE bytes still fits.
            if (nPathBytes > static_cast<std::size_t>(PATH_SIZE))
                Refuse(material.strWhere, "the category path needs " + std::to_string(nPathBytes) +
                                              " bytes; a library's path holds at most " +
                                              std::to_string(PATH_SIZE));
        }
        CheckName(material.strWhere, "type name", material.strType, MAX_NAME_LENGTH, false);
        CheckName(material.strWhere, "description", material.strDescription,
                  MAX_DESCRIPTION_LENGTH, true);
    }
}

// The reverse of SplitPath: the names Steel and Beams give ~\Steel\Beams\.
std::string PathText(const std::vector<std::string>& path)
{
    std::string strPath = PATH_PREFIX;
    for (const std::string& strName : path)
        strPath += strName + "\\";
    return strPath;
}

// A type in one category once; all rows of one type are members of one
// shared record and so must carry the same values.
void CheckConsistency(const CImportFile& file)
{
    // Both maps point into file.materials, which must not grow or move while they are in use; the
    // const reference keeps this function from changing it.
    std::unordered_map<std::string, const CImportMaterial*> firstOfType(file.materials.size());
    std::unordered_map<std::string, const CImportMaterial*> placed(file.materials.size());
    std::string strKey;
    for (const CImportMaterial& material : file.materials)
    {
        // The zero byte keeps type and path index apart: without it, type "A1" in path 2 and type
        // "A" in path 12 would both give "A12". CheckLimits has already refused types that hold a
        // zero byte.
        strKey.assign(material.strType).append(1, '\0').append(std::to_string(material.nPath));
        // For a key already there, emplace leaves the old entry and returns it, so the message can
        // name the place of the first one.
        const auto [inCategory, bNewPlace] = placed.emplace(strKey, &material);
        if (!bNewPlace)
            Refuse(material.strWhere, "type \"" + material.strType + "\" is already in " +
                                          PathText(file.paths[material.nPath]) + " at " +
                                          inCategory->second->strWhere);
        const auto [first, bNewType] = firstOfType.emplace(material.strType, &material);
        // The comparison is exact, without a tolerance. Equal input still compares equal, because
        // one converter was applied to the whole file.
        if (!bNewType && first->second->values != material.values)
            Refuse(material.strWhere, "type \"" + material.strType +
                                          "\" has other values than at " +
                                          first->second->strWhere +
                                          "; the entries of one type share one set of values");
    }
}

void CheckSystem(const std::string& strWhere, int nSystem)
{
    if (nSystem < 0 || nSystem >= UNIT_SYSTEM_COUNT)
        Refuse(strWhere, "unknown unit system " + std::to_string(nSystem) + " (0 to " +
                             std::to_string(UNIT_SYSTEM_COUNT - 1) + ")");
}

// The unit system the file names, reconciled with the --system option.
int ChooseSystem(const std::string& strWhere, std::optional<int> fileSystem,
                 std::optional<int> optionSystem)
{
    // Naming the same system in both places is allowed; only a contradiction is refused.
    if (fileSystem && optionSystem && *fileSystem != *optionSystem)
        Refuse(strWhere, "the file's values are in unit system " + std::to_string(*fileSystem) +
                             ", not in the " + std::to_string(*optionSystem) +
                             " that --system names");
    // The file's own system comes first, then the option, then the storage system. A file that
    // names none, read with --system 2, is taken as system 2.
    return fileSystem.value_or(optionSystem.value_or(STORAGE_SYSTEM));
}

// Afterwards the values are in the storage system, while file.nSystem still names the system they
// were read in, so a second call would convert them twice.
void ConvertToStorage(CImportFile& file)
{
    const CValueConverter toStorage(file.nSystem, STORAGE_SYSTEM);
    for (CImportMaterial& material : file.materials)
    {
        material.values = toStorage.Convert(material.values);
        // The parsers accept finite numbers only, but a conversion factor can push a very large
        // one beyond the range of a double.
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            if (!std::isfinite(material.values[i]))
                Refuse(material.strWhere, std::string(PROPERTIES[i].pszKey) +
                                              " is too large for the storage system");
    }
}

// ------------------------------------------------------------------ CSV

constexpr std::size_t NO_COLUMN = static_cast<std::size_t>(-1);

// Maps the header's columns to their meaning, so that the columns may stand in any order.
// NO_COLUMN, the largest size_t, marks one not seen yet.
struct CCsvColumns
{
    std::size_t nPath = NO_COLUMN;
    std::size_t nType = NO_COLUMN;
    std::size_t nDescription = NO_COLUMN;
    // Has no initial value of its own; ReadCsvHeader fills it with NO_COLUMN before use.
    std::array<std::size_t, PROPERTY_COUNT> values;
    // Counts the header's fields, ignored columns included, since a row must have just as many.
    std::size_t nCount = 0;
};

// Splits "key [label]" into key and label (empty without brackets).
void SplitHeader(const std::string& strHeader, std::string& strKey, std::string& strLabel)
{
    const std::size_t nOpen = strHeader.find(" [");
    // A bracket that is not closed at the end makes the whole text the key, which then matches no
    // known column.
    if (nOpen == std::string::npos || strHeader.back() != ']')
    {
        strKey = strHeader;
        strLabel.clear();
        return;
    }
    strKey = strHeader.substr(0, nOpen);
    // The 3 stands for the blank and the two brackets: "key [MPa]" has 9 characters and its
    // bracket part starts at 3, so the label is 9 - 3 - 3 = 3 characters from position 5.
    strLabel = strHeader.substr(nOpen + 2, strHeader.size() - nOpen - 3);
}

// The one unit system whose labels are those of the headers, if any were given.
std::optional<int> SystemOfLabels(const std::string& strWhere, const CLabels& labels)
{
    bool bAny = false;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        bAny = bAny || !labels[i].empty();
    // Headers without units say nothing about the system, so the choice falls to the option or the
    // default.
    if (!bAny)
        return std::nullopt;
    // All labels must match at once. A label left out counts as empty and matches only a system
    // whose own label is empty there. If several systems fit, the lowest number is returned.
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
    {
        const CValueConverter converter(STORAGE_SYSTEM, nSystem);
        if (converter.Labels() == labels)
            return nSystem;
    }
    std::string strGiven;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        strGiven += (i ? ", " : "") + std::string(PROPERTIES[i].pszKey) + " [" + labels[i] + "]";
    Refuse(strWhere, "the units of the value columns are not those of one unit system: " +
                         strGiven);
}

// Gives each known column its index and returns the unit system of the labels through fileSystem.
// Missing columns can be told only after the last header field, so that test follows the loop.
CCsvColumns ReadCsvHeader(const CCsvRecord& header, const std::string& strFile,
                          std::optional<int>& fileSystem)
{
    const std::string strWhere = strFile + ":" + std::to_string(header.nLine);
    CCsvColumns columns;
    columns.values.fill(NO_COLUMN);
    columns.nCount = header.fields.size();
    CLabels labels;
    for (std::size_t nColumn = 0; nColumn < header.fields.size(); ++nColumn)
    {
        std::string strKey;
        std::string strLabel;
        SplitHeader(header.fields[nColumn], strKey, strLabel);
        // Points to the place for this column's index; still null after the searches, it means
        // that the name is unknown.
        std::size_t* pSlot = nullptr;
        if (strKey == "path")
            pSlot = &columns.nPath;
        else if (strKey == "type")
            pSlot = &columns.nType;
        else if (strKey == "description")
            pSlot = &columns.nDescription;
        else if (strKey == "updated" || strKey == "check_in")
            continue;  // each write stamps its own time; the import checks in no name
        // The loop condition skips the search when a fixed column has matched, and ends it at the
        // first property found.
        for (std::size_t i = 0; pSlot == nullptr && i < PROPERTY_COUNT; ++i)
        {
            if (strKey == PROPERTIES[i].pszKey)
            {
                pSlot = &columns.values[i];
                labels[i] = strLabel;
            }
        }
        if (pSlot == nullptr)
            Refuse(strWhere, "unknown column \"" + header.fields[nColumn] + "\"");
        // A filled slot means that the column came before. This also keeps the slots on different
        // fields, which lets ParseCsv move fields out of a record.
        if (*pSlot != NO_COLUMN)
            Refuse(strWhere, "column \"" + strKey + "\" appears twice");
        *pSlot = nColumn;
    }
    const auto require = [&](std::size_t nColumn, const char* pszName) {
        if (nColumn == NO_COLUMN)
            Refuse(strWhere, std::string("missing column \"") + pszName + "\"");
    };
    require(columns.nPath, "path");
    require(columns.nType, "type");
    require(columns.nDescription, "description");
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        require(columns.values[i], PROPERTIES[i].pszKey);
    // Comes after the checks for missing columns, so an absent value column is reported as such
    // and not as a mismatch of units.
    fileSystem = SystemOfLabels(strWhere, labels);
    return columns;
}

std::vector<std::string> SplitPath(const std::string& strWhere, const std::string& strPath)
{
    const std::string strPrefix = PATH_PREFIX;
    // The size test refuses the bare prefix, which ends in a backslash too but names no category.
    if (strPath.compare(0, strPrefix.size(), strPrefix) != 0 || strPath.size() <= strPrefix.size() ||
        strPath.back() != '\\')
        Refuse(strWhere, "path \"" + strPath +
                             "\" is not of the form ~\\Root\\Category\\ (a backslash after "
                             "each name)");
    std::vector<std::string> names;
    std::size_t nStart = strPrefix.size();
    while (nStart < strPath.size())
    {
        const std::size_t nEnd = strPath.find('\\', nStart);
        names.push_back(strPath.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return names;
}

// Takes its own copy of the text to trim. Only blanks are trimmed, and a field of blanks alone
// becomes empty and is refused.
double ParseCsvNumber(const std::string& strWhere, const char* pszColumn, std::string text)
{
    const std::size_t nFirst = text.find_first_not_of(' ');
    const std::size_t nLast = text.find_last_not_of(' ');
    text = nFirst == std::string::npos ? "" : text.substr(nFirst, nLast - nFirst + 1);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    double dValue = 0.0;
    const char* pEnd = text.data() + text.size();
    const auto result = std::from_chars(text.data(), pEnd, dValue);
    // from_chars stops at the first character that does not fit, so "12 kN" would pass as 12
    // without the test against pEnd. It also reads "inf" and "nan", which the last test refuses.
    if (text.empty() || result.ec != std::errc() || result.ptr != pEnd || !std::isfinite(dValue))
        Refuse(strWhere, std::string(pszColumn) + " \"" + text +
                             "\" is not a finite number (write 0 for a value not set)");
    return dValue;
}

CImportFile ParseCsv(const std::string& strText, const std::string& strFile,
                     std::optional<int> optionSystem)
{
    CCsvReader reader(strText, strFile);
    CCsvRecord record;
    if (!reader.Next(record))
        Refuse(strFile, "empty file: the header row is missing");
    std::optional<int> fileSystem;
    const CCsvColumns columns = ReadCsvHeader(record, strFile, fileSystem);
    CImportFile file;
    file.nSystem = ChooseSystem(strFile + ":" + std::to_string(record.nLine), fileSystem,
                                optionSystem);
    // Rows with the same path text share one entry in file.paths, and CheckConsistency relies on
    // that index to find a type listed twice in one category.
    std::unordered_map<std::string, std::size_t> pathIndex;  // path text -> index in paths
    while (reader.Next(record))
    {
        const std::string strWhere = strFile + ":" + std::to_string(record.nLine);
        // The blank line must be recognised before the field count is compared, or it would be
        // refused as a row that is too short.
        if (record.fields.size() == 1 && record.fields[0].empty())
            continue;  // a blank line
        if (record.fields.size() != columns.nCount)
            Refuse(strWhere, "the row has " + std::to_string(record.fields.size()) +
                                 " fields; the header has " + std::to_string(columns.nCount));
        CImportMaterial material;
        material.strWhere = strWhere;
        const std::string& strPath = record.fields[columns.nPath];
        // The size before the push is the index that the new path is about to get, so SplitPath's
        // result must be appended directly after it.
        const auto [found, bNewPath] = pathIndex.emplace(strPath, file.paths.size());
        if (bNewPath)
            file.paths.push_back(SplitPath(strWhere, strPath));
        material.nPath = found->second;
        // The type and description are moved out of the record, which is not read for them again;
        // the path was used before, and the values come from other columns.
        material.strType = std::move(record.fields[columns.nType]);
        material.strDescription = std::move(record.fields[columns.nDescription]);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            material.values[i] =
                ParseCsvNumber(strWhere, PROPERTIES[i].pszKey, record.fields[columns.values[i]]);
        file.materials.push_back(std::move(material));
    }
    return file;
}

// ------------------------------------------------------------------ JSON

const Json& Member(const Json& object, const std::string& strPath, const char* pszKey)
{
    // The result is a reference into the document, valid only while the document lives unchanged.
    const auto found = object.find(pszKey);
    if (found == object.end())
        Refuse(strPath, std::string("missing \"") + pszKey + "\"");
    return *found;
}

std::string StringMember(const Json& object, const std::string& strPath, const char* pszKey)
{
    const Json& value = Member(object, strPath, pszKey);
    if (!value.is_string())
        Refuse(strPath + "/" + pszKey, "not a string");
    return value.get<std::string>();
}

const Json& ArrayMember(const Json& object, const std::string& strPath, const char* pszKey)
{
    const Json& value = Member(object, strPath, pszKey);
    if (!value.is_array())
        Refuse(strPath + "/" + pszKey, "not an array");
    return value;
}

void ReadJsonValues(const Json& values, const std::string& strPath, CValues& out)
{
    if (!values.is_object())
        Refuse(strPath, "not an object");
    // Unknown keys are looked for first, so a misspelled name is reported as unknown at its own
    // place and not merely as a missing property. The second loop then requires each property to
    // be present.
    for (const auto& [strKey, value] : values.items())
    {
        bool bKnown = false;
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            bKnown = bKnown || strKey == PROPERTIES[i].pszKey;
        if (!bKnown)
            Refuse(strPath + "/" + strKey, "unknown value");
    }
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        const std::string strValuePath = strPath + "/" + PROPERTIES[i].pszKey;
        const Json& value = Member(values, strPath, PROPERTIES[i].pszKey);
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            Refuse(strValuePath, "not a finite number (write 0 for a value not set)");
        out[i] = value.get<double>();
    }
}

// Walks the category objects with an explicit stack, so that no depth of
// nesting in a file can exhaust the program's stack.
void ReadJsonTree(const Json& root, const std::string& strFile, CImportFile& file)
{
    struct CPending
    {
        // Points into the document that ParseJson holds, which must stay unchanged during the
        // walk.
        const Json* pCategory;
        std::string strPath;              // JSON path of the category object
        std::vector<std::string> names;   // category names down to its parent
    };
    std::vector<CPending> pending{{&root, "/root", {}}};
    while (!pending.empty())
    {
        // Moved out before the pop, because the entry ends with it, and the pushes below could
        // move the vector's storage.
        CPending current = std::move(pending.back());
        pending.pop_back();
        const Json& category = *current.pCategory;
        const std::string strWhere = strFile + ": " + current.strPath;
        if (!category.is_object())
            Refuse(strWhere, "not a category object");
        // The stack entry carries only the parents' names; the category's own name is added here,
        // and its children are handed the extended list.
        current.names.push_back(StringMember(category, strWhere, "name"));
        const std::size_t nPath = file.paths.size();
        // The path is recorded before the materials are read, so a category without any still has
        // its place in the file's list.
        file.paths.push_back(current.names);
        const Json& materials = ArrayMember(category, strWhere, "materials");
        for (std::size_t n = 0; n < materials.size(); ++n)
        {
            const std::string strMaterialWhere =
                strWhere + "/materials/" + std::to_string(n);
            if (!materials[n].is_object())
                Refuse(strMaterialWhere, "not a material object");
            CImportMaterial material;
            material.strWhere = strMaterialWhere;
            material.nPath = nPath;
            material.strType = StringMember(materials[n], strMaterialWhere, "type");
            material.strDescription = StringMember(materials[n], strMaterialWhere, "description");
            ReadJsonValues(Member(materials[n], strMaterialWhere, "values"),
                           strMaterialWhere + "/values", material.values);
            file.materials.push_back(std::move(material));
        }
        // Children go on the stack last first, so the first is read next.
        const Json& children = ArrayMember(category, strWhere, "children");
        // n is unsigned, so it is tested before it is lowered: three children are pushed as 2, 1,
        // 0, and an empty array gives no round.
        for (std::size_t n = children.size(); n-- > 0;)
            pending.push_back({&children[n], current.strPath + "/children/" + std::to_string(n),
                               current.names});
    }
}

std::optional<int> JsonSystem(const Json& document, const std::string& strFile)
{
    const auto found = document.find("system");
    // Without a system the function ends here, and labels in the document are not compared.
    if (found == document.end())
        return std::nullopt;
    if (!found->is_number_integer())
        Refuse(strFile + ": /system", "not a whole number");
    const int nSystem = found->get<int>();
    // Checked before the converter below is built with the number.
    CheckSystem(strFile + ": /system", nSystem);
    const auto labels = document.find("labels");
    if (labels != document.end())
    {
        const CValueConverter converter(STORAGE_SYSTEM, nSystem);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            // A label left out is accepted, but one that is present must equal the system's text.
            // A label that is not a string never equals it and is refused too.
            const auto label = labels->find(PROPERTIES[i].pszKey);
            if (label != labels->end() && *label != converter.Labels()[i])
                Refuse(strFile + ": /labels/" + PROPERTIES[i].pszKey,
                       "unit " + label->dump() + " is not that of unit system " +
                           std::to_string(nSystem) + " (\"" + converter.Labels()[i] + "\")");
        }
    }
    return nSystem;
}

CImportFile ParseJson(const std::string& strText, const std::string& strFile,
                      std::optional<int> optionSystem)
{
    Json document;
    try
    {
        // A syntax error becomes a CCommandError through Refuse, so callers meet one kind of error
        // for bad input.
        document = Json::parse(strText);
    }
    catch (const Json::parse_error& error)
    {
        Refuse(strFile, std::string("not valid JSON: ") + error.what());
    }
    if (!document.is_object())
        Refuse(strFile + ": /", "not a library document (an object with \"root\")");
    // Format and version may both be left out, as in a hand-written file; they are judged only
    // when present.
    const auto format = document.find("format");
    if (format != document.end() && *format != JSON_FORMAT_NAME)
        Refuse(strFile + ": /format", "not a " + std::string(JSON_FORMAT_NAME) + " document");
    const auto version = document.find("version");
    // Lower whole numbers are accepted. The type is tested first, so get<int> is not asked to
    // convert a text.
    if (version != document.end() &&
        (!version->is_number_integer() || version->get<int>() > JSON_FORMAT_VERSION))
        Refuse(strFile + ": /version", "version " + version->dump() + " is newer than this " +
                                           "program's " + std::to_string(JSON_FORMAT_VERSION));
    CImportFile file;
    file.nSystem = ChooseSystem(strFile + ": /system", JsonSystem(document, strFile), optionSystem);
    const Json& root = Member(document, strFile + ": /", "root");
    // A null root stands for a library without categories and gives empty lists, whereas a
    // document without the root member is refused by Member.
    if (!root.is_null())
        ReadJsonTree(root, strFile, file);
    return file;
}
}  // namespace

// Works on text already in memory; strFile serves only to name the place in messages.
CImportFile ParseImportText(const std::string& strText, const std::string& strFile,
                            ImportFormat format, std::optional<int> nSystem)
{
    // An option out of range is refused before the parsing, so ChooseSystem never returns it.
    if (nSystem)
        CheckSystem(strFile, *nSystem);
    CImportFile file = format == ImportFormat::Csv ? ParseCsv(strText, strFile, nSystem)
                                                   : ParseJson(strText, strFile, nSystem);
    // The order counts: CheckConsistency needs types free of zero bytes for its keys, which
    // CheckLimits ensures, and it compares the values as they will be stored, after the
    // conversion.
    CheckLimits(file);
    ConvertToStorage(file);
    CheckConsistency(file);
    return file;
}

CImportFile ReadImportFile(const std::string& strFile, ImportFormat format,
                           std::optional<int> nSystem)
{
    // Binary mode hands the bytes on unchanged, line endings included, so the parsers see the file
    // as it is on every platform.
    std::ifstream in(strFile, std::ios::binary);
    if (!in)
        throw CCommandError(strFile + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream and not text: copying an empty file sets the fail bit of text, yet
    // the read was sound. The empty string then goes to the parser, which refuses it with its own
    // message.
    if (in.bad())
        throw CCommandError(strFile + ": cannot be read");
    return ParseImportText(text.str(), strFile, format, nSystem);
}
