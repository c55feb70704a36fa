#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/CommandSupport.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "units/NumberText.h"
#include "formats/OutputBuffer.h"
#include "formats/TreeWalk.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The document is written as the tree is walked, one material a line, so
// that a large library never becomes one large JSON value in memory.

namespace
{
constexpr char FORMAT_NAME[] = "vorlin-library";
constexpr int FORMAT_VERSION = 1;

// A JSON string as the JSON writer writes it. Plain ASCII is escaped here,
// fast; anything else goes through the writer, which also replaces bytes
// that are not UTF-8.
void AppendString(std::string& out, std::string_view text)
{
    static constexpr char HEX[] = "0123456789abcdef";
    const std::size_t nStart = out.size();
    out += '"';
    std::size_t nRun = 0;  // start of the characters that need no escape
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80)
        {
            out.resize(nStart);
            out += JsonText(std::string(text));
            return;
        }
        if (u >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.substr(nRun, i - nRun));
        nRun = i + 1;
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out.append("\\u00").append(1, HEX[u >> 4]).append(1, HEX[u & 0xF]);
        }
    }
    out.append(text.substr(nRun));
    out += '"';
}

// Numbers as the JSON writer writes them: a value that is not finite (a
// record holds whatever bytes it holds) becomes null.
void AppendNumber(std::string& out, double dValue)
{
    if (std::isfinite(dValue))
        AppendShortestText(out, dValue);
    else
        out += "null";
}

// The members of a shared record, newest first, as a JSON array.
std::string MemberPathsText(const CMatData& record)
{
    std::string text = "[";
    for (const CMaterial* p = record.GetFirst(); p; p = p->GetNextShared())
    {
        if (p != record.GetFirst())
            text += ',';
        AppendString(text, p->GetPath());
    }
    return text + "]";
}

class CJsonWriter : public CTreeVisitor
{
public:
    CJsonWriter(CExportSource& source, std::ostream& out)
        : m_source(source),
          m_out(out),
          m_records(source.RecordTexts([](const CMatData& record, const CValues& values) {
              return RecordText(record, values);
          }))
    {
    }

    void OpenCategory(const std::vector<const CMatCategory*>& path) override
    {
        if (!m_levels.empty())
        {
            Level& parent = m_levels.back();
            CloseMaterials(parent);
            m_out.Text() += parent.bHasChildren ? ",\n" : "\n";
            parent.bHasChildren = true;
        }
        m_levels.push_back({});
        m_out.Text().append(Indent()).append("{\"name\":");
        AppendString(m_out.Text(), path.back()->GetName());
        m_out.Text().append(",\"materials\":[");
    }

    void VisitMaterial(const CMaterial& entry, const std::string&) override
    {
        Level& level = m_levels.back();
        std::string& text = m_out.Text();
        text.append(level.bHasMaterials ? ",\n" : "\n").append(2 * m_levels.size() + 2, ' ');
        AppendMaterial(text, entry);
        m_out.Written();
        level.bHasMaterials = true;
    }

    void CloseCategory(const CMatCategory&) override
    {
        Level& level = m_levels.back();
        CloseMaterials(level);
        if (level.bHasChildren)
            m_out.Text().append(1, '\n').append(Indent());
        m_out.Text().append("]}");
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
        if (level.bMaterialsClosed)
            return;
        level.bMaterialsClosed = true;
        if (level.bHasMaterials)
            m_out.Text().append(1, '\n').append(Indent());
        m_out.Text().append("],\"children\":[");
    }

    // One material object, laid out as the JSON writer lays out `show`.
    // Everything after the description belongs to the shared record and is
    // written once per record.
    void AppendMaterial(std::string& text, const CMaterial& entry)
    {
        text += "{\"type\":";
        AppendString(text, entry.GetType());
        text += ",\"description\":";
        AppendString(text, entry.GetDescription());
        const CMatData* pRecord = entry.GetShared();
        if (pRecord == nullptr)
        {
            text += RecordText(entry, CValues{});
            return;
        }
        auto found = m_records.find(pRecord);
        if (found == m_records.end())
            found = m_records.emplace(pRecord, RecordText(*pRecord, m_source.ValuesOf(*pRecord))).first;
        text += found->second;
    }

    // Everything of a material that its shared record decides.
    static std::string RecordText(const CMatData& record, const CValues& shown)
    {
        return RecordText(record.GetTime().FormatListTime(), record.GetCheckIn(), shown,
                          record.GetMemberCount() > 1 ? &record : nullptr);
    }

    // An entry without a shared record: no time, no values.
    static std::string RecordText(const CMaterial& entry, const CValues& shown)
    {
        return RecordText(UpdatedText(entry), CheckInText(entry), shown, nullptr);
    }

    static std::string RecordText(const std::string& strUpdated, const std::string& strCheckIn,
                                  const CValues& shown, const CMatData* pSharedBy)
    {
        std::string text = ",\"updated\":";
        AppendString(text, strUpdated);
        text += ",\"check_in\":";
        AppendString(text, strCheckIn);
        text += ",\"values\":{";
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        {
            text.append(i ? ",\"" : "\"").append(PROPERTIES[i].pszKey).append("\":");
            AppendNumber(text, shown[i]);
        }
        text += '}';
        if (pSharedBy != nullptr)
            text.append(",\"members\":").append(MemberPathsText(*pSharedBy));
        return text + '}';
    }

    CExportSource& m_source;
    COutputBuffer m_out;
    std::vector<Level> m_levels;
    // The record part of each shared record met so far.
    std::unordered_map<const CMatData*, std::string> m_records;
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
    if (pRoot == nullptr)
        out << "null";
    else
    {
        out << '\n';
        CJsonWriter writer(source, out);
        source.Walk(writer);
    }
    out << "\n}\n";
}
