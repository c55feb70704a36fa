/*
 * Writes a library as a JSON document straight to a stream. WriteJsonExport prints the header
 * fields, then lets WalkTree drive a CJsonWriter, which prints each category's opening, materials,
 * children and closing as the calls arrive. A stack of Level flags, one for each open category,
 * decides on commas, line breaks and when the materials array gives way to the children array. The
 * walk must therefore report a category's materials before its first child and close each category
 * it opens.
 */
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "tool/CommandSupport.h"
#include "tool/ExportFormats.h"
#include "tool/ExportSource.h"
#include "tool/TreeWalk.h"

#include <string>
#include <vector>

// The document is written as the tree is walked, one material a line, so
// that a large library never becomes one large JSON value in memory.

namespace
{
constexpr char FORMAT_NAME[] = "vorlin-library";
constexpr int FORMAT_VERSION = 1;

// Follows the chain of materials that share the record, starting at its first, and lists their
// paths in chain order.
Json MemberPaths(const CMatData& record)
{
    Json paths = Json::array();
    for (const CMaterial* p = record.GetFirst(); p; p = p->GetNextShared())
        paths.push_back(p->GetPath());
    return paths;
}

class CJsonWriter : public CTreeVisitor
{
public:
    CJsonWriter(CExportSource& source, std::ostream& out) : m_source(source), m_out(out) {}

    void OpenCategory(const std::vector<const CMatCategory*>& path) override
    {
        // A first child ends its parent's materials array; later children only add a comma. The
        // root has no level above it and skips this.
        if (!m_levels.empty())
        {
            Level& parent = m_levels.back();
            CloseMaterials(parent);
            m_out << (parent.bHasChildren ? ",\n" : "\n");
            parent.bHasChildren = true;
        }
        // Pushed before the indent is computed: the root gets 2 spaces, its materials and child
        // categories 4.
        m_levels.push_back({});
        m_out << Indent() << "{\"name\":" << JsonText(path.back()->GetName())
              << ",\"materials\":[";
    }

    void VisitMaterial(const CMaterial& entry, const std::string&) override
    {
        Level& level = m_levels.back();
        m_out << (level.bHasMaterials ? ",\n" : "\n") << Indent() << "  "
              << JsonText(MaterialJson(entry));
        level.bHasMaterials = true;
    }

    void CloseCategory(const CMatCategory&) override
    {
        // A category without children still has to switch arrays here, so that "children" is
        // present as an empty array. The indent is taken before the pop, to line up with the
        // category's opening.
        Level& level = m_levels.back();
        CloseMaterials(level);
        if (level.bHasChildren)
            m_out << '\n' << Indent();
        m_out << "]}";
        m_levels.pop_back();
    }

private:
    struct Level
    {
        bool bHasMaterials = false;
        bool bMaterialsClosed = false;
        bool bHasChildren = false;
    };

    std::string Indent() const { return std::string(2 * m_levels.size(), ' '); }

    void CloseMaterials(Level& level)
    {
        // Called by each child's opening and again by the category's closing; the flag keeps the
        // switch from being written twice.
        if (level.bMaterialsClosed)
            return;
        level.bMaterialsClosed = true;
        if (level.bHasMaterials)
            m_out << '\n' << Indent();
        m_out << "],\"children\":[";
    }

    Json MaterialJson(const CMaterial& entry)
    {
        Json material;
        material["type"] = entry.GetType();
        material["description"] = entry.GetDescription();
        material["updated"] = UpdatedText(entry);
        material["check_in"] = CheckInText(entry);
        Json& values = material["values"] = Json::object();
        // A material without a shared record is exported with zeros for its values, so the same
        // keys are present on every material.
        const CMatData* pRecord = entry.GetShared();
        const CValues zero{};
        const CValues& shown = pRecord ? m_source.ValuesOf(*pRecord) : zero;
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            values[PROPERTIES[i].pszKey] = shown[i];
        // Listed only when the record is shared by at least two materials; the list then includes
        // this one.
        if (pRecord != nullptr && pRecord->GetMemberCount() > 1)
            material["members"] = MemberPaths(*pRecord);
        return material;
    }

    CExportSource& m_source;
    std::ostream& m_out;
    std::vector<Level> m_levels;
};

Json Labels(const CExportSource& source)
{
    Json labels = Json::object();
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        labels[PROPERTIES[i].pszKey] = source.Converter().Labels()[i];
    return labels;
}
}  // namespace

void WriteJsonExport(CExportSource& source, std::ostream& out)
{
    out << "{\n"
        << "\"format\":" << JsonText(FORMAT_NAME) << ",\n"
        << "\"version\":" << FORMAT_VERSION << ",\n"
        << "\"system\":" << source.System() << ",\n"
        << "\"system_name\":" << JsonText(source.Converter().TargetName()) << ",\n"
        << "\"labels\":" << JsonText(Labels(source)) << ",\n"
        << "\"root\":";
    const CMatCategory* pRoot = source.Database().GetRoot();
    // A library without a root still gives a complete document, with "root" set to null.
    if (pRoot == nullptr)
        out << "null";
    else
    {
        out << '\n';
        CJsonWriter writer(source, out);
        WalkTree(pRoot, writer);
    }
    out << "\n}\n";
}
