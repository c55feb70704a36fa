#include "formats/JsonImport.h"

#include "database/DataFormat.h"
#include "formats/CommandError.h"
#include "formats/ImportErrors.h"
#include "formats/ImportFileStream.h"
#include "formats/ImportTypeLimit.h"
#include "formats/ImportSupport.h"
#include "formats/JsonReader.h"
#include "formats/QuantityText.h"
#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitSystemSet.h"

#include <array>
#include <algorithm>
#include <charconv>
#include <limits>

namespace
{
constexpr char FORMAT_NAME[] = "vorlin-library";
constexpr int FORMAT_VERSION = 1;

using CValue = CJsonReader::CValue;
using Kind = CJsonReader::Kind;

// The values of one unit system into the storage system, exactly.
using CScales = std::array<CExactScale, PROPERTY_COUNT>;

CScales ScalesFrom(int nSystem)
{
    const CUnitSystemSet systems;
    CScales scales;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (PROPERTIES[i].nSlot != NO_QUANTITY)
            scales[i] = CExactScale(ExactConversionFactor(*systems.Get(nSystem), *systems.Get(STORAGE_SYSTEM),
                                                          PROPERTIES[i].nSlot));
    return scales;
}

// The unit system the document names, reconciled with the --system option.
int ChooseSystem(const std::string& strWhere, std::optional<int> fileSystem, std::optional<int> optionSystem)
{
    if (fileSystem && optionSystem && *fileSystem != *optionSystem)
        RefuseImport(strWhere, "the file's values are in unit system " + std::to_string(*fileSystem) +
                                   ", not in the " + std::to_string(*optionSystem) + " that --system names");
    return fileSystem.value_or(optionSystem.value_or(STORAGE_SYSTEM));
}

// A scalar as read, or the kind and line of a container skipped in its place.
struct CMember
{
    bool bSeen = false;
    Kind kind = Kind::Null;
    std::uint32_t nLine = 0;
    std::string strText;
};

CMember ReadMember(CJsonReader& reader)
{
    const CValue value = reader.Read();
    reader.Skip(value);
    return {true, value.kind, value.nLine, std::string(value.text)};
}

// A number written without a point or an exponent, within an int.
std::optional<int> WholeNumberOf(const CMember& member)
{
    int nValue = 0;
    const std::string& text = member.strText;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), nValue);
    if (member.kind != Kind::Number || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return nValue;
}

// A material object as read: its members (the last of a key counts), its
// values' members by property, and the first key of its values that no
// property has.
struct CMaterialMembers
{
    std::uint32_t nLine = 0;
    CMember type;
    CMember description;
    CMember values;
    std::array<CMember, PROPERTY_COUNT> properties;
    std::string strUnknownKey;
    std::optional<std::uint32_t> unknownLine;
};

// Reads a library document as it streams past: each material when its
// object closes, each category as it opens, so that only the open
// categories and the current material are held. The members of the
// document and of each category may come in any order.
class CJsonImport
{
public:
    CJsonImport(CJsonReader& reader, std::optional<int> optionSystem, CImportErrors& errors)
        : m_reader(reader), m_strFile(reader.File()), m_optionSystem(optionSystem), m_errors(errors)
    {
    }

    CImportFile Read()
    {
        const CValue top = m_reader.Read();
        if (top.kind != Kind::Object)
            RefuseImport(Where(top.nLine, "/"), "not a library document (an object with \"root\")");
        try
        {
            ReadDocumentMembers();
        }
        catch (const CStopReading&)
        {
            // The file holds more than a library can: the error is noted,
            // nothing after it is read.
            return TakeFile();
        }
        m_reader.Finish();
        const int nSystem = CheckHeader(top.nLine);
        if (!m_bRoot)
            RefuseImport(Where(top.nLine, "/"), "missing \"root\"");
        if (m_bKeepingTexts)
            ConvertKept(nSystem);
        else if (m_nReadSystem && nSystem != *m_nReadSystem)
            RefuseImport(Where(m_system.nLine, "/system"),
                         "unit system " + std::to_string(nSystem) + " is named after \"root\", whose values were "
                         "read as unit system " + std::to_string(*m_nReadSystem) +
                         "; name it before \"root\", as export does, or give --system " + std::to_string(nSystem));
        return TakeFile();
    }

private:
    // Thrown when the file names more types than a data file holds.
    struct CStopReading
    {
    };

