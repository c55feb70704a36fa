#include "formats/JsonImport.h"

#include "database/DataFormat.h"
#include "formats/CommandError.h"
#include "formats/ImportErrors.h"
#include "formats/ImportFileStream.h"
#include "formats/ImportTypeLimit.h"
#include "formats/ImportSupport.h"
#include "formats/JsonDocument.h"
#include "formats/QuantityText.h"
#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitSystemSet.h"

#include <array>
#include <charconv>

namespace
{
constexpr char FORMAT_NAME[] = "vorlin-library";
constexpr int FORMAT_VERSION = 1;

using CValue = CJsonDocument::CValue;
using Kind = CJsonDocument::Kind;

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

// A number written without a point or an exponent, within an int.
std::optional<int> WholeNumberOf(const CValue& value)
{
    int nValue = 0;
    const std::string_view text = value.text;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), nValue);
    if (value.kind != Kind::Number || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return nValue;
}

// Reads the document's values with the places that name them.
class CJsonReader
{
public:
    CJsonReader(const CJsonDocument& document, const std::string& strFile, CImportErrors& errors)
        : m_document(document), m_strFile(strFile), m_errors(errors)
    {
    }

    // "file:line: /path"
    std::string Where(const CValue& value, const std::string& strPath) const
    {
        return m_strFile + ":" + std::to_string(value.nLine) + ": " + strPath;
    }

    const CValue& Member(const CValue& object, const std::string& strPath, const char* pszKey) const
    {
        const CValue* pMember = m_document.Member(object, pszKey);
        if (pMember == nullptr)
            RefuseImport(Where(object, strPath), std::string("missing \"") + pszKey + "\"");
        return *pMember;
    }

    const CValue& MemberOfKind(const CValue& object, const std::string& strPath, const char* pszKey,
                               Kind kind, const char* pszKind) const
    {
        const CValue& member = Member(object, strPath, pszKey);
        if (member.kind != kind)
            RefuseImport(Where(member, strPath + "/" + pszKey), std::string("not ") + pszKind);
        return member;
    }

    std::string StringMember(const CValue& object, const std::string& strPath, const char* pszKey) const
    {
        return std::string(MemberOfKind(object, strPath, pszKey, Kind::String, "a string").text);
    }

    int WholeNumber(const CValue& value, const std::string& strPath) const
    {
        const std::optional<int> nValue = WholeNumberOf(value);
        if (!nValue)
            RefuseImport(Where(value, strPath), "not a whole number");
        return *nValue;
    }

    std::optional<int> DocumentSystem(const CValue& document) const
    {
        const CValue* pSystem = m_document.Member(document, "system");
        if (pSystem == nullptr)
            return std::nullopt;
        const int nSystem = WholeNumber(*pSystem, "/system");
        CheckUnitSystem(Where(*pSystem, "/system"), nSystem);
        const CValue* pLabels = m_document.Member(document, "labels");
        if (pLabels == nullptr)
            return nSystem;
        const CValueConverter converter(STORAGE_SYSTEM, nSystem);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            const CValue* pLabel = m_document.Member(*pLabels, PROPERTIES[i].pszKey);
            if (pLabel != nullptr && (pLabel->kind != Kind::String || pLabel->text != converter.Labels()[i]))
                RefuseImport(Where(*pLabel, std::string("/labels/") + PROPERTIES[i].pszKey),
                             "unit \"" + std::string(pLabel->text) + "\" is not that of unit system " +
                                 std::to_string(nSystem) + " (\"" + converter.Labels()[i] + "\")");
        }
        return nSystem;
    }

    void CheckFormat(const CValue& document) const
    {
        if (document.kind != Kind::Object)
            RefuseImport(Where(document, "/"), "not a library document (an object with \"root\")");
        const CValue* pFormat = m_document.Member(document, "format");
        if (pFormat != nullptr && (pFormat->kind != Kind::String || pFormat->text != FORMAT_NAME))
            RefuseImport(Where(*pFormat, "/format"), "not a " + std::string(FORMAT_NAME) + " document");
        const CValue* pVersion = m_document.Member(document, "version");
        if (pVersion == nullptr)
            return;
        const std::optional<int> nVersion = WholeNumberOf(*pVersion);
        if (!nVersion || *nVersion > FORMAT_VERSION)
            RefuseImport(Where(*pVersion, "/version"), "version " + std::string(pVersion->text) +
                                                           " is newer than this program's " +
                                                           std::to_string(FORMAT_VERSION));
    }

    // Every category object from the root down, in the document's order,
    // with an explicit stack, and the materials of each. A category that
    // cannot be read is left out with what lies below it, its error noted.
    void ReadTree(const CValue& root, const CScales& scales, CImportFile& file) const
    {
        std::vector<CPending> pending{{&root, "/root", {}}};
        while (!pending.empty())
        {
            CPending current = std::move(pending.back());
            pending.pop_back();
            try
            {
                ReadCategory(current, scales, file, pending);
            }
            catch (const CCommandError& error)
            {
                m_errors.Add(current.pCategory->nLine, error.what());
            }
        }
    }

