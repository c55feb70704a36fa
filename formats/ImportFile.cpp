/*
 * Reads an import in one of its formats and checks it as a whole before anyone gets it. The
 * format's parser fills a CImportFile, CheckLimits tests the sizes of names and paths, and
 * CheckConsistency compares the materials with one another. All three steps add to the same
 * CImportErrors, and only the final ThrowIfAny refuses the import, so one run reports the findings
 * of every step. Some faults, such as an unknown unit system in the options, are thrown at once.
 */
#include "formats/ImportFile.h"

#include "database/DataFormat.h"
#include "formats/CommandError.h"
#include "formats/CsvImport.h"
#include "formats/FcmatImport.h"
#include "formats/ImportErrors.h"
#include "formats/ImportFileStream.h"
#include "formats/ImportSupport.h"
#include "formats/JsonImport.h"
#include "formats/MessageText.h"
#include "units/UnitSystem.h"

#include <algorithm>
#include <string_view>
#include <memory_resource>
#include <unordered_map>

// Always throws, and callers rely on that: they go on as if the condition they tested were false.
void RefuseImport(const std::string& strWhere, const std::string& strReason)
{
    throw CCommandError(strWhere + ": " + strReason);
}

void CheckUnitSystem(const std::string& strWhere, int nSystem)
{
    // Valid numbers run from 0 to UNIT_SYSTEM_COUNT - 1.
    if (nSystem < 0 || nSystem >= UNIT_SYSTEM_COUNT)
        RefuseImport(strWhere, "unknown unit system " + std::to_string(nSystem) + " (0 to " +
                                   std::to_string(UNIT_SYSTEM_COUNT - 1) + ")");
}

std::string ImportPathText(const std::vector<std::string>& path)
{
    // Every name is followed by a backslash, the last one too, so the path of "Lib" and "Steel"
    // ends in "Lib\Steel\".
    std::string strPath = IMPORT_PATH_PREFIX;
    for (const std::string& strName : path)
        strPath += strName + "\\";
    return strPath;
}

