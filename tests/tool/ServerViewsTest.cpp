// The views of values on the PostgreSQL server that ./test.sh starts:
// material_values and latest_values, their comments, the migration that
// makes them, and the ready queries of the documentation, run as written.

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/MaterialFilter.h"

#include "StoredValues.h"
#include "TestServer.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Row = CTestDatabase::Row;

// Names for the failure messages, in the order of the value columns selected below: entry i must
// describe the same property as MATERIAL_PROPERTIES[i] and cell 6 + i of a row. Reordering one of
// the three alone makes the test compare or name the wrong property.
constexpr const char* VALUE_COLUMNS[] = {"elastic_modulus",  "thermal_expansion", "poisson_ratio",
                                         "tensile_yield",    "compressive_yield", "tensile_ultimate",
                                         "compressive_ultimate", "mass_density"};

// Wraps a literal as a cell, so that it compares directly with a cell of a row. Text("") is a
// value that is empty, which differs from the empty optional that stands for NULL. The pointer
// must not be null, as std::string is built from it.
std::optional<std::string> Text(const char* pszText)
{
    return std::string(pszText);
}

// The SQL of the documentation's ready queries: its ```sql blocks that read
// the views of values, in their order.
std::vector<std::string> ReadyQueries()
{
    // When the document cannot be opened the loop below reads nothing and the list stays empty;
    // the caller's check for three queries then fails.
    std::ifstream in(std::string(VORLIN_SOURCE_DIR) + "/docs/server.md");
    std::vector<std::string> queries;
    std::string strQuery;
    bool bInside = false;
    // A fence counts only when the whole line equals it: a trailing blank or an indented fence is
    // not recognised.
    for (std::string strLine; std::getline(in, strLine);)
    {
        if (!bInside && strLine == "```sql")
            bInside = true;
        else if (bInside && strLine == "```")
        {
            bInside = false;
            // "_values" occurs in both view names, so one search keeps the blocks on either view
            // and drops other SQL. The text is cleared in both cases, or a dropped block would run
            // into the next one.
            if (strQuery.find("_values") != std::string::npos)
                queries.push_back(strQuery);
            strQuery.clear();
        }
        else if (bInside)
            strQuery += strLine + '\n';
    }
    // A block is added at its closing fence, so one that is still open at the end of the document
    // is left out.
    return queries;
}

// Gives each test a temporary folder for its libraries and a database of its own to publish to.
// Version numbers therefore start at 1 in each test.
class ServerViewsTest : public ToolTestFolder
{
protected:
    void SetUp() override
    {
        // The check for a server stands first, before the folder is set up and a database is made
        // on it.
        REQUIRE_TEST_SERVER();
        ToolTestFolder::SetUp();
        m_pServer = std::make_unique<CTestDatabase>();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order. GoogleTest calls TearDown even when SetUp ended early;
        // reset on a pointer that was never filled does nothing.
        m_pServer.reset();
        ToolTestFolder::TearDown();
    }

    // The sample library, made as the build makes it.
    std::string SampleLibrary(const std::string& strName)
    {
        // EXPECT is used here because ASSERT needs a function that returns void. After a failed
        // command the path is still returned and the test goes on, with the failure recorded.
        const std::string strBase = PathOf(strName);
        EXPECT_EQ(Run({"new", strBase}).nExit, 0);
        const CToolRun run = Run({"import", strBase, std::string(VORLIN_SOURCE_DIR) + "/examples/sample-materials.csv"});
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        return strBase;
    }

    // Publishing again under the same name adds the next version instead of replacing the last
    // one; the later tests rely on this. A failed ASSERT leaves this helper alone, not the test
    // that called it.
    void Publish(const std::string& strLibrary, const std::string& strName) const
    {
        const CToolRun run = Run({"publish", strLibrary, "--to", m_pServer->Uri(), "--name", strName});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
    }

    std::unique_ptr<CTestDatabase> m_pServer;
};

// The path of a category as the view has it, from its path as the tool has it.
std::string ViewPath(std::string strPath)
{
    // Drops two characters in front and one at the end, three in all: "~\Material
    // Category\Metals\" becomes "Material Category\Metals", and the loop then turns the backslash
    // into a slash. The path must have both the prefix and the closing backslash.
    strPath = strPath.substr(2, strPath.size() - 3);  // "~\" and the last "\"
    for (char& c : strPath)
        if (c == '\\')
            c = '/';
    return strPath;
}
}  // namespace