private:
    struct CPending
    {
        const CValue* pCategory;
        std::string strPath;             // JSON path of the category object
        std::vector<std::string> names;  // category names down to its parent
    };

    void ReadCategory(const CPending& current, const CScales& scales, CImportFile& file,
                      std::vector<CPending>& pending) const
    {
        const CValue& category = *current.pCategory;
        if (category.kind != Kind::Object)
            RefuseImport(Where(category, current.strPath), "not a category object");
        std::vector<std::string> names = current.names;
        names.push_back(StringMember(category, current.strPath, "name"));
        const CValue& materials = MemberOfKind(category, current.strPath, "materials", Kind::Array, "an array");
        const CValue& children = MemberOfKind(category, current.strPath, "children", Kind::Array, "an array");
        const std::size_t nPath = file.paths.size();
        file.paths.push_back(names);
        file.pathPlaces.push_back({Where(category, current.strPath), category.nLine});
        for (std::size_t n = 0; n < materials.nChildren; ++n)
            ReadMaterial(m_document.Child(materials, n), current.strPath + "/materials/" + std::to_string(n),
                         nPath, scales, file);
        // Children go on the stack last first, so the first is read next.
        for (std::size_t n = children.nChildren; n-- > 0;)
            pending.push_back({&m_document.Child(children, n), current.strPath + "/children/" + std::to_string(n),
                               names});
    }

    void ReadMaterial(const CValue& object, const std::string& strPath, std::size_t nPath,
                      const CScales& scales, CImportFile& file) const
    {
        try
        {
            if (object.kind != Kind::Object)
                RefuseImport(Where(object, strPath), "not a material object");
            CImportMaterial material;
            material.strWhere = Where(object, strPath);
            material.nLine = object.nLine;
            material.nPath = nPath;
            material.strType = StringMember(object, strPath, "type");
            material.strDescription = StringMember(object, strPath, "description");
            ReadValues(Member(object, strPath, "values"), strPath + "/values", scales, material.values);
            file.materials.push_back(std::move(material));
        }
        catch (const CCommandError& error)
        {
            m_errors.Add(object.nLine, error.what());
        }
    }

    void ReadValues(const CValue& values, const std::string& strPath, const CScales& scales, CValues& out) const
    {
        if (values.kind != Kind::Object)
            RefuseImport(Where(values, strPath), "not an object");
        for (std::size_t n = 0; n < values.nChildren; ++n)
        {
            const std::string_view key = m_document.Key(values, n);
            if (FindPropertyKey(key) == PROPERTY_COUNT)
                RefuseImport(Where(m_document.Child(values, n), strPath + "/" + std::string(key)), "unknown value");
        }
        CDecimalNumber number;
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            const CValue& value = Member(values, strPath, PROPERTIES[i].pszKey);
            const std::string strWhere = Where(value, strPath + "/" + PROPERTIES[i].pszKey);
            if (value.kind != Kind::Number || !number.Read(value.text))
                RefuseImport(strWhere, "not a finite number (write 0 for a value not set)");
            out[i] = scales[i].Apply(number);
            const std::string strRange = ValueRangeReason(number, out[i]);
            if (!strRange.empty())
                RefuseImport(strWhere, std::string(value.text) + " " + strRange);
        }
    }

    const CJsonDocument& m_document;
    const std::string& m_strFile;
    CImportErrors& m_errors;
};

// The unit system the document names, reconciled with the --system option.
int ChooseSystem(const std::string& strWhere, std::optional<int> fileSystem, std::optional<int> optionSystem)
{
    if (fileSystem && optionSystem && *fileSystem != *optionSystem)
        RefuseImport(strWhere, "the file's values are in unit system " + std::to_string(*fileSystem) +
                                   ", not in the " + std::to_string(*optionSystem) + " that --system names");
    return fileSystem.value_or(optionSystem.value_or(STORAGE_SYSTEM));
}
}  // namespace

CImportFile ParseJsonImport(CImportFileStream& input, std::optional<int> optionSystem, CImportErrors& errors)
{
    // A category sits two levels below its parent (its object in the
    // parent's "children"), a material's values three below its category.
    const std::size_t nMaxLevels = (DataFormat::PATH_SIZE - sizeof IMPORT_PATH_PREFIX) / 2;
    const CJsonDocument document(input, 2 * nMaxLevels + 3,
                                 ", more than a library's category tree of at most " + std::to_string(nMaxLevels) +
                                     " levels needs");
    const std::string& strFile = input.File();
    const CJsonReader reader(document, strFile, errors);
    const CValue& top = document.Root();
    reader.CheckFormat(top);
    const CValue* pSystem = document.Member(top, "system");
    const int nSystem = ChooseSystem(reader.Where(pSystem ? *pSystem : top, "/system"),
                                     reader.DocumentSystem(top), optionSystem);
    CImportFile file;
    const CValue& root = reader.Member(top, "/", "root");
    if (root.kind != Kind::Null)
        reader.ReadTree(root, ScalesFrom(nSystem), file);
    CImportTypeLimit typeLimit;
    for (std::size_t nRead = 1; nRead <= file.materials.size(); ++nRead)
    {
        try
        {
            typeLimit.Count(std::span(file.materials).first(nRead));
        }
        catch (const CCommandError& error)
        {
            errors.Add(file.materials[nRead - 1].nLine, error.what());
            break;
        }
    }
    return file;
}
