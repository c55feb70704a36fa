#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "tool/CommandError.h"
#include "tool/CsvText.h"
#include "tool/ExportFormats.h"
#include "tool/ExportSource.h"
#include "tool/NumberText.h"
#include "tool/TreeWalk.h"

#include <string>
#include <vector>

namespace
{
constexpr char CRLF[] = "\r\n";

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
        std::string row = CsvField(strPath) + "," + CsvField(entry.GetType()) + "," +
                          CsvField(entry.GetDescription());
        const CValues zero{};
        const CValues& values = entry.GetShared() ? m_source.ValuesOf(*entry.GetShared()) : zero;
        for (const double dValue : values)
            row += "," + ShortestText(dValue);
        row += "," + CsvField(UpdatedText(entry)) + "," + CsvField(CheckInText(entry)) + CRLF;
        m_out << row;
    }

private:
    CExportSource& m_source;
    std::ostream& m_out;
};
}  // namespace

void WriteCsvExport(CExportSource& source, std::ostream& out)
{
    std::string header = "path,type,description";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        header += "," + CsvField(ValueColumnHeader(i, source.Converter().Labels()[i]));
    out << header << ",updated,check_in" << CRLF;
    CCsvWriter writer(source, out);
    WalkTree(source.Database().GetRoot(), writer);
}
