// export --format xlsx: the worksheet read back as XML from the workbook's
// zip archive, and the workbook opened by LibreOffice where it is installed.

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include "OfficeSuite.h"
#include "StoredValues.h"
#include "ToolTestFolder.h"
#include "ZipEntry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::json;

// The values fill columns 3 to 10, behind path, type and description; updated is column 11 and
// check_in column 12.
constexpr int VALUE_COLUMNS = 8;
constexpr int COLUMNS = 13;  // path, type, description, eight values, updated, check_in

// Values that need from 1 to 17 significant digits, a negative one, and
// unset ones (0).
const Values STEEL = {{{ROW_ELASTIC_MODULUS, 210.0e9},
                       {ROW_THERMAL_EXPANSION, 1.2e-5},
                       {ROW_POISSON_RATIO, 0.1 + 0.2},  // 0.30000000000000004: 17 digits
                       {ROW_TENSILE_YIELD, 355.123456789012e6},
                       {ROW_COMPRESSIVE_YIELD, 0.0},
                       {ROW_TENSILE_ULTIMATE, -510.0e6},
                       {ROW_COMPRESSIVE_ULTIMATE, 0.0},
                       {ROW_MASS_DENSITY, 7850.0}}};

// A worksheet's cells by row (1-based) and column (0-based): the text of
// a string cell, the <v> of a number.
struct CCell
{
    // Taken from the form of the cell in the XML, not from its content, so a text such as =1+2
    // stays false.
    bool bNumber = false;
    std::string text;
};
using CSheet = std::map<int, std::map<int, CCell>>;

// Reads the letters as base-26 digits with A as 1, skips the row digits and subtracts one at the
// end: A1 gives 0, M4 gives 12 and AA1 gives 26 * 1 + 1 - 1 = 26.
int ColumnOf(const std::string& strReference)
{
    int nColumn = 0;
    for (const char c : strReference)
        if (c >= 'A' && c <= 'Z')
            nColumn = nColumn * 26 + (c - 'A' + 1);
    return nColumn - 1;
}

// A cell that the XML leaves out is left out of the map as well, so a test can tell an empty cell
// from a zero or an empty text. Each cell present has to hold either a <v> or an inline <is><t>.
CSheet ReadSheet(const std::string& strXml)
{
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(strXml.c_str()), tinyxml2::XML_SUCCESS);
    CSheet sheet;
    const tinyxml2::XMLElement* pData = document.RootElement()->FirstChildElement("sheetData");
    for (const auto* pRow = pData->FirstChildElement("row"); pRow; pRow = pRow->NextSiblingElement("row"))
        for (const auto* pCell = pRow->FirstChildElement("c"); pCell; pCell = pCell->NextSiblingElement("c"))
        {
            // Placed by its own reference rather than by counting, so gaps between cells do not
            // shift the later ones.
            CCell& cell = sheet[pRow->IntAttribute("r")][ColumnOf(pCell->Attribute("r"))];
            const auto* pValue = pCell->FirstChildElement("v");
            // A number is the default type in a worksheet and carries no t attribute here; texts
            // do, and are read from the cell itself, not from a shared string table.
            cell.bNumber = pCell->Attribute("t") == nullptr && pValue != nullptr;
            const auto* pText = cell.bNumber ? pValue : pCell->FirstChildElement("is")->FirstChildElement("t");
            // GetText gives null for an element without text.
            cell.text = pText->GetText() ? pText->GetText() : "";
        }
    return sheet;
}

// A paragraph of the office's XML, its runs of spaces (<text:s/>) put back.
std::string ParagraphText(const tinyxml2::XMLElement* pParagraph)
{
    std::string text;
    for (const tinyxml2::XMLNode* pNode = pParagraph->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        // An "a", then <text:s text:c="3"/>, then "b" gives a and b with three spaces between
        // them; without text:c the element stands for one space. Other elements add nothing.
        if (const tinyxml2::XMLText* pText = pNode->ToText())
            text += pText->Value();
        else if (const tinyxml2::XMLElement* pSpace = pNode->ToElement(); pSpace && pSpace->Name() == std::string("text:s"))
            text.append(static_cast<std::size_t>(pSpace->IntAttribute("text:c", 1)), ' ');
    }
    return text;
}