    static constexpr std::size_t NO_PARENT = static_cast<std::size_t>(-1);

    // A category as it opened; its name is known once it closes.
    struct CCategory
    {
        std::size_t nParent;
        std::string strName;
        bool bKept = true;  // whole and readable
    };

    // "file:line: /path"
    std::string Where(std::uint32_t nLine, const std::string& strPath) const
    {
        return m_strFile + ":" + std::to_string(nLine) + ": " + strPath;
    }

    // An error of the value being read; its message is made only when it
    // is kept (an array of a million numbers is a million errors).
    void NoteError(std::uint32_t nLine, const char* pszReason)
    {
        if (m_errors.Keeps(nLine))
            m_errors.Add(nLine, Where(nLine, m_strPath) + ": " + pszReason);
        else
            m_errors.Count();
    }

    void ReadDocumentMembers()
    {
        while (m_reader.NextMember())
        {
            const std::string_view key = m_reader.Key();
            if (key == "format")
                m_format = ReadMember(m_reader);
            else if (key == "version")
                m_version = ReadMember(m_reader);
            else if (key == "system")
                m_system = ReadMember(m_reader);
            else if (key == "labels")
                ReadLabels();
            else if (key == "root")
                ReadRoot();
            else
                m_reader.Skip(m_reader.Read());
        }
    }

    void ReadLabels()
    {
        m_labels = {};
        const CValue labels = m_reader.Read();
        m_bLabels = labels.kind == Kind::Object;
        if (!m_bLabels)
            return m_reader.Skip(labels);
        while (m_reader.NextMember())
        {
            const std::size_t i = FindPropertyKey(m_reader.Key());
            if (i < PROPERTY_COUNT)
                m_labels[i] = ReadMember(m_reader);
            else
                m_reader.Skip(m_reader.Read());
        }
    }

    // The header as read so far: refused when it is not that of a library
    // document this program reads; else the unit system of its values.
    int CheckHeader(std::uint32_t nTopLine) const
    {
        if (m_format.bSeen && (m_format.kind != Kind::String || m_format.strText != FORMAT_NAME))
            RefuseImport(Where(m_format.nLine, "/format"), "not a " + std::string(FORMAT_NAME) + " document");
        if (m_version.bSeen)
        {
            const std::optional<int> nVersion = WholeNumberOf(m_version);
            if (!nVersion || *nVersion > FORMAT_VERSION)
                RefuseImport(Where(m_version.nLine, "/version"), "version " + m_version.strText +
                                                                     " is newer than this program's " +
                                                                     std::to_string(FORMAT_VERSION));
        }
        std::optional<int> fileSystem;
        if (m_system.bSeen)
        {
            fileSystem = WholeNumberOf(m_system);
            if (!fileSystem)
                RefuseImport(Where(m_system.nLine, "/system"), "not a whole number");
            CheckUnitSystem(Where(m_system.nLine, "/system"), *fileSystem);
            if (m_bLabels)
                CheckLabels(*fileSystem);
        }
        return ChooseSystem(Where(m_system.bSeen ? m_system.nLine : nTopLine, "/system"), fileSystem,
                            m_optionSystem);
    }