// Each material of the sample shows with its path and its values, NULL
// for each one the sources do not give, and each column names its unit.
TEST_F(ServerViewsTest, TheLatestValuesOfTheSampleAreItsValuesWithNullForUnset)
{
    const std::string strSample = SampleLibrary("sample");
    Publish(strSample, "sample");

    // Keyed by path and type together, because one type may stand in several categories.
    std::map<std::pair<std::string, std::string>, Row> viewRows;
    // The order of the columns matters: cells 2 to 5 are read by number below, and the eight
    // values from cell 6 on must follow MATERIAL_PROPERTIES.
    for (const Row& row : m_pServer->Rows(
             "SELECT path, type, library, version::text, updated::text, check_in, elastic_modulus, "
             "thermal_expansion, poisson_ratio, tensile_yield, compressive_yield, tensile_ultimate, "
             "compressive_ultimate, mass_density FROM vorlin.latest_values"))
        viewRows[{*row[0], *row[1]}] = row;
    std::size_t nMaterials = 0;
    std::size_t nUnset = 0;
    // The expected values come from the library on disk that was just published, not from a list
    // in the test.
    CMatDatabase database(strSample.c_str());
    ASSERT_TRUE(database.Open(strSample.c_str(), CMatDatabase::OpenMode::ReadOnly));
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    for (CMaterial* pEntry : MaterialsInTreeOrder(database.GetRoot()))
    {
        ++nMaterials;
        const auto found = viewRows.find({ViewPath(pEntry->GetPath()), pEntry->GetType()});
        // Has to be an ASSERT, as the next line dereferences the iterator.
        ASSERT_NE(found, viewRows.end()) << pEntry->GetPath() << pEntry->GetType();
        const Row& row = found->second;
        EXPECT_EQ(row[2], Text("sample"));
        EXPECT_EQ(row[3], Text("1"));
        const CMatTime& time = pEntry->GetShared()->GetTime();
        char szUpdated[64];
        // The year counts from 1900 and the month from 0, so a year of 125 and a month of 0 print
        // as 2025-01. The zero padding matches how PostgreSQL writes a timestamp as text.
        std::snprintf(szUpdated, sizeof szUpdated, "%04d-%02d-%02d %02d:%02d:%02d", time.m_nYear + 1900,
                      time.m_nMonth + 1, time.m_nDayOfMonth, time.m_nHour, time.m_nMinute, time.m_nSecond);
        EXPECT_EQ(row[4], Text(szUpdated));
        // Nobody checked these materials in: the view gives an empty text here, not NULL.
        EXPECT_EQ(row[5], Text(""));
        // The values have to be loaded before GetValue reads them; FreeData releases them again at
        // the end of the pass.
        ASSERT_TRUE(pEntry->LoadData(file));
        for (std::size_t i = 0; i < MATERIAL_PROPERTIES.size(); ++i)
        {
            const double dStored = pEntry->GetValue(MATERIAL_PROPERTIES[i].nRow);
            const std::optional<std::string>& shown = row[6 + i];
            // A stored 0.0 means that the value is not set, and the view must show it as NULL
            // rather than as the number 0.
            if (dStored == 0.0)
            {
                ++nUnset;
                EXPECT_FALSE(shown) << pEntry->GetType() << " " << VALUE_COLUMNS[i];
            }
            else
            {
                ASSERT_TRUE(shown) << pEntry->GetType() << " " << VALUE_COLUMNS[i];
                // Compared exactly: the text the server sends must parse back to the very same
                // double.
                EXPECT_EQ(std::stod(*shown), dStored) << pEntry->GetType() << " " << VALUE_COLUMNS[i];
            }
        }
        pEntry->FreeData();
    }
    EXPECT_EQ(nMaterials, 13u);
    // The loop proves that each material has a row; equal counts prove that the view has no other
    // rows.
    EXPECT_EQ(viewRows.size(), nMaterials);
    // Makes sure the NULL branch above was really taken by the sample.
    EXPECT_GT(nUnset, 0u);
    // One path is spelled out in full, independent of ViewPath, so a mistake in that helper cannot
    // hide one in the view.
    EXPECT_EQ(viewRows.count({"Material Category/Metals/Steels", "S355"}), 1u);

    // Both views, every column with its comment; the values name their units.
    for (const char* pszView : {"material_values", "latest_values"})
    {
        // Positive attnum values are the view's own columns; system columns have negative ones.
        // col_description gives NULL for a column without a comment, which the loop below refuses.
        const std::vector<Row> comments = m_pServer->Rows(
            std::string("SELECT a.attname, col_description(a.attrelid, a.attnum) FROM pg_attribute AS a "
                        "WHERE a.attrelid = 'vorlin.") +
            pszView + "'::regclass AND a.attnum > 0 ORDER BY a.attnum");
        ASSERT_EQ(comments.size(), 15u) << pszView;
        std::map<std::string, std::string> byColumn;
        for (const Row& comment : comments)
        {
            ASSERT_TRUE(comment[1]) << pszView << "." << *comment[0] << " has no comment";
            byColumn[*comment[0]] = *comment[1];
        }
        // The blank before a unit keeps "Pa" from matching inside a longer word. A column missing
        // from the map yields an empty text, so the search fails and the message names the column.
        for (const auto& [pszColumn, pszUnit] :
             {std::pair{"elastic_modulus", " Pa"}, {"thermal_expansion", " 1/K"}, {"tensile_yield", " Pa"},
              {"compressive_yield", " Pa"}, {"tensile_ultimate", " Pa"}, {"compressive_ultimate", " Pa"},
              {"mass_density", " kg/m^3"}, {"poisson_ratio", "no unit"}})
            EXPECT_NE(byColumn[pszColumn].find(pszUnit), std::string::npos) << pszView << "." << pszColumn;
        EXPECT_FALSE(m_pServer->Rows(std::string("SELECT obj_description('vorlin.") + pszView +
                                     "'::regclass, 'pg_class')")[0][0]->empty());
    }
}