// from_chars ignores the locale, so the point is always the decimal sign. Text that is no number
// leaves 0.0.
double NumberOf(const std::string& strText)
{
    double dValue = 0.0;
    std::from_chars(strText.data(), strText.data() + strText.size(), dValue);
    return dValue;
}

std::vector<std::string> CsvHeader(const std::string& strCsv)
{
    std::vector<std::string> header;
    // The header ends at the carriage return of its CRLF. The split knows no quotes, so it holds
    // only while no column name contains a comma.
    std::istringstream line(strCsv.substr(0, strCsv.find('\r')));
    for (std::string strField; std::getline(line, strField, ',');)
        header.push_back(strField);
    return header;
}

class WorkbookExportTest : public ToolTestFolder
{
protected:
    // Metals with S355 and a formula-looking type, Metals\Empty with an
    // entry whose values were never set.
    std::string BuildLibrary()
    {
        const std::string strBase = PathOf("lib");
        CMatDatabase database(strBase.c_str(), "Material Category");
        // The files have to exist before SetStoredValues, which opens the data file to load each
        // record.
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pMetals = database.AddCategory(database.GetRoot(), "Metals");
        // The name given here is expected in the check_in column of this row.
        SetStoredValues(database, database.NewMaterial(pMetals, "S355", "Structural steel, EN 10025"), STEEL,
                        "alice");
        // Spreadsheets take typed text that begins with = or @ for a formula. The last two bytes
        // are one UTF-8 letter outside ASCII.
        SetStoredValues(database, database.NewMaterial(pMetals, "=1+2", "@SUM(A1:A9) \xC3\xA4"), STEEL);
        // No SetStoredValues follows for this entry, so its values stay unset.
        database.NewMaterial(database.AddCategory(pMetals, "Empty"), "Nothing", "");
        // The tool reads the library from another process, so everything has to be in the files
        // before the path is handed out.
        EXPECT_TRUE(database.Save());
        return strBase;
    }
};
}  // namespace