namespace
{
[[noreturn]] void Refuse(const std::string& strWhere, const std::string& strReason)
{
    RefuseImport(strWhere, strReason);
}

// Throws at the first rule broken, so a name yields one error at most. Lengths are bytes, not
// characters, and a name of exactly nMaxBytes passes.
void CheckName(const std::string& strWhere, const char* pszWhat, const std::string& strName,
               std::size_t nMaxBytes, bool bMayBeEmpty)
{
    if (strName.empty() && !bMayBeEmpty)
        Refuse(strWhere, std::string("empty ") + pszWhat);
    // c_str() ends the quoted name at its first zero byte, so the message shows the part before
    // it.
    if (strName.find('\0') != std::string::npos)
        Refuse(strWhere, std::string(pszWhat) + " " + QuotedForMessage(strName.c_str()) + " holds a zero byte");
    if (strName.size() > nMaxBytes)
        Refuse(strWhere, std::string(pszWhat) + " \"" + CutForMessage(strName) + "\" has " +
                             std::to_string(strName.size()) + " bytes; at most " +
                             std::to_string(nMaxBytes) + " fit");
}

// A category path within the 256 bytes of an entry's path text ("~\\",
// each name and a backslash, a terminating zero), each name within its field.
void CheckPath(const std::vector<std::string>& path, const std::string& strWhere)
{
    using namespace DataFormat;
    if (path.empty())
        Refuse(strWhere, "no category path");
    // sizeof includes the terminating zero, so the prefix counts 3. "Lib" and "Steel" add 4 and 6
    // with their backslashes, 13 in all.
    std::size_t nPathBytes = sizeof IMPORT_PATH_PREFIX;
    for (const std::string& strName : path)
    {
        CheckName(strWhere, "category name", strName, MAX_NAME_LENGTH, false);
        nPathBytes += strName.size() + 1;
    }
    if (nPathBytes > static_cast<std::size_t>(PATH_SIZE))
        Refuse(strWhere, "the category path needs " + std::to_string(nPathBytes) +
                             " bytes; a library's path holds at most " + std::to_string(PATH_SIZE));
}

// Names within their fields; a path is checked with the first material that
// uses it, or at its own place when no material does.
void CheckLimits(const CImportFile& file, CImportErrors& errors)
{
    using namespace DataFormat;
    std::vector<bool> checked(file.paths.size(), false);
    for (const CImportMaterial& material : file.materials)
    {
        try
        {
            // Marked before the check, because CheckPath may throw: a bad path used by a hundred
            // materials is then reported once. The throw also skips the name checks of that first
            // material.
            if (!checked[material.nPath])
            {
                checked[material.nPath] = true;
                CheckPath(file.paths[material.nPath], material.strWhere);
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
    // Bounded by both lists, since pathPlaces can be shorter than paths; ReadFcmatFolder, for one,
    // does not fill it. A path without a place is not checked here.
    for (std::size_t nPath = 0; nPath < file.paths.size() && nPath < file.pathPlaces.size(); ++nPath)
    {
        try
        {
            if (!checked[nPath])
                CheckPath(file.paths[nPath], file.pathPlaces[nPath].strWhere);
        }
        catch (const CCommandError& error)
        {
            errors.Add(file.pathPlaces[nPath].nLine, error.what());
        }
    }
}

// A type in one category once; all rows of one type are members of one
// shared record and so must carry the same values.
// A type in a category: the key of a place, without a text of its own.
struct CPlaceKey
{
    // Only a view: the material that owns the name must neither move nor change while the key is
    // in use.
    std::string_view type;
    std::size_t nPath;
    bool operator==(const CPlaceKey&) const = default;
};

struct CPlaceKeyHash
{
    std::size_t operator()(const CPlaceKey& key) const
    {
        // Equal keys give equal hashes, as the text is hashed by content. A collision between
        // different keys costs time only, because operator== decides.
        return std::hash<std::string_view>()(key.type) * 31 + key.nPath;
    }
};

void CheckConsistency(const CImportFile& file, CImportErrors& errors)
{
    // Keys view the materials' own names, which outlive the maps; their
    // nodes come from one arena, freed at once.
    std::pmr::monotonic_buffer_resource arena;
    // The arena above is declared first and so destroyed last, after the maps that use its memory.
    // Sizing the maps for all materials up front avoids rehashing, whose old buckets the arena
    // would not give back until the end.
    std::pmr::unordered_map<std::string_view, const CImportMaterial*> firstOfType(file.materials.size(), &arena);
    std::pmr::unordered_map<CPlaceKey, const CImportMaterial*, CPlaceKeyHash> placed(file.materials.size(),
                                                                                     &arena);
    for (const CImportMaterial& material : file.materials)
    {
        // emplace keeps the entry already there, so inCategory is the first material at that place
        // and the message can point to it.
        const auto [inCategory, bNewPlace] =
            placed.emplace(CPlaceKey{material.strType, material.nPath}, &material);
        if (!bNewPlace)
        {
            errors.Add(material.nLine,
                       material.strWhere + ": type \"" + material.strType + "\" is already in " +
                           ImportPathText(file.paths[material.nPath]) + " at " +
                           inCategory->second->strWhere);
            // A repeated place is one error; its values are not compared as well.
            continue;
        }
        const auto [first, bNewType] = firstOfType.emplace(material.strType, &material);
        // The comparison is with the first material of the type, not the previous one: of three
        // with the values 1, 2 and 1, only the second is reported.
        if (!bNewType && first->second->values != material.values)
            errors.Add(material.nLine, material.strWhere + ": type \"" + material.strType +
                                           "\" has other values than at " +
                                           first->second->strWhere +
                                           "; the entries of one type share one set of values");
    }
}

CImportFile ParseImportStream(CImportFileStream& input, ImportFormat format, const CImportOptions& options)
{
    // Checked before any input is read, and thrown directly, since no line of the file is to
    // blame.
    if (options.nSystem)
        CheckUnitSystem(input.File(), *options.nSystem);
    CImportErrors errors;
    CImportFile file = format == ImportFormat::Csv ? ParseCsvImport(input, options, errors)
                                                   : ParseJsonImport(input, options.nSystem, errors);
    CheckLimits(file, errors);
    CheckConsistency(file, errors);
    // Must stay behind both checks; earlier, it would hide their errors whenever the parser had
    // found one.
    errors.ThrowIfAny(input.File());
    return file;
}

}  // namespace

CImportFile ParseImportText(const std::string& strText, const std::string& strFile,
                            ImportFormat format, const CImportOptions& options)
{
    CImportFileStream input(strText, strFile, options.strEncoding);
    return ParseImportStream(input, format, options);
}

CImportFile ReadImportFile(const std::string& strFile, ImportFormat format,
                           const CImportOptions& options)
{
    // Has to branch off here: cards come as a folder, not a stream, and ParseImportStream takes
    // any format but Csv for JSON. The same checks follow in the same order.
    if (format == ImportFormat::Fcmat)
    {
        CImportErrors errors;
        CImportFile file = ReadFcmatFolder(strFile, options, errors);
        CheckLimits(file, errors);
        CheckConsistency(file, errors);
        errors.ThrowIfAny(strFile);
        return file;
    }
    // A file, a pipe or a device alike, a block at a time.
    CImportFileStream input(strFile, options.strEncoding);
    return ParseImportStream(input, format, options);
}