// A name that is not UTF-8 shows with its invalid bytes replaced, whatever
// the publishing client's encoding; the table keeps the bytes. latest_values holds the latest version alone,
// material_values every version.
TEST_F(ServerViewsTest, NamesShowAsTextAndEveryVersionIsThere)
{
    const std::string strBase = PathOf("odd");
    {
        // The inner block ends the database object's life before the tool opens the same files to
        // publish them.
        CMatDatabase database(strBase.c_str(), "Material Category");
        ASSERT_TRUE(database.CreateFiles(strBase.c_str()));
        // Byte E8 would begin a three-byte UTF-8 sequence, but "r" follows it, so it is invalid by
        // itself.
        CMatCategory* pOdd = database.AddCategory(database.GetRoot(), "Polym\xE8res");
        CMatCategory* pDeep = database.AddCategory(pOdd, "Tiefer");
        // FC never occurs in UTF-8. The description mixes valid two-byte letters, which must
        // survive, with E2 82, a three-byte sequence that lacks its last byte.
        database.NewMaterial(pDeep, "Messing \xFC", "d\xC3\xA9j\xC3\xA0 \xE2\x82");
        // The backslash belongs to the name and must not be taken for a path separator or an
        // escape.
        database.NewMaterial(pOdd, "Back\\slash", "");
        ASSERT_TRUE(database.Save());
    }
    Publish(strBase, "odd");
    // The texts are stored as UTF-8 whatever encoding the client asks for.
    setenv("PGCLIENTENCODING", "LATIN1", 1);
    Publish(strBase, "odd");
    // The variable holds for the whole process, so it is removed before later tests can inherit
    // it.
    unsetenv("PGCLIENTENCODING");
    // Each invalid byte turns into one U+FFFD, the bytes EF BF BD, so the cut sequence E2 82 gives
    // two of them. Version 2, published under LATIN1, must equal version 1 in all but its number.
    EXPECT_EQ(m_pServer->Rows("SELECT version, path, type, description FROM vorlin.material_values "
                              "ORDER BY version, type"),
              (std::vector<Row>{
                  {Text("1"), Text("Material Category/Polym\xEF\xBF\xBDres"), Text("Back\\slash"), Text("")},
                  {Text("1"), Text("Material Category/Polym\xEF\xBF\xBDres/Tiefer"), Text("Messing \xEF\xBF\xBD"),
                   Text("d\xC3\xA9j\xC3\xA0 \xEF\xBF\xBD\xEF\xBF\xBD")},
                  {Text("2"), Text("Material Category/Polym\xEF\xBF\xBDres"), Text("Back\\slash"), Text("")},
                  {Text("2"), Text("Material Category/Polym\xEF\xBF\xBDres/Tiefer"), Text("Messing \xEF\xBF\xBD"),
                   Text("d\xC3\xA9j\xC3\xA0 \xEF\xBF\xBD\xEF\xBF\xBD")},
              }));
    // If the view still held the first version, this would read "1,2".
    EXPECT_EQ(m_pServer->Query("SELECT string_agg(DISTINCT version::text, ',') FROM vorlin.latest_values"), "2");
    // The table keeps the original byte: e8 stands between 6d ("m") and 72 ("r").
    EXPECT_EQ(m_pServer->Query("SELECT encode(name, 'hex') FROM vorlin.categories WHERE version = 1 AND id = 1"),
              "506f6c796de8726573");
}