TEST_F(WorkbookExportTest, TheSheetHoldsTheCsvColumnsNumbersAsNumbersAndTextsAsTexts)
{
    const std::string strLibrary = BuildLibrary();
    // System 0 is SI and system 4 U.S. inches, so the checks run once on the values as stored and
    // once on converted ones.
    for (const char* pszSystem : {"0", "4"})
    {
        SCOPED_TRACE(pszSystem);
        const std::string strBook = PathOf(std::string("lib-") + pszSystem + ".xlsx");
        const CToolRun run = Run({"export", strLibrary, "--format", "xlsx", "--system", pszSystem, "--output", strBook});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        const std::string strXml = ReadZipEntry(strBook, "xl/worksheets/sheet1.xml").value_or("");
        ASSERT_FALSE(strXml.empty());
        // Never a formula; the header frozen and filtered.
        EXPECT_EQ(strXml.find("<f>"), std::string::npos);
        // Searched in two forms, since "<f" alone would also match longer element names that begin
        // with f.
        EXPECT_EQ(strXml.find("<f "), std::string::npos);
        EXPECT_NE(strXml.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
                  std::string::npos);
        // Column M is the thirteenth, and row 4 the last of a header and three materials.
        EXPECT_NE(strXml.find("<autoFilter ref=\"A1:M4\"/>"), std::string::npos);

        const CSheet sheet = ReadSheet(strXml);
        ASSERT_EQ(sheet.size(), 4u);
        // The CSV export of the same system supplies the expected headings, so the two formats
        // cannot drift apart unnoticed.
        const std::string strCsv = Run({"export", strLibrary, "--format", "csv", "--system", pszSystem}).strOut;
        const std::vector<std::string> header = CsvHeader(strCsv);
        ASSERT_EQ(header.size(), static_cast<std::size_t>(COLUMNS));
        for (int nColumn = 0; nColumn < COLUMNS; ++nColumn)
            EXPECT_EQ(sheet.at(1).at(nColumn).text, header[static_cast<std::size_t>(nColumn)]);

        // The rows in tree order; the same values in both material rows.
        EXPECT_EQ(sheet.at(2).at(1).text, "=1+2");
        EXPECT_FALSE(sheet.at(2).at(1).bNumber);
        EXPECT_EQ(sheet.at(2).at(2).text, "@SUM(A1:A9) \xC3\xA4");
        // S355 was added before =1+2 yet stands after it, so the row numbers here do not follow
        // the order in BuildLibrary.
        EXPECT_EQ(sheet.at(3).at(1).text, "S355");
        EXPECT_EQ(sheet.at(3).at(12).text, "alice");
        // The JSON output is the reference for the numbers in this unit system, so the test needs
        // no factors of its own. One call serves both rows because both materials were given
        // STEEL.
        const Json shown = Json::parse(Run({"show", strLibrary, "S355", "--json", "--system", pszSystem}).strOut);
        // In the order of the sheet: keys[n] belongs to column 3 + n, so poisson_ratio, keys[2],
        // is column 5.
        const char* keys[VALUE_COLUMNS] = {"elastic_modulus", "thermal_expansion", "poisson_ratio",
                                           "tensile_yield", "compressive_yield", "tensile_ultimate",
                                           "compressive_ultimate", "mass_density"};
        for (int nRow : {2, 3})
            for (int n = 0; n < VALUE_COLUMNS; ++n)
            {
                const double dValue = shown["values"][keys[n]].get<double>();
                const auto found = sheet.at(nRow).find(3 + n);
                // STEEL has 0 for the two compressive strengths, and these are the cells expected
                // to be missing.
                if (dValue == 0.0)
                {
                    EXPECT_EQ(found, sheet.at(nRow).end()) << keys[n] << ": an unset value is an empty cell";
                    continue;
                }
                // Asserted because the next lines dereference the iterator.
                ASSERT_NE(found, sheet.at(nRow).end()) << keys[n];
                EXPECT_TRUE(found->second.bNumber) << keys[n];
                // libxlsxwriter writes 16 significant digits: the value, or
                // the nearest 16-digit decimal to it.
                char szSixteen[32];
                // For 0.30000000000000004 this gives 0.3, as the 17th digit falls away.
                std::snprintf(szSixteen, sizeof szSixteen, "%.16G", dValue);
                // Both texts are read back to doubles, so a different notation, such as 2.1E+11
                // against 210000000000, makes no difference.
                EXPECT_EQ(NumberOf(found->second.text), NumberOf(szSixteen)) << keys[n];
                // The bound is just above 2.22e-16, the step between doubles above 1. Dividing
                // makes it relative, so it suits 1.2e-5 and 210e9 alike, and negative values too.
                EXPECT_NEAR(NumberOf(found->second.text) / dValue, 1.0, 2.3e-16) << keys[n];
            }
        // A value that needs 17 digits is said to lose its last bit.
        EXPECT_EQ(NumberOf(sheet.at(3).at(5).text), 0.3);
        // Only the start of the note is checked, as the count may differ between systems; the full
        // text is compared for SI below.
        EXPECT_NE(run.strErr.find("note: "), std::string::npos) << run.strErr;
        // The entry without values has its texts and empty value cells.
        EXPECT_EQ(sheet.at(4).at(1).text, "Nothing");
        // Starts at 2 because the description is empty as well, and an empty text is expected to
        // leave no cell.
        for (int nColumn = 2; nColumn < 3 + VALUE_COLUMNS; ++nColumn)
            EXPECT_EQ(sheet.at(4).count(nColumn), 0u) << nColumn;
        // The updated column is filled even for an entry whose values were never written.
        EXPECT_EQ(sheet.at(4).count(11), 1u);
        // Each column is as wide as its longest text.
        EXPECT_NE(strXml.find("<col min=\"3\" max=\"3\" width=\"28.7109375\" customWidth=\"1\"/>"),
                  std::string::npos)
            << strXml.substr(0, strXml.find("<sheetData>"));
    }
    // In SI the 17-digit Poisson's ratio is the only value that loses a bit, twice.
    const CToolRun si = Run({"export", strLibrary, "--format", "xlsx", "--output", PathOf("si.xlsx")});
    // Without --system the export is in SI. The note goes to standard error, apart from the
    // exported data.
    EXPECT_EQ(si.strErr, "note: 2 values need 17 significant digits; the workbook holds 16, within the last bit\n");
    // CSV may go to standard output, as above, but a workbook must be given a file.
    const CToolRun toOutput = Run({"export", strLibrary, "--format", "xlsx"});
    EXPECT_EQ(toOutput.nExit, 2);
    EXPECT_NE(toOutput.strErr.find("give --output FILE.xlsx"), std::string::npos);
}

