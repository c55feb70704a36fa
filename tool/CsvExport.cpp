/*
 * Writes a library as CSV text: a header row, then one row for each material that the walk over
 * the category tree visits. WalkTree calls the writer back, which checks each category name as it
 * is opened and puts each row together in the output buffer. Pieces that repeat are formatted once
 * and kept, so a row is mostly a joining of ready text; only the description is escaped anew for
 * every entry.
 */
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "tool/CommandError.h"
#include "tool/CsvText.h"
#include "tool/ExportFormats.h"
#include "tool/ExportSource.h"
#include "tool/NumberText.h"
#include "tool/OutputBuffer.h"
#include "tool/TreeWalk.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr char CRLF[] = "\r\n";

// Rows are put together from pieces written once: the path once per
// category and the type, values, time and check-in name once per shared
// record, since its members repeat them.
class CCsvWriter : public CTreeVisitor
{
public:
    CCsvWriter(CExportSource& source, std::ostream& out) : m_source(source), m_out(out) {}

    void OpenCategory(const std::vector<const CMatCategory*>& path) override
    {
        // The path column separates names by backslashes; a name holding
        // one could not be told apart from two names.
        const std::string strName = path.back()->GetName();
        if (strName.find('\\') != std::string::npos)
            throw CCommandError("category \"" + strName + "\" in " + PathText(path) +
                                " holds a backslash, which a CSV path cannot carry; "
                                "export as json instead");
    }

    void CloseCategory(const CMatCategory&) override {}

    void VisitMaterial(const CMaterial& entry, const std::string& strPath) override
    {
        // Both strings start empty, so even an empty first path is right without a special case:
        // its CSV field is empty too.
        if (strPath != m_strPathOf)
        {
            m_strPathOf = strPath;
            m_strPathField = CsvField(strPath);
        }
        std::string& row = m_out.Text();
        row.append(m_strPathField).append(1, ',');
        const RecordFields& record = FieldsOf(entry);
        row.append(record.strType).append(1, ',');
        // The description belongs to the single entry, not to the shared record, so it cannot be
        // kept with the other fields. It also stands between type and values, which is why those
        // are kept as two pieces.
        AppendCsvField(row, entry.GetDescription());
        row.append(record.strRest);
        m_out.Written();
    }

private:
    struct RecordFields
    {
        std::string strType;
        std::string strRest;  // ",values...,updated,check_in" and the line end
    };

    RecordFields Fields(const CMaterial& entry)
    {
        RecordFields fields{CsvField(entry.GetType()), {}};
        const CValues zero{};
        // An entry without a shared record gets zeros, so its row has as many columns as the
        // others.
        const CValues& values = entry.GetShared() ? m_source.ValuesOf(*entry.GetShared()) : zero;
        for (const double dValue : values)
        {
            fields.strRest += ',';
            AppendShortestText(fields.strRest, dValue);
        }
        fields.strRest.append(1, ',').append(CsvField(UpdatedText(entry)));
        fields.strRest.append(1, ',').append(CsvField(CheckInText(entry))).append(CRLF);
        return fields;
    }

    // The reference for a shared record stays good while the map grows, since unordered_map does
    // not move its elements. The one for an unshared entry lasts only until the next unshared
    // entry overwrites it.
    const RecordFields& FieldsOf(const CMaterial& entry)
    {
        if (entry.GetShared() == nullptr)
            return m_unshared = Fields(entry);
        auto found = m_records.find(entry.GetShared());
        if (found == m_records.end())
            found = m_records.emplace(entry.GetShared(), Fields(entry)).first;
        return found->second;
    }

    // Has to be declared before m_records, whose initializer already reads it.
    CExportSource& m_source;
    COutputBuffer m_out;
    std::string m_strPathOf;
    std::string m_strPathField;
    std::unordered_map<const CMatData*, RecordFields> m_records{
        m_source.Database().GetDataList()->GetCount()};
    RecordFields m_unshared;
};
}  // namespace

void WriteCsvExport(CExportSource& source, std::ostream& out)
{
    std::string header = "path,type,description";
    // These columns follow property order, as the values in each row do; the two must stay in
    // step.
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        header += "," + CsvField(ValueColumnHeader(i, source.Converter().Labels()[i]));
    // Goes straight to the stream before the writer and its buffer exist, so that it precedes the
    // rows.
    out << header << ",updated,check_in" << CRLF;
    CCsvWriter writer(source, out);
    WalkTree(source.Database().GetRoot(), writer);
}