// The documentation's three ready queries, on the sample published as
// "steel" and a second version that changes a value and a description,
// adds a material and removes one.
TEST_F(ServerViewsTest, TheReadyQueriesOfTheDocumentationAnswer)
{
    const std::vector<std::string> queries = ReadyQueries();
    // The queries are used by position below, so a missing one must stop the test here.
    ASSERT_EQ(queries.size(), 3u);
    const std::string strSample = SampleLibrary("sample");
    Publish(strSample, "steel");
    {
        CMatDatabase database(strSample.c_str());
        ASSERT_TRUE(database.Open(strSample.c_str()));
        // The lookup returns a pointer to const, while the edits below need to change the
        // category. The database object itself is not const.
        CMatCategory* pSteels = const_cast<CMatCategory*>(FindCategoryPath(database.GetRoot(), "Material Category/Metals/Steels"));
        CMatCategory* pPolymers = const_cast<CMatCategory*>(FindCategoryPath(database.GetRoot(), "Material Category/Polymers"));
        ASSERT_NE(pSteels, nullptr);
        ASSERT_NE(pPolymers, nullptr);
        CMaterial* pS355 = database.FindMaterial(pSteels, "S355");
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        // Loading first means that changing the modulus leaves the material's other values as they
        // were stored. The file is closed before the record is written back.
        ASSERT_TRUE(pS355->LoadData(file));
        file.Close();
        pS355->SetValue(ROW_ELASTIC_MODULUS, 205.0e9);
        ASSERT_TRUE(database.WriteMaterialData(pS355));
        database.FindMaterial(pSteels, "AISI 304")->SetDescription("stainless");
        database.NewMaterial(pSteels, "S235", "");
        ASSERT_EQ(database.DeleteMaterial(database.FindMaterial(pPolymers, "PEEK")), 1);
        ASSERT_TRUE(database.Save());
    }
    Publish(strSample, "steel");

    // A library's materials by path.
    const std::vector<Row> byPath = m_pServer->Rows(queries[0]);
    // Still 13: the sample's 13, plus S235, minus PEEK.
    ASSERT_EQ(byPath.size(), 13u);
    EXPECT_EQ(byPath.front()[0], Text("Material Category/Cast Iron"));
    EXPECT_EQ(byPath[7][0], Text("Material Category/Metals/Steels"));
    EXPECT_EQ(byPath[7][1], Text("AISI 304"));
    EXPECT_EQ(byPath[7][2], Text("stainless"));
    EXPECT_EQ(byPath[8][1], Text("S235"));
    // S235 was created without values, so its modulus is NULL. Rows 7 to 9 also show that types
    // are sorted within a path.
    EXPECT_FALSE(byPath[8][3]);
    EXPECT_EQ(byPath[9][1], Text("S355"));
    EXPECT_EQ(byPath[9][3], Text("205000000000"));
    // The lightest material with E above 100 GPa.
    EXPECT_EQ(m_pServer->Rows(queries[1]), (std::vector<Row>{{Text("Material Category/Composites"),
                                                               Text("CFRP 8552/AS4 UD"), Text("141000000000"),
                                                               Text("1580")}}));
    // What version 2 changed against version 1.
    EXPECT_EQ(m_pServer->Rows(queries[2]),
              (std::vector<Row>{{Text("Material Category/Metals/Steels"), Text("AISI 304"), Text("changed")},
                                {Text("Material Category/Metals/Steels"), Text("S235"), Text("added")},
                                {Text("Material Category/Metals/Steels"), Text("S355"), Text("changed")},
                                {Text("Material Category/Polymers"), Text("PEEK"), Text("removed")}}));
}
