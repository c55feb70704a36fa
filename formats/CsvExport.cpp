#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/CommandError.h"
#include "formats/CsvImport.h"
#include "formats/CsvText.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "units/NumberText.h"
#include "formats/OutputBuffer.h"
#include "formats/TreeWalk.h"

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
    CCsvWriter(CExportSource& source, std::ostream& out, bool bFormulaGuard)
        : m_source(source), m_out(out), m_bGuard(bFormulaGuard)
    {
        // Made on a few threads at once; a record whose values could not be
        // read beforehand is made, or refused, when it is met.
        auto texts = source.RecordTexts(
            [this](const CMatData& record, const CValues& values) { return RecordText(record, values); });
        m_records.reserve(texts.size());
        for (auto& [pRecord, text] : texts)
            m_records.emplace(pRecord, Split(text));
    }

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
        if (strPath != m_strPathOf)
        {
            m_strPathOf = strPath;
            m_strPathField = CsvTextField(strPath, m_bGuard);
        }
        std::string& row = m_out.Text();
        row.append(m_strPathField).append(1, ',');
        const RecordFields& record = FieldsOf(entry);
        row.append(record.strType).append(1, ',');
        AppendCsvTextField(row, entry.GetDescription(), m_bGuard);
        row.append(record.strRest);
        m_out.Written();
    }

private:
    struct RecordFields
    {
        std::string strType;
        std::string strRest;  // ",values...,updated,check_in" and the line end
    };

    // The fields a shared record decides, with the line end, after the type.
    std::string RestOf(const std::string& strUpdated, const std::string& strCheckIn,
                       const CValues& values) const
    {
        std::string rest;
        for (const double dValue : values)
        {
            rest += ',';
            AppendShortestText(rest, dValue);
        }
        rest += ',';
        AppendCsvField(rest, strUpdated);
        rest += ',';
        AppendCsvTextField(rest, strCheckIn, m_bGuard);
        return rest + CRLF;
    }

    // The type field, a separator and the rest, in one text.
    std::string RecordText(const CMatData& record, const CValues& values) const
    {
        std::string text = CsvTextField(record.GetType(), m_bGuard);
        text += '\0';  // separates the type from the rest
        return text + RestOf(record.GetTime().FormatListTime(), record.GetCheckIn(), values);
    }

    RecordFields Split(const std::string& text)
    {
        const std::size_t nSeparator = text.find('\0');
        return {text.substr(0, nSeparator), text.substr(nSeparator + 1)};
    }

    const RecordFields& FieldsOf(const CMaterial& entry)
    {
        const CMatData* pRecord = entry.GetShared();
        if (pRecord == nullptr)
            return m_unshared = {CsvTextField(entry.GetType(), m_bGuard),
                                 RestOf(UpdatedText(entry), CheckInText(entry), CValues{})};
        auto found = m_records.find(pRecord);
        if (found == m_records.end())
            found = m_records.emplace(pRecord, Split(RecordText(*pRecord, m_source.ValuesOf(*pRecord))))
                        .first;
        return found->second;
    }

    CExportSource& m_source;
    COutputBuffer m_out;
    bool m_bGuard;
    std::string m_strPathOf;
    std::string m_strPathField;
    std::unordered_map<const CMatData*, RecordFields> m_records;
    RecordFields m_unshared;
};
}  // namespace

void WriteCsvExport(CExportSource& source, std::ostream& out)
{
    WriteCsvExport(source, out, true);
}

void WriteCsvExport(CExportSource& source, std::ostream& out, bool bFormulaGuard)
{
    std::string header = "path,type,description";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        header += "," + CsvField(ValueColumnHeader(i, CsvColumnUnit(source.System(), i)));
    out << header << ",updated,check_in" << CRLF;
    CCsvWriter writer(source, out, bFormulaGuard);
    source.Walk(writer);
}
