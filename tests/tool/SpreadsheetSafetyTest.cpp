// Exports that a spreadsheet opens without running anything: CSV text
// cells that would begin a formula carry a leading apostrophe, which the
// import takes off again; checked with LibreOffice itself where it is
// installed.

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include "OfficeSuite.h"
#include "StoredValues.h"
#include "ToolTestFolder.h"
#include "ZipEntry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Types whose names a spreadsheet would take for formulas, or that look
// guarded already, and one it would not; the description of each is its
// name with " d" after it, the check-in name its name too.
const std::vector<std::string> TYPES = {"=1+2", "+A", "-40 C", "@SUM(1)", "\tTab", "\rCR",
                                        "'=guarded", "''+x", "'plain", "Plain", "=HYPERLINK(\"x\")"};

const Values NEGATIVE = {{{ROW_ELASTIC_MODULUS, -5.0},
                          {ROW_THERMAL_EXPANSION, -1.5e-5},
                          {ROW_POISSON_RATIO, 0.3},
                          {ROW_TENSILE_YIELD, 0.0},
                          {ROW_COMPRESSIVE_YIELD, 0.0},
                          {ROW_TENSILE_ULTIMATE, 0.0},
                          {ROW_COMPRESSIVE_ULTIMATE, 0.0},
                          {ROW_MASS_DENSITY, 1.0}}};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WithoutTimes(const std::string& strText)
{
    static const std::regex TIME(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d)");
    return std::regex_replace(strText, TIME, "<updated>");
}

class SpreadsheetSafetyTest : public ToolTestFolder
{
protected:
    // A category "=Metals" with every type of TYPES, all with negative values.
    std::string BuildLibrary(const char* pszCheckIn = nullptr)
    {
        const std::string strBase = PathOf("formulas");
        CMatDatabase database(strBase.c_str(), "Material Category");
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pCategory = database.AddCategory(database.GetRoot(), "=Metals");
        for (const std::string& strType : TYPES)
            SetStoredValues(database, database.NewMaterial(pCategory, strType.c_str(), (strType + " d").c_str()),
                            NEGATIVE, pszCheckIn);
        EXPECT_TRUE(database.Save());
        return strBase;
    }

    std::string Export(const std::string& strLibrary, const std::string& strName,
                       const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {"export", strLibrary, "--format", "csv", "--output", PathOf(strName)};
        args.insert(args.end(), extra.begin(), extra.end());
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        return PathOf(strName);
    }
};
}  // namespace

TEST_F(SpreadsheetSafetyTest, TextsThatBeginFormulasAreGuardedAndReadBackAsThemselves)
{
    const std::string strLibrary = BuildLibrary("=cmd|' /C calc'!A0");
    const std::string strCsv = ReadText(Export(strLibrary, "first.csv"));
    for (const char* pszCell : {"\"'=1+2\",\"'=1+2 d\"", "\"'+A\",\"'+A d\"", "\"'-40 C\",\"'-40 C d\"",
                                "\"'@SUM(1)\"", "\"'\tTab\"", "\"'\rCR\"", "\"''=guarded\"", "\"'''+x\"",
                                ",'plain,'plain d,", ",Plain,Plain d,", "\"'=HYPERLINK(\"\"x\"\")\"",
                                ",\"'=cmd|' /C calc'!A0\"\r\n"})
        EXPECT_NE(strCsv.find(pszCell), std::string::npos) << pszCell << " not in\n" << strCsv;
    // Numbers are never changed; the path begins with "~" and needs nothing.
    EXPECT_NE(strCsv.find(",-5.0,-1.5e-05,0.3,"), std::string::npos) << strCsv;
    EXPECT_NE(strCsv.find("\r\n~\\Material Category\\=Metals\\,"), std::string::npos) << strCsv;

    const std::string strCopy = PathOf("copy");
    ASSERT_EQ(Run({"new", strCopy}).nExit, 0);
    const CToolRun import = Run({"import", strCopy, PathOf("first.csv")});
    ASSERT_EQ(import.nExit, 0) << import.strErr;
    const nlohmann::json copy = nlohmann::json::parse(Run({"export", strCopy}).strOut);
    const nlohmann::json& category = copy["root"]["children"][0];
    EXPECT_EQ(category["name"], "=Metals");
    std::vector<std::string> types;
    for (const nlohmann::json& material : category["materials"])
    {
        types.push_back(material["type"]);
        EXPECT_EQ(material["description"], types.back() + " d");
    }
    std::vector<std::string> expected = TYPES;
    std::sort(expected.begin(), expected.end());
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, expected);
    // The import checks in no name; without names the two exports agree
    // byte for byte.
    const std::string strPlain = BuildLibrary();
    const std::string strBefore = WithoutTimes(ReadText(Export(strPlain, "plain.csv")));
    EXPECT_EQ(WithoutTimes(ReadText(Export(strCopy, "again.csv"))), strBefore);
}

TEST_F(SpreadsheetSafetyTest, NoFormulaGuardWritesTheCellsAsTheyAre)
{
    const std::string strLibrary = BuildLibrary();
    const std::string strCsv = ReadText(Export(strLibrary, "raw.csv", {"--no-formula-guard"}));
    EXPECT_NE(strCsv.find(",=1+2,=1+2 d,"), std::string::npos) << strCsv;
    EXPECT_NE(strCsv.find(",'=guarded,'=guarded d,"), std::string::npos) << strCsv;
    EXPECT_NE(strCsv.find("\"=HYPERLINK(\"\"x\"\")\""), std::string::npos) << strCsv;
    const CToolRun json = Run({"export", strLibrary, "--no-formula-guard"});
    EXPECT_EQ(json.nExit, 2);
    EXPECT_NE(json.strErr.find("--no-formula-guard applies to csv only"), std::string::npos) << json.strErr;
}

TEST_F(SpreadsheetSafetyTest, LibreOfficeFindsNoFormulaInTheGuardedExport)
{
    REQUIRE_OFFICE_SUITE();
    const std::string strLibrary = BuildLibrary("=1+2");
    std::string strError;
    const auto sheetOf = [&](const std::string& strFile) {
        const std::filesystem::path ods = OfficeSuite::Convert(strFile, "ods", m_folder, strError);
        EXPECT_FALSE(ods.empty()) << strError;
        return ReadZipEntry(ods, "content.xml").value_or("");
    };
    const std::string strGuarded = sheetOf(Export(strLibrary, "guarded.csv"));
    ASSERT_NE(strGuarded.find("<text:p>&apos;=HYPERLINK"), std::string::npos) << strGuarded;
    EXPECT_EQ(strGuarded.find("table:formula"), std::string::npos) << strGuarded;
    // The check itself: without the guard the same export holds formulas.
    const std::string strRaw = sheetOf(Export(strLibrary, "raw.csv", {"--no-formula-guard"}));
    EXPECT_NE(strRaw.find("table:formula=\"of:=1+2\""), std::string::npos) << strRaw;
}
