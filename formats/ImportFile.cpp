#include "formats/ImportFile.h"

#include "database/DataFormat.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "formats/CsvImport.h"
#include "formats/FcmatImport.h"
#include "formats/ImportErrors.h"
#include "formats/ImportSupport.h"
#include "formats/MessageText.h"
#include "formats/Utf8Text.h"
#include "units/UnitSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

void RefuseImport(const std::string& strWhere, const std::string& strReason)
{
    throw CCommandError(strWhere + ": " + strReason);
}

std::string ImportPathText(const std::vector<std::string>& path)
{
    std::string strPath = IMPORT_PATH_PREFIX;
    for (const std::string& strName : path)
        strPath += strName + "\\";
    return strPath;
}

namespace
{
constexpr char JSON_FORMAT_NAME[] = "vorlin-library";
constexpr int JSON_FORMAT_VERSION = 1;
constexpr char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

[[noreturn]] void Refuse(const std::string& strWhere, const std::string& strReason)
{
    RefuseImport(strWhere, strReason);
}

void CheckName(const std::string& strWhere, const char* pszWhat, const std::string& strName,
               std::size_t nMaxBytes, bool bMayBeEmpty)
{
    if (strName.empty() && !bMayBeEmpty)
        Refuse(strWhere, std::string("empty ") + pszWhat);
    if (strName.find('\0') != std::string::npos)
        Refuse(strWhere, std::string(pszWhat) + " " + QuotedForMessage(strName.c_str()) + " holds a zero byte");
    if (strName.size() > nMaxBytes)
        Refuse(strWhere, std::string(pszWhat) + " \"" + CutForMessage(strName) + "\" has " +
                             std::to_string(strName.size()) + " bytes; at most " +
                             std::to_string(nMaxBytes) + " fit");
}

// Names within their fields, and each path within the 256 bytes of an
// entry's path text ("~\", each name and a backslash, a terminating zero);
// a path is checked with the first material that uses it.
void CheckLimits(const CImportFile& file, CImportErrors& errors)
{
    using namespace DataFormat;
    std::vector<bool> checked(file.paths.size(), false);
    for (const CImportMaterial& material : file.materials)
    {
        try
        {
            if (!checked[material.nPath])
            {
                checked[material.nPath] = true;
                const std::vector<std::string>& path = file.paths[material.nPath];
                if (path.empty())
                    Refuse(material.strWhere, "no category path");
                std::size_t nPathBytes = sizeof IMPORT_PATH_PREFIX;
                for (const std::string& strName : path)
                {
                    CheckName(material.strWhere, "category name", strName, MAX_NAME_LENGTH, false);
                    nPathBytes += strName.size() + 1;
                }
                if (nPathBytes > static_cast<std::size_t>(PATH_SIZE))
                    Refuse(material.strWhere, "the category path needs " +
                                                  std::to_string(nPathBytes) +
                                                  " bytes; a library's path holds at most " +
                                                  std::to_string(PATH_SIZE));
            }
            CheckName(material.strWhere, "type name", material.strType, MAX_NAME_LENGTH, false);
            CheckName(material.strWhere, "description", material.strDescription,
                      MAX_DESCRIPTION_LENGTH, true);
        }
        catch (const CCommandError& error)
        {
            errors.Add(material.nLine, error.what());
        }
    }
}

// A type in one category once; all rows of one type are members of one
// shared record and so must carry the same values.
// A type in a category: the key of a place, without a text of its own.
struct CPlaceKey
{
    std::string_view type;
    std::size_t nPath;
    bool operator==(const CPlaceKey&) const = default;
};

struct CPlaceKeyHash
{
    std::size_t operator()(const CPlaceKey& key) const
    {
        return std::hash<std::string_view>()(key.type) * 31 + key.nPath;
    }
};

void CheckConsistency(const CImportFile& file, CImportErrors& errors)
{
    // Keys view the materials' own names, which outlive the maps.
    std::unordered_map<std::string_view, const CImportMaterial*> firstOfType(file.materials.size());
    std::unordered_map<CPlaceKey, const CImportMaterial*, CPlaceKeyHash> placed(file.materials.size());
    for (const CImportMaterial& material : file.materials)
    {
        const auto [inCategory, bNewPlace] =
            placed.emplace(CPlaceKey{material.strType, material.nPath}, &material);
        if (!bNewPlace)
        {
            errors.Add(material.nLine,
                       material.strWhere + ": type \"" + material.strType + "\" is already in " +
                           ImportPathText(file.paths[material.nPath]) + " at " +
                           inCategory->second->strWhere);
            continue;
        }
        const auto [first, bNewType] = firstOfType.emplace(material.strType, &material);
        if (!bNewType && first->second->values != material.values)
            errors.Add(material.nLine, material.strWhere + ": type \"" + material.strType +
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
    if (fileSystem && optionSystem && *fileSystem != *optionSystem)
        Refuse(strWhere, "the file's values are in unit system " + std::to_string(*fileSystem) +
                             ", not in the " + std::to_string(*optionSystem) +
                             " that --system names");
    return fileSystem.value_or(optionSystem.value_or(STORAGE_SYSTEM));
}

void ConvertToStorage(CImportFile& file, CImportErrors& errors)
{
    const CValueConverter toStorage(file.nSystem, STORAGE_SYSTEM);
    for (CImportMaterial& material : file.materials)
    {
        material.values = toStorage.Convert(material.values);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            if (!std::isfinite(material.values[i]))
                errors.Add(material.nLine, material.strWhere + ": " + PROPERTIES[i].pszKey +
                                               " is too large for the storage system");
    }
}

// Text from other programs: a byte order mark is dropped; text that is not
// UTF-8 is converted from the encoding given, or refused where it first
// goes wrong.
std::string AsUtf8(std::string text, const std::string& strFile, const CImportOptions& options)
{
    if (text.starts_with(UTF8_BYTE_ORDER_MARK))
        text.erase(0, sizeof UTF8_BYTE_ORDER_MARK - 1);
    if (options.strEncoding == "windows-1252")
        return Windows1252ToUtf8(text);
    if (options.strEncoding == "latin1")
        return Latin1ToUtf8(text);
    const std::optional<std::size_t> nBad = FirstInvalidUtf8(text);
    if (!nBad)
        return text;
    std::size_t nLine = 1;
    std::size_t nLineStart = 0;
    for (std::size_t n = 0; n < *nBad; ++n)
        if (text[n] == '\n' || (text[n] == '\r' && (n + 1 >= text.size() || text[n + 1] != '\n')))
        {
            ++nLine;
            nLineStart = n + 1;
        }
    Refuse(strFile + ":" + std::to_string(nLine),
           "byte " + std::to_string(*nBad - nLineStart + 1) + " of the line (offset " +
               std::to_string(*nBad) + " in the file) is not UTF-8; save the file as UTF-8 " +
               "or name its encoding with --encoding windows-1252 or latin1");
}

// ------------------------------------------------------------------ JSON

const Json& Member(const Json& object, const std::string& strPath, const char* pszKey)
{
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
        const Json* pCategory;
        std::string strPath;              // JSON path of the category object
        std::vector<std::string> names;   // category names down to its parent
    };
    std::vector<CPending> pending{{&root, "/root", {}}};
    while (!pending.empty())
    {
        CPending current = std::move(pending.back());
        pending.pop_back();
        const Json& category = *current.pCategory;
        const std::string strWhere = strFile + ": " + current.strPath;
        if (!category.is_object())
            Refuse(strWhere, "not a category object");
        current.names.push_back(StringMember(category, strWhere, "name"));
        const std::size_t nPath = file.paths.size();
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
        for (std::size_t n = children.size(); n-- > 0;)
            pending.push_back({&children[n], current.strPath + "/children/" + std::to_string(n),
                               current.names});
    }
}

std::optional<int> JsonSystem(const Json& document, const std::string& strFile)
{
    const auto found = document.find("system");
    if (found == document.end())
        return std::nullopt;
    if (!found->is_number_integer())
        Refuse(strFile + ": /system", "not a whole number");
    const int nSystem = found->get<int>();
    CheckSystem(strFile + ": /system", nSystem);
    const auto labels = document.find("labels");
    if (labels != document.end())
    {
        const CValueConverter converter(STORAGE_SYSTEM, nSystem);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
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
        document = Json::parse(strText);
    }
    catch (const Json::parse_error& error)
    {
        Refuse(strFile, std::string("not valid JSON: ") + error.what());
    }
    if (!document.is_object())
        Refuse(strFile + ": /", "not a library document (an object with \"root\")");
    const auto format = document.find("format");
    if (format != document.end() && *format != JSON_FORMAT_NAME)
        Refuse(strFile + ": /format", "not a " + std::string(JSON_FORMAT_NAME) + " document");
    const auto version = document.find("version");
    if (version != document.end() &&
        (!version->is_number_integer() || version->get<int>() > JSON_FORMAT_VERSION))
        Refuse(strFile + ": /version", "version " + version->dump() + " is newer than this " +
                                           "program's " + std::to_string(JSON_FORMAT_VERSION));
    CImportFile file;
    file.nSystem = ChooseSystem(strFile + ": /system", JsonSystem(document, strFile), optionSystem);
    const Json& root = Member(document, strFile + ": /", "root");
    if (!root.is_null())
        ReadJsonTree(root, strFile, file);
    return file;
}
}  // namespace

CImportFile ParseImportText(const std::string& strText, const std::string& strFile,
                            ImportFormat format, const CImportOptions& options)
{
    if (options.nSystem)
        CheckSystem(strFile, *options.nSystem);
    CImportErrors errors;
    CImportFile file =
        format == ImportFormat::Csv
            ? ParseCsvImport(AsUtf8(strText, strFile, options), strFile, options, errors)
            : ParseJson(AsUtf8(strText, strFile, options), strFile, options.nSystem);
    CheckLimits(file, errors);
    ConvertToStorage(file, errors);
    CheckConsistency(file, errors);
    errors.ThrowIfAny(strFile);
    return file;
}

CImportFile ReadImportFile(const std::string& strFile, ImportFormat format,
                           const CImportOptions& options)
{
    if (format == ImportFormat::Fcmat)
    {
        CImportErrors errors;
        CImportFile file = ReadFcmatFolder(strFile, options, errors);
        CheckLimits(file, errors);
        CheckConsistency(file, errors);
        errors.ThrowIfAny(strFile);
        return file;
    }
    std::ifstream in(strFile, std::ios::binary);
    if (!in)
        throw CCommandError(strFile + ": cannot be read");
    // A file is read whole in one call; a pipe, whose size is not known,
    // as it comes.
    std::error_code error;
    const bool bRegular = std::filesystem::is_regular_file(strFile, error);
    const std::streamoff nSize =
        bRegular ? static_cast<std::streamoff>(in.seekg(0, std::ios::end).tellg()) : -1;
    std::string text;
    if (nSize >= 0 && in.seekg(0))
    {
        text.resize(static_cast<std::size_t>(nSize));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (in.gcount() != static_cast<std::streamsize>(text.size()))
            throw CCommandError(strFile + ": cannot be read");
    }
    else
    {
        in.clear();
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    if (in.bad())
        throw CCommandError(strFile + ": cannot be read");
    return ParseImportText(text, strFile, format, options);
}