    void CheckLabels(int nSystem) const
    {
        const CValueConverter converter(STORAGE_SYSTEM, nSystem);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            const CMember& label = m_labels[i];
            if (label.bSeen && (label.kind != Kind::String || label.strText != converter.Labels()[i]))
                RefuseImport(Where(label.nLine, std::string("/labels/") + PROPERTIES[i].pszKey),
                             "unit \"" + label.strText + "\" is not that of unit system " + std::to_string(nSystem) +
                                 " (\"" + converter.Labels()[i] + "\")");
        }
    }

    // The values are converted as they are read, from the unit system the
    // header names before "root" or --system's; else their texts are kept
    // until the document's end, within a bound.
    void ReadRoot()
    {
        const CValue root = m_reader.Read();
        if (m_bRoot)
            RefuseImport(Where(root.nLine, "/root"), "a second \"root\"; a library document has one tree");
        m_bRoot = true;
        if (root.kind == Kind::Null)
            return;
        // Without a unit system named so far, one may follow the tree.
        const int nSystem = CheckHeader(root.nLine);
        m_bKeepingTexts = !m_system.bSeen && !m_optionSystem;
        if (!m_bKeepingTexts)
        {
            m_nReadSystem = nSystem;
            m_scales = ScalesFrom(nSystem);
        }
        m_strPath = "/root";
        ReadCategory(root, NO_PARENT);
    }

    // A category that cannot be read is left out with what lies below it,
    // its error noted. Nesting is bounded by the reader's depth, which
    // bounds this recursion too.
    void ReadCategory(const CValue& category, std::size_t nParent)
    {
        if (category.kind != Kind::Object)
        {
            NoteError(category.nLine, "not a category object");
            return m_reader.Skip(category);
        }
        const std::size_t nCategory = m_categories.size();
        m_categories.push_back({nParent, {}, true});
        m_places.push_back({Where(category.nLine, m_strPath), category.nLine});
        CMember name;
        CMember materials;
        CMember children;
        std::string strTwice;
        while (m_reader.NextMember())
        {
            const std::string_view key = m_reader.Key();
            if (key == "name")
            {
                // Named at once, for the path of a material one type too many.
                name = ReadMember(m_reader);
                m_categories[nCategory].strName = name.strText;
            }
            else if (key == "materials" || key == "children")
            {
                const bool bMaterials = key == "materials";
                CMember& member = bMaterials ? materials : children;
                if (member.bSeen)
                    strTwice = bMaterials ? "materials" : "children";
                const CValue value = m_reader.Read();
                member = {true, value.kind, value.nLine, {}};
                if (value.kind != Kind::Array)
                    m_reader.Skip(value);
                else if (bMaterials)
                    ReadMaterials(nCategory);
                else
                    ReadChildren(nCategory);
            }
            else
                m_reader.Skip(m_reader.Read());
        }
        try
        {
            if (!strTwice.empty())
                RefuseImport(Where(category.nLine, m_strPath), "\"" + strTwice + "\" appears twice");
            m_categories[nCategory].strName = StringOf(name, category.nLine, m_strPath, "name");
            CheckArray(materials, category.nLine, "materials");
            CheckArray(children, category.nLine, "children");
        }
        catch (const CCommandError& error)
        {
            m_categories[nCategory].bKept = false;
            m_errors.Add(category.nLine, error.what());
        }
    }

    void ReadMaterials(std::size_t nCategory)
    {
        const std::size_t nPathLength = m_strPath.size();
        for (std::size_t n = 0; m_reader.NextElement(); ++n)
        {
            m_strPath.resize(nPathLength);
            m_strPath += "/materials/" + std::to_string(n);
            ReadMaterial(nCategory);
        }
        m_strPath.resize(nPathLength);
    }

    void ReadChildren(std::size_t nCategory)
    {
        const std::size_t nPathLength = m_strPath.size();
        for (std::size_t n = 0; m_reader.NextElement(); ++n)
        {
            m_strPath.resize(nPathLength);
            m_strPath += "/children/" + std::to_string(n);
            ReadCategory(m_reader.Read(), nCategory);
        }
        m_strPath.resize(nPathLength);
    }

    // The member's string, or the error of one missing or of another kind.
    std::string StringOf(const CMember& member, std::uint32_t nObjectLine, const std::string& strPath,
                         const char* pszKey) const
    {
        if (!member.bSeen)
            RefuseImport(Where(nObjectLine, strPath), std::string("missing \"") + pszKey + "\"");
        if (member.kind != Kind::String)
            RefuseImport(Where(member.nLine, strPath + "/" + pszKey), "not a string");
        return member.strText;
    }

    void CheckArray(const CMember& member, std::uint32_t nObjectLine, const char* pszKey) const
    {
        if (!member.bSeen)
            RefuseImport(Where(nObjectLine, m_strPath), std::string("missing \"") + pszKey + "\"");
        if (member.kind != Kind::Array)
            RefuseImport(Where(member.nLine, m_strPath + "/" + pszKey), "not an array");
    }

    void ReadMaterial(std::size_t nCategory)
    {
        const CValue object = m_reader.Read();
        if (object.kind != Kind::Object)
        {
            NoteError(object.nLine, "not a material object");
            return m_reader.Skip(object);
        }
        CMaterialMembers members;
        members.nLine = object.nLine;
        while (m_reader.NextMember())
        {
            const std::string_view key = m_reader.Key();
            if (key == "type")
                members.type = ReadMember(m_reader);
            else if (key == "description")
                members.description = ReadMember(m_reader);
            else if (key == "values")
                ReadValueMembers(members);
            else
                m_reader.Skip(m_reader.Read());
        }
        try
        {
            m_file.materials.push_back(MaterialOf(members, nCategory));
        }
        catch (const CCommandError& error)
        {
            m_errors.Add(object.nLine, error.what());
            return;
        }
        if (m_bKeepingTexts)
            KeepTexts(members);
        CountType();
    }

    void ReadValueMembers(CMaterialMembers& members)
    {
        const CValue values = m_reader.Read();
        members.values = {true, values.kind, values.nLine, {}};
        members.properties = {};
        members.unknownLine.reset();
        if (values.kind != Kind::Object)
            return m_reader.Skip(values);
        while (m_reader.NextMember())
        {
            const std::size_t i = FindPropertyKey(m_reader.Key());
            if (i < PROPERTY_COUNT)
            {
                members.properties[i] = ReadMember(m_reader);
                continue;
            }
            const CValue value = m_reader.Read();
            if (!members.unknownLine)
            {
                members.strUnknownKey = m_reader.Key();
                members.unknownLine = value.nLine;
            }
            m_reader.Skip(value);
        }
    }

    CImportMaterial MaterialOf(const CMaterialMembers& members, std::size_t nCategory)
    {
        CImportMaterial material;
        material.strWhere = Where(members.nLine, m_strPath);
        material.nLine = members.nLine;
        material.nPath = nCategory;
        material.strType = StringOf(members.type, members.nLine, m_strPath, "type");
        material.strDescription = StringOf(members.description, members.nLine, m_strPath, "description");
        const std::string strValuesPath = m_strPath + "/values";
        if (!members.values.bSeen)
            RefuseImport(material.strWhere, "missing \"values\"");
        if (members.values.kind != Kind::Object)
            RefuseImport(Where(members.values.nLine, strValuesPath), "not an object");
        if (members.unknownLine)
            RefuseImport(Where(*members.unknownLine, strValuesPath + "/" + members.strUnknownKey), "unknown value");
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            const CMember& value = members.properties[i];
            if (!value.bSeen)
                RefuseImport(Where(members.values.nLine, strValuesPath),
                             std::string("missing \"") + PROPERTIES[i].pszKey + "\"");
            const std::string strWhere = Where(value.nLine, strValuesPath + "/" + PROPERTIES[i].pszKey);
            if (value.kind != Kind::Number || !m_number.Read(value.strText))
                RefuseImport(strWhere, "not a finite number (write 0 for a value not set)");
            if (!m_bKeepingTexts)
                ConvertValue(m_scales, i, value.strText, strWhere, material.values[i]);
        }
        return material;
    }

    void ConvertValue(const CScales& scales, std::size_t i, std::string_view text, const std::string& strWhere,
                      double& dValue)
    {
        m_number.Read(text);
        dValue = scales[i].Apply(m_number);
        const std::string strRange = ValueRangeReason(m_number, dValue);
        if (!strRange.empty())
            RefuseImport(strWhere, std::string(text) + " " + strRange);
    }

    // The values' texts of the material just read, to be converted once
    // the unit system is known; past the bound, what is kept is converted
    // into the storage system, which a later "system" must then name.
    void KeepTexts(const CMaterialMembers& members)
    {
        CKeptValues kept{m_file.materials.size() - 1, m_keptTexts.size(), {}};
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            kept.lines[i] = members.properties[i].nLine;
            m_keptTexts += members.properties[i].strText;
            m_keptTexts += '\0';
        }
        m_kept.push_back(kept);
        if (m_keptTexts.size() > MAX_KEPT_TEXT_BYTES)
            ConvertKept(STORAGE_SYSTEM);
    }

    // A material whose value does not fit is left out, its error noted.
    void ConvertKept(int nSystem)
    {
        m_scales = ScalesFrom(nSystem);
        std::vector<bool> refused(m_file.materials.size(), false);
        for (const CKeptValues& kept : m_kept)
        {
            CImportMaterial& material = m_file.materials[kept.nMaterial];
            const std::string strValuesPath =
                material.strWhere.substr(Where(static_cast<std::uint32_t>(material.nLine), "").size()) + "/values";
            const char* pText = m_keptTexts.data() + kept.nOffset;
            try
            {
                for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
                {
                    const std::string_view text(pText);
                    pText += text.size() + 1;
                    ConvertValue(m_scales, i, text,
                                 Where(kept.lines[i], strValuesPath + "/" + PROPERTIES[i].pszKey),
                                 material.values[i]);
                }
            }
            catch (const CCommandError& error)
            {
                m_errors.Add(material.nLine, error.what());
                refused[kept.nMaterial] = true;
            }
        }
        // Each is tested in its own place, before any is moved over it.
        const CImportMaterial* pFirst = m_file.materials.data();
        std::erase_if(m_file.materials,
                      [&](const CImportMaterial& material) { return refused[&material - pFirst]; });
        m_bKeepingTexts = false;
        m_nReadSystem = nSystem;
        std::vector<CKeptValues>().swap(m_kept);
        std::string().swap(m_keptTexts);
    }

    // A type one too many is the last thing read.
    void CountType()
    {
        try
        {
            m_typeLimit.Count(m_file.materials);
        }
        catch (const CCommandError& error)
        {
            m_errors.Add(m_file.materials.back().nLine, error.what());
            throw CStopReading();
        }
    }

    // The categories that were read whole, below others that were, each
    // with its names from the root down, and their materials in the order
    // of the tree: a category's own, then those below it.
    CImportFile TakeFile()
    {
        std::vector<std::size_t> newIndex(m_categories.size(), NO_PARENT);
        for (std::size_t n = 0; n < m_categories.size(); ++n)
        {
            const CCategory& category = m_categories[n];
            const bool bParentKept = category.nParent == NO_PARENT || newIndex[category.nParent] != NO_PARENT;
            if (!category.bKept || !bParentKept)
                continue;
            newIndex[n] = m_file.paths.size();
            std::vector<std::string> names;
            if (category.nParent != NO_PARENT)
                names = m_file.paths[newIndex[category.nParent]];
            names.push_back(category.strName);
            m_file.paths.push_back(std::move(names));
            m_file.pathPlaces.push_back(std::move(m_places[n]));
        }
        std::erase_if(m_file.materials,
                      [&](const CImportMaterial& material) { return newIndex[material.nPath] == NO_PARENT; });
        for (CImportMaterial& material : m_file.materials)
            material.nPath = newIndex[material.nPath];
        // Categories are numbered as they open, so the order of the tree is
        // that of the numbers; "children" before "materials" needs the sort.
        const auto byPath = [](const CImportMaterial& a, const CImportMaterial& b) { return a.nPath < b.nPath; };
        if (!std::is_sorted(m_file.materials.begin(), m_file.materials.end(), byPath))
            std::stable_sort(m_file.materials.begin(), m_file.materials.end(), byPath);
        return std::move(m_file);
    }

    CJsonReader& m_reader;
    const std::string& m_strFile;
    const std::optional<int> m_optionSystem;
    CImportErrors& m_errors;
    CMember m_format;
    CMember m_version;
    CMember m_system;
    std::array<CMember, PROPERTY_COUNT> m_labels;
    bool m_bLabels = false;
    bool m_bRoot = false;
    // The unit system the values were read in, which a "system" after
    // "root" cannot change.
    std::optional<int> m_nReadSystem;
    struct CKeptValues
    {
        std::size_t nMaterial;  // in m_file.materials
        std::size_t nOffset;    // of its first text in m_keptTexts
        std::array<std::uint32_t, PROPERTY_COUNT> lines;
    };
    static constexpr std::size_t MAX_KEPT_TEXT_BYTES = std::size_t{32} << 20;
    bool m_bKeepingTexts = false;
    std::string m_keptTexts;  // each value's text and a zero byte
    std::vector<CKeptValues> m_kept;
    CScales m_scales;
    CDecimalNumber m_number;
    std::string m_strPath;  // JSON path of the value being read
    std::vector<CCategory> m_categories;
    std::vector<CImportPlace> m_places;  // parallel to m_categories
    CImportTypeLimit m_typeLimit;
    CImportFile m_file;
};
}  // namespace

CImportFile ParseJsonImport(CImportFileStream& input, std::optional<int> optionSystem, CImportErrors& errors)
{
    // A category sits two levels below its parent (its object in the
    // parent's "children"), a material's values three below its category.
    const std::size_t nMaxLevels = (DataFormat::PATH_SIZE - sizeof IMPORT_PATH_PREFIX) / 2;
    CJsonReader reader(input, 2 * nMaxLevels + 3,
                       ", more than a library's category tree of at most " + std::to_string(nMaxLevels) +
                           " levels needs");
    return CJsonImport(reader, optionSystem, errors).Read();
}