TEST_F(WorkbookExportTest, LibreOfficeOpensTheWorkbookWithEveryValue)
{
    REQUIRE_OFFICE_SUITE();
    const std::string strLibrary = BuildLibrary();
    const std::string strBook = PathOf("lib.xlsx");
    ASSERT_EQ(Run({"export", strLibrary, "--format", "xlsx", "--system", "2", "--output", strBook}).nExit, 0);
    // The sheet as the tool wrote it is the reference, so this test checks what LibreOffice makes
    // of it and not the unit conversion.
    const CSheet written = ReadSheet(ReadZipEntry(strBook, "xl/worksheets/sheet1.xml").value_or(""));
    std::string strError;
    // An empty path means that the conversion failed, with the reason in strError.
    const std::filesystem::path ods = OfficeSuite::Convert(strBook, "ods", m_folder, strError);
    ASSERT_FALSE(ods.empty()) << strError;
    const std::string strContent = ReadZipEntry(ods, "content.xml").value_or("");
    // This attribute would appear if LibreOffice had taken =1+2 or the @SUM text for a formula.
    EXPECT_EQ(strContent.find("table:formula"), std::string::npos);

    // The office's rows: each cell's number (office:value) or text.
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(strContent.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* pTable = document.RootElement()
                                             ->FirstChildElement("office:body")
                                             ->FirstChildElement("office:spreadsheet")
                                             ->FirstChildElement("table:table");
    ASSERT_NE(pTable, nullptr);
    EXPECT_STREQ(pTable->Attribute("table:name"), "Materials");
    // Counted from 1, as the keys of CSheet are. The loop stops after four rows, because
    // written.at would throw for any filler row that follows the data.
    int nRow = 0;
    for (const auto* pRow = pTable->FirstChildElement("table:table-row"); pRow && nRow < 4;
         pRow = pRow->NextSiblingElement("table:table-row"))
    {
        ++nRow;
        int nColumn = 0;
        for (const auto* pCell = pRow->FirstChildElement("table:table-cell"); pCell && nColumn < COLUMNS;
             pCell = pCell->NextSiblingElement("table:table-cell"))
        {
            // A run of equal cells can be stored as one element with a repeat count. In row 4, one
            // empty cell repeated 9 times would stand for columns 2 to 10 and move nColumn from 2
            // to 11.
            const int nRepeated = pCell->IntAttribute("table:number-columns-repeated", 1);
            const auto found = written.at(nRow).find(nColumn);
            const char* pszType = pCell->Attribute("office:value-type");
            // A cell missing from the workbook must come back without a type, neither 0 nor an
            // empty text.
            if (found == written.at(nRow).end())
                EXPECT_EQ(pszType, nullptr) << nRow << " " << nColumn;
            else if (found->second.bNumber)
            {
                // Asserted first, since only a cell with a number has the office:value read next.
                ASSERT_STREQ(pszType, "float") << nRow << " " << nColumn;
                EXPECT_EQ(NumberOf(pCell->Attribute("office:value")), NumberOf(found->second.text))
                    << nRow << " " << nColumn;
            }
            else
            {
                ASSERT_STREQ(pszType, "string") << nRow << " " << nColumn;
                EXPECT_EQ(ParagraphText(pCell->FirstChildElement("text:p")), found->second.text)
                    << nRow << " " << nColumn;
            }
            // Adding 1 instead would set every cell after a repeated one against the wrong column.
            nColumn += nRepeated;
        }
    }
    // The loop also ends when the table runs out, so without this a table with missing rows would
    // pass.
    EXPECT_EQ(nRow, 4);
}
