// vorlin-tool publish, pull and versions against the real PostgreSQL server
// that ./test.sh starts, each test on a database of its own.

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/WriterLock.h"
#include "server/LibraryPuller.h"
#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerSql.h"

#include "database/testing/CrashSimulator.h"
#include "database/testing/FaultyFileSystem.h"
#include "tests/engine/CrashStates.h"

#include "StoredValues.h"
#include "TestServer.h"
#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Checks that a material library published to a PostgreSQL server comes back equal when pulled,
// and that a failed, cut-off or refused command leaves no partial version or library. Most tests
// build a small or bulk library on disk, run the tool on it through the fixture, then compare JSON
// exports and raw record blocks, or query the stored tables directly. Other tests turn the schema
// back to an earlier version, or damage stored rows, before running the tool again. Those that
// simulate local write failures or a lost connection drive the puller inside this process, where
// its file system and callbacks can be replaced. Steps within a test depend on order, since
// version numbers count the publishes made so far.
extern char** environ;

namespace
{
using Json = nlohmann::ordered_json;
using Blocks = std::map<std::string, std::vector<unsigned char>>;

const Values STEEL = {{{ROW_ELASTIC_MODULUS, 200.0e9},
                       {ROW_THERMAL_EXPANSION, 1.2e-5},
                       {ROW_POISSON_RATIO, 0.1 + 0.2},
                       {ROW_TENSILE_YIELD, 250.0e6},
                       {ROW_COMPRESSIVE_YIELD, 251.0e6},
                       {ROW_TENSILE_ULTIMATE, 400.0e6},
                       {ROW_COMPRESSIVE_ULTIMATE, 401.0e6},
                       {ROW_MASS_DENSITY, 7850.0}}};

// Gives the same rows as STEEL, but each value is the base plus its row number, so values that
// changed places would show. With a base of 1.0e8, a row numbered 3 gets 100000003.
Values ValuesOf(double dBase)
{
    Values values = STEEL;
    for (auto& [nRow, dValue] : values)
        dValue = dBase + nRow;
    return values;
}

// A variable of the environment for one test, put back afterwards.
class CScopedEnv
{
public:
    // A null value removes the variable for the life of the object. The old value is copied before
    // the change, because the pointer from getenv may not outlive a call of setenv.
    CScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName)
    {
        const char* pszOld = std::getenv(pszName);
        m_bHad = pszOld != nullptr;
        m_strOld = pszOld ? pszOld : "";
        if (pszValue)
            ::setenv(pszName, pszValue, 1);
        else
            ::unsetenv(pszName);
    }
    ~CScopedEnv()
    {
        // A variable that was set but empty is put back as empty, and one that was not set is
        // removed again; m_strOld alone could not tell the two apart.
        if (m_bHad)
            ::setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::string m_strOld;
    bool m_bHad = false;
};

class ServerCommandsTest : public ToolTestFolder
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_SERVER();
        ToolTestFolder::SetUp();
        m_pDatabase = std::make_unique<CTestDatabase>();
    }

    void TearDown() override
    {
        m_pDatabase.reset();
        ToolTestFolder::TearDown();
    }

    std::string Uri() const { return m_pDatabase->Uri(); }

    // Nested categories, a type shared by two categories, names that are
    // not UTF-8, a full-length description, check-in names, a material
    // without a record, and a unit system other than the storage one.
    std::string BuildLibrary(const std::string& strName, double dSteelModulus)
    {
        const std::string strBase = PathOf(strName);
        CMatDatabase database(strBase.c_str(), "Material Category");
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pRoot = database.GetRoot();
        CMatCategory* pMetals = database.AddCategory(pRoot, "Metals");
        database.AddCategory(pRoot, "Polym\xE8res");
        CMatCategory* pAlloys = database.AddCategory(pMetals, "Alloys");
        database.AddCategory(pMetals, "Cast");
        CMaterial* pSteel = database.NewMaterial(pMetals, "Steel", std::string(80, 'd').c_str());
        database.NewMaterial(pAlloys, "Steel", "the same steel");
        CMaterial* pBrass = database.NewMaterial(pAlloys, "Messing \xFC", "brass");
        database.NewMaterial(pRoot, "Unset", "never given values");
        Values steel = STEEL;
        steel[0].second = dSteelModulus;
        SetStoredValues(database, pSteel, steel, "alice");
        SetStoredValues(database, pBrass, ValuesOf(1.0e8));
        SetStrayBytes(database, pBrass);
        database.SetUnitSystem(3);
        EXPECT_TRUE(database.Save());
        return strBase;
    }

    // Bytes no value uses: inside a row (with zeros before and after it)
    // and the block's last one.
    static void SetStrayBytes(CMatDatabase& database, CMaterial* pEntry)
    {
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pEntry->LoadData(file));
        file.Close();
        pEntry->m_pData[5 * DATA_ROW_SIZE + 40] = 0x5A;
        pEntry->m_pData[DATA_BLOCK_SIZE - 1] = 0x7F;
        ASSERT_TRUE(database.WriteMaterialData(pEntry, nullptr));
    }

    // One category of nRecords types, each with a record of its own.
    std::string BuildBulkLibrary(const std::string& strName, int nRecords)
    {
        const std::string strBase = PathOf(strName);
        CMatDatabase database(strBase.c_str(), "Material Category");
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CBinaryFile dataFile(database.GetDataFile(), CBinaryFile::Mode::Update);
        for (int i = 0; i < nRecords; ++i)
        {
            auto* pEntry = new CMaterial(("type-" + std::to_string(i)).c_str(), "bulk");
            EXPECT_NE(database.AddMaterial(database.GetRoot(), pEntry, dataFile), nullptr);
        }
        EXPECT_TRUE(dataFile.Close());
        EXPECT_TRUE(database.Save());
        return strBase;
    }

    // The JSON text stands for the library's content when two are compared. Tests that also care
    // about bytes no value uses compare BlocksOf as well.
    std::string Export(const std::string& strBase) const
    {
        const CToolRun run = Run({"export", strBase, "--format", "json"});
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        return run.strOut;
    }

    // Each shared record's block, by type name.
    static Blocks BlocksOf(const std::string& strBase)
    {
        CMatDatabase database(strBase.c_str());
        EXPECT_TRUE(database.Open(strBase.c_str(), CMatDatabase::OpenMode::ReadOnly));
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        Blocks blocks;
        for (CMatData* pRecord = database.GetDataList()->GetHead(); pRecord; pRecord = pRecord->m_pNext)
        {
            CMaterial* pEntry = pRecord->GetFirst();
            EXPECT_TRUE(pEntry->LoadData(file));
            blocks[pRecord->GetType()].assign(pEntry->HasData(), pEntry->HasData() + DATA_BLOCK_SIZE);
            pEntry->FreeData();
        }
        return blocks;
    }

    // Each record's block of one published version as the view
    // record_blocks gives it, by type name; an empty block for null.
    Blocks BlocksOnServer(int nVersion) const
    {
        // Types and blocks are sent as hex, so neither can contain the comma and colon that
        // separate them, and type names that are not UTF-8 pass unharmed. The query does not
        // filter by library, so a test that uses it must publish under one name only. No order is
        // needed, as the map sorts by type.
        const std::string strRows = m_pDatabase->Query(
            "SELECT string_agg(encode(r.type, 'hex') || ':' || coalesce(encode(b.block, 'hex'), ''), ',') "
            "FROM vorlin.record_blocks b JOIN vorlin.records r USING (library_id, version, id) "
            "WHERE b.version = " + std::to_string(nVersion));
        Blocks blocks;
        std::size_t nAt = 0;
        while (nAt < strRows.size())
        {
            // Without a further comma the entry runs to the end of the text. For "61:00ff,62:" the
            // first entry ends at 7 and gives "a" the bytes 0 and 255; the second ends at 11 and
            // gives "b" an empty block, after which nAt is 12 and the loop stops.
            const std::size_t nEnd = std::min(strRows.find(',', nAt), strRows.size());
            const std::size_t nColon = strRows.find(':', nAt);
            const std::vector<unsigned char> type = FromHex(strRows.substr(nAt, nColon - nAt));
            blocks[std::string(type.begin(), type.end())] = FromHex(strRows.substr(nColon + 1, nEnd - nColon - 1));
            nAt = nEnd + 1;
        }
        return blocks;
    }

    // Takes two digits at a time, so "7f" gives one byte of 127 and an empty text gives no bytes.
    // Comparing i + 1 with the size keeps the test from wrapping around on an empty text.
    static std::vector<unsigned char> FromHex(const std::string& strHex)
    {
        std::vector<unsigned char> bytes;
        for (std::size_t i = 0; i + 1 < strHex.size(); i += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoi(strHex.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    // Returns the run without judging it, because some tests expect the publish to fail. The
    // default name matches that of Versions, so repeated calls add versions to one library.
    CToolRun Publish(const std::string& strBase, const std::string& strName = "team") const
    {
        return Run({"publish", strBase, "--to", Uri(), "--name", strName});
    }

    // Meant for a library that exists on the server: a run that fails counts as a test failure
    // here. Tests of the refusals call Run directly.
    Json Versions(const std::string& strName = "team") const
    {
        const CToolRun run = Run({"versions", Uri(), strName, "--json"});
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        return Json::parse(run.strOut);
    }

    // The two files with the tool's captured output are left out, so that two listings compare
    // equal when the runs between them left nothing else behind.
    std::set<std::string> FilesInFolder() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        names.erase("stdout.txt");
        names.erase("stderr.txt");
        return names;
    }

    // What version 5 held: views of values that read the tables alone.
    void TurnBackToVersion5() const
    {
        TurnBackToVersion4();
        m_pDatabase->Exec(ServerSql::MIGRATE_TO_5);
    }

    // What version 4 held: no views of values.
    void TurnBackToVersion4() const
    {
        m_pDatabase->Exec(R"SQL(
            DROP VIEW vorlin.latest_values;
            DROP VIEW vorlin.material_values;
            DROP TABLE vorlin.value_runs;
            DROP TYPE vorlin.material_value;
            DROP FUNCTION vorlin.utf8_text(bytea);
            DROP FUNCTION vorlin.repaired_utf8(bytea);
            UPDATE vorlin.schema_version SET version = 4)SQL");
    }

    // What version 3 held: the materials table, a row per material.
    void TurnBackToVersion3() const
    {
        TurnBackToVersion4();
        m_pDatabase->Exec(R"SQL(
            DROP VIEW vorlin.materials;
            ALTER TABLE vorlin.material_rows RENAME TO materials;
            ALTER INDEX vorlin.material_rows_pkey RENAME TO materials_pkey;
            INSERT INTO vorlin.materials
            SELECT r.library_id, r.version, r.category_id, r.first_position + (u.n - 1)::integer, u.type,
                u.description, u.record_id
            FROM vorlin.material_runs AS r,
                unnest(r.types, r.descriptions, r.record_ids) WITH ORDINALITY AS u (type, description, record_id, n);
            DROP TABLE vorlin.material_runs;
            UPDATE vorlin.schema_version SET version = 3)SQL");
    }

    // Held by pointer so that SetUp can make it after the check for a server, and TearDown can
    // drop it at a chosen moment.
    std::unique_ptr<CTestDatabase> m_pDatabase;
};

// Publishes two libraries under one name, then pulls the latest by default and the first by its
// number. Only the modulus of Steel differs, 200.0e9 against 210.0e9, so a pull that mixed up the
// versions would fail the comparisons.
TEST_F(ServerCommandsTest, PulledVersionsEqualWhatWasPublished)
{
    const std::string strFirst = BuildLibrary("first", 200.0e9);
    const std::string strSecond = BuildLibrary("second", 210.0e9);
    CToolRun run = Publish(strFirst);
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_NE(run.strOut.find("as version 1 of \"team\""), std::string::npos) << run.strOut;
    ASSERT_EQ(Publish(strSecond).nExit, 0);

    const std::string strLatest = PathOf("latest");
    run = Run({"pull", Uri(), "team", strLatest});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_NE(run.strOut.find("pulled version 2"), std::string::npos) << run.strOut;
    EXPECT_EQ(Export(strLatest), Export(strSecond));
    EXPECT_EQ(BlocksOf(strLatest), BlocksOf(strSecond));

    const std::string strOld = PathOf("old");
    // The older version is pulled after the newer one was stored, which shows that a publish
    // leaves earlier versions as they were.
    ASSERT_EQ(Run({"pull", Uri(), "team", strOld, "--version", "1"}).nExit, 0);
    EXPECT_EQ(Export(strOld), Export(strFirst));
    EXPECT_EQ(BlocksOf(strOld), BlocksOf(strFirst));
    // The pull is a sound library with nothing unused, as a Save As writes.
    run = Run({"check", strOld});
    EXPECT_EQ(run.nExit, 0) << run.strOut;
    EXPECT_NE(run.strOut.find("unused records: 0"), std::string::npos) << run.strOut;
}

// A block travels as its rows, each without its trailing zeros and null
// when it is all zeros; the pull fills the zeros in again.
TEST_F(ServerCommandsTest, ABlockIsStoredByItsRowsWithoutTheirTrailingZeros)
{
    // The expected text in the query below reads as id, number of rows, then row=length for each
    // row that is not null. concat_ws leaves out null arguments, so record 0, with no such row, is
    // just "0:29". Row 5 of record 2 has length 41 because its stray byte is at offset 40, and row
    // 28 has 336 because its last byte is set.
    const std::string strBase = BuildLibrary("lib", 200.0e9);
    ASSERT_EQ(Publish(strBase).nExit, 0);
    // Record 0 is all zeros; record 1 holds the eight values of 8 bytes
    // each; record 2 also a byte inside row 5 and the block's last byte.
    EXPECT_EQ(m_pDatabase->Query("SELECT string_agg(concat_ws(':', id, array_length(block_rows, 1), "
                                 "(SELECT string_agg(i - 1 || '=' || length(r), ' ' ORDER BY i) "
                                 "FROM unnest(block_rows) WITH ORDINALITY AS u(r, i) WHERE r IS NOT NULL)), "
                                 "', ' ORDER BY id) FROM vorlin.records WHERE block IS NULL"),
              "0:29, 1:29:0=8 3=8 9=8 15=8 16=8 17=8 18=8 26=8, "
              "2:29:0=8 3=8 5=41 9=8 15=8 16=8 17=8 18=8 26=8 28=336");
    // The lengths show only how the blocks are stored; pulling them and comparing bytes shows that
    // the removed zeros come back in the right places.
    const std::string strPulled = PathOf("pulled");
    const CToolRun run = Run({"pull", Uri(), "team", strPulled});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(BlocksOf(strPulled), BlocksOf(strBase));
}

// Whoever reads the server with SQL finds each record's whole block in the
// view record_blocks, assembled from its rows; a server at schema version
// 2, which has no such view, gets it from the next publish.
TEST_F(ServerCommandsTest, TheViewOfBlocksGivesEachRecordItsWholeBlock)
{
    const std::string strFirst = BuildLibrary("first", 200.0e9);
    const std::string strSecond = BuildLibrary("second", 210.0e9);
    ASSERT_EQ(Publish(strFirst).nExit, 0);
    EXPECT_EQ(BlocksOnServer(1), BlocksOf(strFirst));

    TurnBackToVersion3();
    m_pDatabase->Exec("DROP VIEW vorlin.record_blocks; UPDATE vorlin.schema_version SET version = 2");
    ASSERT_EQ(Publish(strSecond).nExit, 0);
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "6");
    EXPECT_EQ(BlocksOnServer(1), BlocksOf(strFirst));
    EXPECT_EQ(BlocksOnServer(2), BlocksOf(strSecond));
}

// A server of schema version 3 stored a row per material: a pull reads it
// as it is, and the next publish migrates it, after which both versions
// pull and the view materials shows each as its rows did.
TEST_F(ServerCommandsTest, AVersion3ServerPullsAndIsMigratedByTheNextPublish)
{
    const std::string strFirst = BuildLibrary("first", 200.0e9);
    const std::string strSecond = BuildLibrary("second", 210.0e9);
    ASSERT_EQ(Publish(strFirst).nExit, 0);
    const std::string strRowsSql = "SELECT string_agg(concat_ws(':', category_id, position, encode(type, 'hex'), "
                                   "encode(description, 'hex'), record_id), ' ' ORDER BY category_id, position) "
                                   "FROM vorlin.materials WHERE version = ";
    const std::string strFirstRows = m_pDatabase->Query(strRowsSql + "1");
    TurnBackToVersion3();
    ASSERT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.materials"), "4");
    EXPECT_EQ(m_pDatabase->Query(strRowsSql + "1"), strFirstRows);

    CToolRun run = Run({"pull", Uri(), "team", PathOf("from-3")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Export(PathOf("from-3")), Export(strFirst));
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "3");
    // A role granted what pulling and publishing a version-3 server takes.
    m_pDatabase->Exec("GRANT USAGE ON SCHEMA vorlin TO vorlin_password; "
                      "GRANT SELECT ON ALL TABLES IN SCHEMA vorlin TO vorlin_password; "
                      "GRANT USAGE ON ALL SEQUENCES IN SCHEMA vorlin TO vorlin_password; "
                      "GRANT INSERT, UPDATE ON vorlin.libraries, vorlin.versions, vorlin.categories, "
                      "vorlin.materials, vorlin.records TO vorlin_password");

    run = Publish(strSecond);
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "6");
    EXPECT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.material_rows"), "4");
    EXPECT_EQ(m_pDatabase->Query(strRowsSql + "1"), strFirstRows);
    EXPECT_EQ(m_pDatabase->Query(strRowsSql + "2"), strFirstRows);
    for (const auto& [strVersion, strPublished] : {std::pair{"1", strFirst}, std::pair{"2", strSecond}})
    {
        const std::string strPulled = PathOf("v" + std::string(strVersion));
        run = Run({"pull", Uri(), "team", strPulled, "--version", strVersion});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        EXPECT_EQ(Export(strPulled), Export(strPublished)) << "version " << strVersion;
    }
    // The role keeps its rights on the tables and views of version 4.
    const CScopedEnv password("PGPASSWORD", TestServer::Password().c_str());
    const std::string strOtherUri = m_pDatabase->Uri("vorlin_password");
    run = Run({"publish", strFirst, "--to", strOtherUri, "--name", "team"});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    run = Run({"pull", strOtherUri, "team", PathOf("by-other")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Export(PathOf("by-other")), Export(strFirst));
    EXPECT_EQ(m_pDatabase->Query("SET ROLE vorlin_password; SELECT (SELECT count(*) FROM vorlin.materials) || ' ' || "
                                 "(SELECT count(*) FROM vorlin.record_blocks)"),
              "12 9");
}

// A server of schema version 4 has no views of values: the next publish
// makes them, and a role that was granted the view materials alone reads
// them too, through the rights of their owner.
TEST_F(ServerCommandsTest, AVersion4ServerGetsTheViewsOfValuesFromTheNextPublish)
{
    ASSERT_EQ(Publish(BuildLibrary("first", 200.0e9)).nExit, 0);
    TurnBackToVersion4();
    m_pDatabase->Exec("GRANT USAGE ON SCHEMA vorlin TO vorlin_password; "
                      "GRANT SELECT ON vorlin.materials TO vorlin_password");
    const CToolRun run = Publish(BuildLibrary("second", 210.0e9));
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "6");
    EXPECT_EQ(m_pDatabase->Query("SELECT has_table_privilege('vorlin_password', 'vorlin.material_values', 'SELECT') "
                                 "AND has_table_privilege('vorlin_password', 'vorlin.latest_values', 'SELECT') "
                                 "AND NOT has_table_privilege('vorlin_password', 'vorlin.records', 'SELECT')"),
              "t");
    EXPECT_EQ(m_pDatabase->Query("SET ROLE vorlin_password; SELECT (SELECT count(*) FROM vorlin.material_values) || "
                                 "' ' || (SELECT count(*) FROM vorlin.latest_values WHERE version = 2) || ' ' || "
                                 "(SELECT elastic_modulus FROM vorlin.latest_values WHERE type = 'Steel' LIMIT 1)"),
              "8 4 210000000000");
}

// A server of schema version 5 put the views of values together from the
// tables at every read: the next publish stores what they showed of the
// versions before, which show as they did, and a role that published
// before may still publish.
TEST_F(ServerCommandsTest, AVersion5ServerKeepsWhatItsViewsShowedThroughTheNextPublish)
{
    ASSERT_EQ(Publish(BuildLibrary("first", 200.0e9)).nExit, 0);
    TurnBackToVersion5();
    const char* pszAll = "SELECT * FROM vorlin.material_values ORDER BY version, path, type";
    const std::vector<CTestDatabase::Row> shown = m_pDatabase->Rows(pszAll);
    ASSERT_EQ(shown.size(), 4u);
    m_pDatabase->Exec("GRANT USAGE ON SCHEMA vorlin TO vorlin_password; "
                      "GRANT SELECT, INSERT ON vorlin.material_runs TO vorlin_password");
    const CToolRun run = Publish(BuildLibrary("second", 210.0e9));
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "6");
    std::vector<CTestDatabase::Row> now = m_pDatabase->Rows(pszAll);
    ASSERT_EQ(now.size(), 8u);
    now.resize(4);
    EXPECT_EQ(now, shown);
    EXPECT_EQ(m_pDatabase->Query("SELECT has_table_privilege('vorlin_password', 'vorlin.value_runs', 'SELECT, INSERT')"),
              "t");
    EXPECT_EQ(m_pDatabase->Query("SELECT col_description('vorlin.latest_values'::regclass, 8)"),
              "modulus of elasticity in Pa");
}

// A category's materials are stored as runs of at most 1024, each of one
// category; a pull puts them back in their order.
TEST_F(ServerCommandsTest, MaterialsAreStoredAsRunsOfOneCategory)
{
    // 2100 is chosen to need more than two runs: 1024 + 1024 + 52. The expected text gives
    // category, first position and length of each, so full runs and a shorter last one are both
    // covered.
    const std::string strBulk = BuildBulkLibrary("bulk", 2100);
    ASSERT_EQ(Publish(strBulk).nExit, 0);
    EXPECT_EQ(m_pDatabase->Query("SELECT string_agg(concat_ws(':', category_id, first_position, cardinality(types)), "
                                 "' ' ORDER BY category_id, first_position) FROM vorlin.material_runs"),
              "0:0:1024 0:1024:1024 0:2048:52");
    const CToolRun run = Run({"pull", Uri(), "team", PathOf("pulled")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Export(PathOf("pulled")), Export(strBulk));
}

// Runs that do not add up to the version's materials are refused.
TEST_F(ServerCommandsTest, MaterialRunsThatAreNotWholeAreRefused)
{
    ASSERT_EQ(Publish(BuildBulkLibrary("bulk", 2100)).nExit, 0);
    m_pDatabase->Exec("CREATE TABLE kept AS SELECT * FROM vorlin.material_runs");
    // The cases are a missing run in the middle, a run moved by one so that it leaves a gap at
    // 1024, a null type, a record id beyond the 2100 records, and a last run emptied of its
    // materials. Array subscripts in PostgreSQL start at 1, so types[3] is the third material.
    for (const char* pszDamage :
         {"DELETE FROM vorlin.material_runs WHERE first_position = 1024",
          "UPDATE vorlin.material_runs SET first_position = 1025 WHERE first_position = 1024",
          "UPDATE vorlin.material_runs SET types[3] = NULL WHERE first_position = 0",
          "UPDATE vorlin.material_runs SET record_ids[5] = 5000 WHERE first_position = 0",
          "UPDATE vorlin.material_runs SET types = '{}', descriptions = '{}', record_ids = '{}' "
          "WHERE first_position = 2048"})
    {
        // The intact rows are put back before each case, so that a refusal is due to that one
        // damage and not to an earlier one.
        m_pDatabase->Exec("DELETE FROM vorlin.material_runs; INSERT INTO vorlin.material_runs SELECT * FROM kept");
        m_pDatabase->Exec(pszDamage);
        const CToolRun run = Run({"pull", Uri(), "team", PathOf("out")});
        EXPECT_EQ(run.nExit, 2) << pszDamage;
        EXPECT_NE(run.strErr.find("is not whole"), std::string::npos) << pszDamage << ": " << run.strErr;
        // Also matters to the next case, which pulls to the same path: a library left there would
        // be refused for existing already, with another message.
        EXPECT_EQ(FilesInFolder().count("out.idx"), 0u) << pszDamage;
    }
}

// Rows that are not a block's are refused, as is a block longer than one.
TEST_F(ServerCommandsTest, StoredRowsThatAreNoBlockAreRefused)
{
    ASSERT_EQ(Publish(BuildLibrary("lib", 200.0e9)).nExit, 0);
    m_pDatabase->Exec("CREATE TABLE kept AS SELECT * FROM vorlin.records");
    // Each case misses the right size by the least amount: 28 rows, 30 rows, a first row of 337
    // bytes where 336 is the limit, and a whole block of 9745 bytes where 29 rows of 336 make
    // 9744.
    for (const char* pszDamage : {"block_rows = block_rows[1:28]", "block_rows = block_rows || NULL::bytea",
                                  "block_rows[1] = decode(repeat('01', 337), 'hex')",
                                  "block_rows = NULL, block = decode(repeat('01', 9745), 'hex')"})
    {
        m_pDatabase->Exec("DELETE FROM vorlin.records; INSERT INTO vorlin.records SELECT * FROM kept");
        // Record 2 is the one with stray bytes, including the last byte of the block, so each of
        // its rows up to the end matters.
        m_pDatabase->Exec(std::string("UPDATE vorlin.records SET ") + pszDamage + " WHERE id = 2");
        const CToolRun run = Run({"pull", Uri(), "team", PathOf("out")});
        EXPECT_EQ(run.nExit, 2) << pszDamage;
        EXPECT_NE(run.strErr.find("is not whole"), std::string::npos) << pszDamage << ": " << run.strErr;
        EXPECT_EQ(FilesInFolder().count("out.idx"), 0u) << pszDamage;
        // The view shows no block for them rather than a wrong one.
        EXPECT_EQ(m_pDatabase->Query("SELECT block IS NULL FROM vorlin.record_blocks WHERE id = 2"), "t")
            << pszDamage;
    }
}

// Rows changed by hand on the server: a byte of a block, a value column, a
// record's type, an entry of a run's record ids, a run's type, two records
// of one type, a block row not in the form a publish stores it. Each is
// refused, naming the version and the record, and leaves nothing behind.
TEST_F(ServerCommandsTest, RowsChangedByHandAreRefused)
{
    ASSERT_EQ(Publish(BuildLibrary("lib", 200.0e9)).nExit, 0);
    const std::string steel = m_pDatabase->Query("SELECT id FROM vorlin.records WHERE type = 'Steel'");
    m_pDatabase->Exec("CREATE TABLE kept_records AS SELECT * FROM vorlin.records; "
                      "CREATE TABLE kept_runs AS SELECT * FROM vorlin.material_runs");
    const std::set<std::string> before = FilesInFolder();
    struct CCase
    {
        std::string damage;
        std::string expected;
    };
    const CCase cases[] = {
        {"UPDATE vorlin.records SET block_rows[10] = overlay(block_rows[10] PLACING '\\x01'::bytea FROM 2) "
         "WHERE type = 'Steel'",
         "record " + steel + " does not hold what its columns say: poisson_ratio is "},
        {"UPDATE vorlin.records SET mass_density = 7000 WHERE type = 'Steel'",
         "record " + steel + " does not hold what its columns say: mass_density is 7850.0 in the block and 7000.0 in its column"},
        {"UPDATE vorlin.records SET type = 'Stahl' WHERE type = 'Steel'",
         "record " + steel + " bears the type \"Stahl\", its materials the type \"Steel\""},
        {"UPDATE vorlin.material_runs SET record_ids[1] = (SELECT id FROM vorlin.records WHERE type = 'Unset') "
         "WHERE record_ids[1] = " + steel + " AND cardinality(record_ids) = 1",
         "is named by materials of two types"},
        {"UPDATE vorlin.material_runs SET types[1] = 'Stahl' WHERE types[1] = 'Steel'", "is named by materials of two types"},
        {"UPDATE vorlin.records SET type = 'Steel' WHERE type = 'Unset'; "
         "UPDATE vorlin.material_runs SET types[1] = 'Steel' WHERE types[1] = 'Unset'",
         "is named by materials of type \"Steel\", which another record bears"},
        {"UPDATE vorlin.records SET block_rows[1] = block_rows[1] || '\\x00'::bytea WHERE type = 'Steel'", "is not whole"},
    };
    for (const CCase& c : cases)
    {
        m_pDatabase->Exec("DELETE FROM vorlin.records; INSERT INTO vorlin.records SELECT * FROM kept_records; "
                          "DELETE FROM vorlin.material_runs; INSERT INTO vorlin.material_runs SELECT * FROM kept_runs");
        m_pDatabase->Exec(c.damage);
        const CToolRun run = Run({"pull", Uri(), "team", PathOf("out")});
        EXPECT_EQ(run.nExit, 2) << c.damage;
        EXPECT_NE(run.strErr.find("version 1 of \"team\""), std::string::npos) << run.strErr;
        EXPECT_NE(run.strErr.find(c.expected), std::string::npos) << c.damage << ": " << run.strErr;
        EXPECT_EQ(FilesInFolder(), before) << c.damage;
    }
    // As published, it pulls.
    m_pDatabase->Exec("DELETE FROM vorlin.records; INSERT INTO vorlin.records SELECT * FROM kept_records; "
                      "DELETE FROM vorlin.material_runs; INSERT INTO vorlin.material_runs SELECT * FROM kept_runs");
    EXPECT_EQ(Run({"pull", Uri(), "team", PathOf("out")}).nExit, 0);
}

// What a killed pull left at the name (its scratch pair, never committed) is
// cleared by the next pull of that name, which says so.
TEST_F(ServerCommandsTest, APullClearsWhatAKilledPullLeftAndSaysSo)
{
    const std::string strBase = BuildLibrary("lib", 200.0e9);
    ASSERT_EQ(Publish(strBase).nExit, 0);
    std::ofstream(PathOf("out.mat$"), std::ios::binary) << std::string(15000, 'k');
    std::ofstream(PathOf("out.idx$"), std::ios::binary) << std::string(100, 'k');
    const CToolRun run = Run({"pull", Uri(), "team", PathOf("out")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_NE(run.strErr.find("note: " + PathOf("out.mat$") + ": removed, left by a write that did not finish"),
              std::string::npos)
        << run.strErr;
    EXPECT_NE(run.strErr.find("note: " + PathOf("out.idx$") + ": removed"), std::string::npos) << run.strErr;
    for (const std::string& name : FilesInFolder())
        EXPECT_EQ(name.find('$'), std::string::npos) << name;
    EXPECT_EQ(Export(PathOf("out")), Export(strBase));
}

// A server of schema version 1, blocks stored whole: a pull reads it as it
// is, and the next publish migrates it, after which both versions pull.
TEST_F(ServerCommandsTest, AVersion1ServerPullsAndIsMigratedByTheNextPublish)
{
    const std::string strFirst = BuildLibrary("first", 200.0e9);
    const std::string strSecond = BuildLibrary("second", 210.0e9);
    ASSERT_EQ(Publish(strFirst).nExit, 0);
    // What version 1 held: the block column only, each block whole.
    TurnBackToVersion3();
    m_pDatabase->Exec(R"SQL(
        UPDATE vorlin.records SET block_rows = NULL, block = (
            SELECT string_agg(coalesce(r, '') || decode(repeat('00', 336 - coalesce(length(r), 0)), 'hex'),
                              ''::bytea ORDER BY i)
            FROM unnest(block_rows) WITH ORDINALITY AS u(r, i));
        DROP VIEW vorlin.record_blocks;
        ALTER TABLE vorlin.records DROP CONSTRAINT records_block_stored_once, DROP COLUMN block_rows,
            ALTER COLUMN block SET NOT NULL;
        UPDATE vorlin.schema_version SET version = 1)SQL");
    ASSERT_EQ(m_pDatabase->Query("SELECT min(length(block)) FROM vorlin.records"), "9744");
    // Older programs stored a block's prefix, the rest being zeros: here
    // the all-zero block as nothing and another without its last two rows.
    m_pDatabase->Exec("UPDATE vorlin.records SET block = ''::bytea WHERE id = 0; "
                      "UPDATE vorlin.records SET block = substring(block from 1 for 9072) WHERE id = 1");

    CToolRun run = Run({"pull", Uri(), "team", PathOf("from-1")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Export(PathOf("from-1")), Export(strFirst));
    EXPECT_EQ(BlocksOf(PathOf("from-1")), BlocksOf(strFirst));
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "1");

    run = Publish(strSecond);
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(m_pDatabase->Query("SELECT max(version) FROM vorlin.schema_version"), "6");
    EXPECT_EQ(BlocksOnServer(1), BlocksOf(strFirst));
    EXPECT_EQ(BlocksOnServer(2), BlocksOf(strSecond));
    for (const auto& [strVersion, strPublished] : {std::pair{"1", strFirst}, std::pair{"2", strSecond}})
    {
        const std::string strPulled = PathOf("v" + std::string(strVersion));
        run = Run({"pull", Uri(), "team", strPulled, "--version", strVersion});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        EXPECT_EQ(Export(strPulled), Export(strPublished)) << "version " << strVersion;
        EXPECT_EQ(BlocksOf(strPulled), BlocksOf(strPublished)) << "version " << strVersion;
    }
}

TEST_F(ServerCommandsTest, VersionsListsEachPublishWithItsCounts)
{
    const std::string strBase = BuildLibrary("lib", 200.0e9);
    // The same library is published twice on purpose: unchanged content still gets a version of
    // its own.
    ASSERT_EQ(Publish(strBase).nExit, 0);
    ASSERT_EQ(Publish(strBase).nExit, 0);
    // Without --name the library's base name is its name on the server.
    ASSERT_EQ(Run({"publish", strBase, "--to", Uri()}).nExit, 0);

    const Json versions = Versions();
    ASSERT_EQ(versions.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(versions[i]["version"], i + 1);
        // The publisher is the database user the tests connect as, not the check-in name "alice"
        // stored in the library.
        EXPECT_EQ(versions[i]["by"], std::getenv("VORLIN_TEST_PGUSER"));
        EXPECT_EQ(versions[i]["unit_system"], 3);
        EXPECT_EQ(versions[i]["categories"], 5);
        EXPECT_EQ(versions[i]["materials"], 4);
        EXPECT_EQ(versions[i]["records"], 3);
        // The moment of the publish is not known to the test, so only the length of its text is
        // checked.
        EXPECT_EQ(versions[i]["published"].get<std::string>().size(), 20u);
    }
    // The publish under the library's base name went to a library of its own, whose versions are
    // counted apart from those of "team".
    EXPECT_EQ(Versions("lib").size(), 1u);
    const CToolRun table = Run({"versions", Uri(), "team"});
    EXPECT_EQ(table.nExit, 0);
    EXPECT_NE(table.strOut.find("version"), std::string::npos);
    // One heading line and one line for each of the two versions.
    EXPECT_EQ(std::count(table.strOut.begin(), table.strOut.end(), '\n'), 3);
}

TEST_F(ServerCommandsTest, ALibraryWithoutRootTravelsToo)
{
    const std::string strBase = PathOf("empty");
    CMatDatabase database(strBase.c_str());
    ASSERT_TRUE(database.CreateFiles(strBase.c_str()));
    ASSERT_EQ(Publish(strBase).nExit, 0);
    ASSERT_EQ(Run({"pull", Uri(), "team", PathOf("pulled")}).nExit, 0);
    EXPECT_EQ(Export(PathOf("pulled")), Export(strBase));
}

TEST_F(ServerCommandsTest, FaultsAreClearMessagesAndWriteNothing)
{
    const std::string strBase = BuildLibrary("lib", 200.0e9);
    ASSERT_EQ(Publish(strBase).nExit, 0);
    const std::string strPassword = TestServer::Password();
    // The wrong password contains the right one, so the search for strPassword in the error text
    // below catches either of them being printed.
    const std::string strWrong = "not-" + strPassword;
    const std::string strPasswordUri = m_pDatabase->Uri("vorlin_password");
    // libpq takes a host that begins with a slash as the folder of a Unix socket. This folder does
    // not exist, so the connection fails at once and without a network.
    const std::string strNowhere = "postgresql:///x?host=" + PathOf("no-server");
    // One command that must fail: its arguments, the value of PGPASSWORD or null to have it unset,
    // and a part of the message expected.
    struct CCase
    {
        std::vector<std::string> args;
        const char* pszPassword;
        const char* pszExpected;
    };
    const std::vector<CCase> cases = {
        {{"pull", strNowhere, "team", PathOf("out")}, nullptr, "cannot reach the server at "},
        {{"publish", strBase, "--to", strNowhere}, nullptr, "cannot reach the server at "},
        {{"versions", strPasswordUri, "team"}, strWrong.c_str(), "refused the password of user vorlin_password"},
        {{"versions", strPasswordUri, "team"}, nullptr, "asks for the password of user vorlin_password"},
        {{"pull", Uri(), "nobody", PathOf("out")}, nullptr, "has no library named \"nobody\""},
        {{"versions", Uri(), "nobody"}, nullptr, "has no library named \"nobody\""},
        {{"pull", Uri(), "team", PathOf("out"), "--version", "9"}, nullptr, "has no version 9 (its latest is 1)"},
        {{"pull", Uri(), "team", strBase}, nullptr, "lib.idx: exists already"},
        {{"pull", "postgresql://u:" + strPassword + "@localhost/x", "team", PathOf("out")}, nullptr,
         "holds a password; give the password in PGPASSWORD"},
        {{"pull", "localhost", "team", PathOf("out")}, nullptr, "neither a PostgreSQL URI"},
        {{"publish", PathOf("missing"), "--to", Uri()}, nullptr, "no such library index file"},
        {{"publish", strBase, "--to", Uri(), "--name", ""}, nullptr, "cannot be empty"},
    };
    // Listed after the library is built, so that anything added by one of the failing commands
    // shows as a difference.
    const std::set<std::string> before = FilesInFolder();
    // Points libpq at a file that does not exist, so that a password file of whoever runs the
    // tests cannot supply the password that two cases need to be wrong or absent.
    const CScopedEnv noPasswordFile("PGPASSFILE", PathOf("no-password-file").c_str());
    for (const CCase& c : cases)
    {
        // Lives for one case only, so a password set for one does not carry over to the next.
        const CScopedEnv password("PGPASSWORD", c.pszPassword);
        const CToolRun run = Run(c.args);
        EXPECT_EQ(run.nExit, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.strErr.find(c.pszExpected), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(strPassword), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strOut, "");
    }
    EXPECT_EQ(FilesInFolder(), before);
    EXPECT_EQ(Versions().size(), 1u);

    // A record that cannot be read stops the publish; nothing is stored.
    std::filesystem::resize_file(strBase + ".mat", DataFormat::DATA_RECORD_SIZE);
    const CToolRun run = Run({"publish", strBase, "--to", Uri(), "--name", "team"});
    EXPECT_EQ(run.nExit, 2);
    EXPECT_NE(run.strErr.find("cannot be read; nothing was published"), std::string::npos) << run.strErr;
    // The failed publish left no entry in the list; the one version is that of the start of the
    // test.
    EXPECT_EQ(Versions().size(), 1u);
}

// The record rows of a large library are made on a few threads, a stretch
// of records each: one that cannot be read far into the data file stops
// the publish as well, and what the other stretches made is not stored.
TEST_F(ServerCommandsTest, ARecordUnreadableInALaterStretchStopsThePublish)
{
    // A Save As writes the records in the order a publish reads them
    // (new materials go first in their category, so type-0 comes last).
    const std::string strSaved = PathOf("saved");
    {
        const std::string strBulk = BuildBulkLibrary("bulk", 3000);
        CMatDatabase database(strBulk.c_str());
        ASSERT_TRUE(database.Open(strBulk.c_str()));
        ASSERT_TRUE(database.SaveAs(strSaved.c_str()));
    }
    ASSERT_EQ(Publish(strSaved).nExit, 0);
    std::filesystem::resize_file(strSaved + ".mat", std::uintmax_t{2999} * DataFormat::DATA_RECORD_SIZE);
    const CToolRun run = Publish(strSaved);
    EXPECT_EQ(run.nExit, 2);
    EXPECT_NE(run.strErr.find("the record of \"type-0\" cannot be read; nothing was published"), std::string::npos)
        << run.strErr;
    EXPECT_EQ(Versions().size(), 1u);
    EXPECT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.records"), "3000");
}

// The record rows are made while the materials are stored: materials the
// server refuses stop that too, and nothing is stored.
TEST_F(ServerCommandsTest, MaterialsRefusedByTheServerStopThePublishWhole)
{
    const std::string strBulk = BuildBulkLibrary("bulk", 3000);
    ASSERT_EQ(Publish(strBulk).nExit, 0);
    // NOT VALID exempts the rows already stored, among them a run at 2048, while new rows are
    // checked. The 3000 materials make runs at 0, 1024 and 2048, so the server accepts the first
    // two and refuses the third, in the middle of the publish.
    m_pDatabase->Exec(
        "ALTER TABLE vorlin.material_runs ADD CONSTRAINT few_materials CHECK (first_position < 2000) NOT VALID");
    const CToolRun run = Publish(strBulk);
    EXPECT_EQ(run.nExit, 2);
    // PostgreSQL names the violated constraint in its error, which shows that the publish failed
    // for this reason and that the server's message reaches the user.
    EXPECT_NE(run.strErr.find("few_materials"), std::string::npos) << run.strErr;
    EXPECT_EQ(Versions().size(), 1u);
    EXPECT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.records"), "3000");
}

TEST_F(ServerCommandsTest, APullWritesUnderTheWriterLockOfItsOutput)
{
    ASSERT_EQ(Publish(BuildLibrary("lib", 200.0e9)).nExit, 0);
    const std::string strOut = PathOf("out");
    {
        // This process holds the lock while the tool runs as another one. The lock can be taken
        // although the library does not exist yet, which is what keeps two pulls from writing the
        // same new output.
        CWriterLock lock;
        ASSERT_EQ(lock.Acquire((strOut + ".idx").c_str()), CWriterLock::Result::Acquired);
        const CToolRun run = Run({"pull", Uri(), "team", strOut});
        EXPECT_EQ(run.nExit, 2);
        EXPECT_NE(run.strErr.find("out.idx: in use by "), std::string::npos) << run.strErr;
        EXPECT_FALSE(std::filesystem::exists(strOut + ".idx"));
    }
    // The lock went with the inner block, so the same command now succeeds, and it must not leave
    // a lock file of its own behind.
    const CToolRun run = Run({"pull", Uri(), "team", strOut});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_FALSE(std::filesystem::exists(CWriterLock::LockFileName((strOut + ".idx").c_str())));
}

// Power loss at every local write of a pull: the output is no library at
// all, or the whole pulled one; never a data file or an index on its own.
TEST_F(ServerCommandsTest, EveryCrashStateOfAPullIsNoLibraryOrTheWholeOne)
{
    // A data file larger than the pull's write buffer.
    ASSERT_EQ(Publish(BuildBulkLibrary("bulk", 120)).nExit, 0);
    // The output gets a folder of its own, so the simulator sees the files of the pull and not the
    // published library or the captured output.
    const std::filesystem::path out = m_folder / "out";
    std::filesystem::create_directories(out);
    const std::string strOut = (out / "lib").string();
    CCrashSimulator simulator(out);
    {
        // The pull is made in this process, because the replaced file system has no effect on a
        // tool run as a child process. The connection is opened before the replacement, which
        // covers just the pull and ends with the block.
        CServerConnection connection{CServerAddress(Uri())};
        CLibraryPuller puller(connection);
        CScopedFileSystem scoped(simulator);
        puller.Pull("team", 0, strOut);
    }
    // Read after the simulator is out of use; this is the finished library that a crash state may
    // hold.
    const CLibraryContent pulled = ContentOnDisk(strOut, CMatDatabase::OpenMode::ReadOnly);
    ASSERT_EQ(pulled.size(), 120u);
    std::size_t nTried = 0;
    const std::vector<CFolderState> states = simulator.AllStates(nTried);
    std::cout << "pull: " << simulator.GetPointCount() << " crash points, " << nTried << " crash states ("
              << states.size() << " distinct)\n";
    // With too few states the loop below would pass without testing much, so this fails if the
    // simulator recorded next to nothing.
    EXPECT_GT(states.size(), 4u);
    const std::filesystem::path folder = m_folder / "state";
    for (const CFolderState& state : states)
    {
        // Names and sizes of the files in the state, to make a failure readable.
        std::string files;
        for (const auto& [name, bytes] : state)
            files += " " + name + "(" + std::to_string(bytes.size()) + ")";
        CCrashSimulator::Materialize(state, folder);
        // A state with neither file counts as no library. If either name is there, the content
        // read from the folder must not be empty, which rules out an index or a data file on its
        // own.
        const bool bNamed = state.contains("lib.idx") || state.contains("lib.mat");
        if (bNamed && ContentOnDisk((folder / "lib").string(), CMatDatabase::OpenMode::ReadOnly).empty())
            ADD_FAILURE() << "a half library:" << files;
        const std::string failure = JudgeCrashState(state, {"lib", {pulled}, true, {}}, folder);
        if (!failure.empty())
            ADD_FAILURE() << failure;
    }
}

// A pull whose any one local file operation fails: it reports the failure
// and leaves nothing at the output, or it succeeded with the whole library.
TEST_F(ServerCommandsTest, AFailedLocalWriteOfAPullIsReportedAndLeavesNothing)
{
    const std::string strBase = BuildLibrary("lib", 200.0e9);
    ASSERT_EQ(Publish(strBase).nExit, 0);
    const std::string strExport = Export(strBase);
    const std::filesystem::path out = m_folder / "out";
    const std::string strOut = (out / "lib").string();
    // Makes one pull into an emptied folder through the given file system, and returns an empty
    // text on success or the message of the failure. Only CServerError is caught, so a local
    // failure reported by another exception fails the test.
    const auto pullThrough = [&](CFaultyFileSystem& fileSystem) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        CServerConnection connection{CServerAddress(Uri())};
        CLibraryPuller puller(connection);
        CScopedFileSystem scoped(fileSystem);
        try
        {
            puller.Pull("team", 0, strOut);
            return std::string();
        }
        catch (const CServerError& error)
        {
            return std::string(error.what());
        }
    };
    // A first run without any fault counts the file operations of a pull, which sets the range of
    // the loop below.
    CFaultyFileSystem counting;
    ASSERT_EQ(pullThrough(counting), "");
    const int nOperations = counting.GetTotal();
    ASSERT_GT(nOperations, 10);
    for (int nFailing = 1; nFailing <= nOperations; ++nFailing)
    {
        SCOPED_TRACE("operation " + std::to_string(nFailing));
        CFaultyFileSystem faulty;
        // Just this one operation fails and later ones work again, so the pull is able to clean
        // up, and is expected to.
        faulty.FailOnlyAt(nFailing);
        const std::string failure = pullThrough(faulty);
        // A failure must leave the folder empty, scratch files included. A pull may also succeed
        // in spite of the fault, but then the library must be whole and pass the check.
        if (!failure.empty())
        {
            EXPECT_TRUE(std::filesystem::is_empty(out)) << failure;
            continue;
        }
        EXPECT_EQ(Export(strOut), strExport);
        const CToolRun check = Run({"check", strOut});
        EXPECT_EQ(check.nExit, 0) << check.strOut << check.strErr;
    }
}

TEST_F(ServerCommandsTest, APasswordComesFromThePasswordFileOrTheEnvironment)
{
    // This role makes the first publish into an empty database, which has to create the vorlin
    // schema, so it needs the right to create.
    m_pDatabase->Exec("GRANT CREATE ON DATABASE " + m_pDatabase->QuotedName() + " TO vorlin_password");
    const std::string strBase = BuildLibrary("lib", 200.0e9);
    const std::string strUri = m_pDatabase->Uri("vorlin_password");
    const std::filesystem::path passFile = m_folder / "pgpass";
    {
        std::ofstream(passFile) << "*:*:*:vorlin_password:" << TestServer::Password() << "\n";
        // libpq ignores a password file that the group or others can read, so the rights are
        // narrowed to the owner. The stream above is a temporary, so the file is already written
        // and closed here.
        std::filesystem::permissions(passFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    {
        const CScopedEnv file("PGPASSFILE", passFile.c_str());
        const CToolRun run = Run({"publish", strBase, "--to", strUri, "--name", "team"});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        EXPECT_NE(run.strOut.find("vorlin_password@"), std::string::npos) << run.strOut;
    }
    // From here on the password file is out of reach, so the next run can only succeed with the
    // password from the environment.
    const CScopedEnv noFile("PGPASSFILE", PathOf("no-password-file").c_str());
    const CScopedEnv password("PGPASSWORD", TestServer::Password().c_str());
    const CToolRun run = Run({"versions", strUri, "team", "--json"});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Json::parse(run.strOut)[0]["by"], "vorlin_password");
}

TEST_F(ServerCommandsTest, ASchemaNewerThanTheProgramIsRefused)
{
    ASSERT_EQ(Publish(BuildLibrary("lib", 200.0e9)).nExit, 0);
    m_pDatabase->Exec("UPDATE vorlin.schema_version SET version = 99");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"publish", PathOf("lib"), "--to", Uri(), "--name", "team"},
          std::vector<std::string>{"pull", Uri(), "team", PathOf("out")},
          std::vector<std::string>{"versions", Uri(), "team"}})
    {
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_NE(run.strErr.find("schema version 99, newer than this program's 6"), std::string::npos)
            << run.strErr;
    }
}

// A publish killed at any moment leaves every version before it whole: each
// listed version pulls as one of the two libraries that were published.
TEST_F(ServerCommandsTest, APublishKilledAtRandomMomentsLeavesWholeVersions)
{
    const std::string strSmall = BuildLibrary("small", 200.0e9);
    const std::string strBulk = BuildBulkLibrary("bulk", 3000);
    ASSERT_EQ(Publish(strSmall).nExit, 0);
    // Measures one complete publish, so that the random delays below cover its whole length on
    // whatever machine runs the test.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Publish(strBulk).nExit, 0);
    const auto nFullMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    // The seed is fixed, but the delays also scale with the measured time, so the exact moments of
    // the kills still vary from run to run.
    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> delay(0, nFullMicros);
    const std::string strTool = VORLIN_TOOL_PATH;
    const std::string strUri = Uri();
    for (int nRound = 0; nRound < 8; ++nRound)
    {
        // argv points into these strings, so args must not change or go away until the process has
        // been started. The list ends with a null pointer, as posix_spawn requires.
        std::vector<std::string> args = {strTool, "publish", strBulk, "--to", strUri, "--name", "team"};
        std::vector<char*> argv;
        for (std::string& strArg : args)
            argv.push_back(strArg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The killed runs write to /dev/null, so that their output does not mix with that of the
        // tests.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // The tool is started directly rather than through Run, because the test needs the process
        // id to kill it while it works.
        ASSERT_EQ(posix_spawn(&pid, strTool.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // A publish that ends before the delay is over remains as a zombie until waitpid collects
        // it, so the kill cannot hit another process that was given the same id. Such a round
        // simply adds a version.
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
    }
    // A publish after the killed ones goes through.
    ASSERT_EQ(Publish(strSmall).nExit, 0);

    const std::string strSmallExport = Export(strSmall);
    const std::string strBulkExport = Export(strBulk);
    const Json versions = Versions();
    // The two publishes at the start and the one after the kills are certain; each of the 8 rounds
    // may or may not have added one more, so up to 11 are possible.
    ASSERT_GE(versions.size(), 3u);
    for (std::size_t i = 0; i < versions.size(); ++i)
    {
        // The numbers must run from 1 without a gap, so a killed publish may not use up a number
        // that then stays missing.
        ASSERT_EQ(versions[i]["version"], static_cast<int>(i + 1));
        const std::string strPulled = PathOf("v" + std::to_string(i + 1));
        const CToolRun run = Run({"pull", strUri, "team", strPulled, "--version", std::to_string(i + 1)});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        const std::string strExport = Export(strPulled);
        EXPECT_TRUE(strExport == strSmallExport || strExport == strBulkExport) << "version " << i + 1;
        // The listed count tells which library the version must be, 3000 materials for the bulk
        // one and 4 for the small one, so the list and the pulled content are checked against each
        // other.
        const bool bBulk = versions[i]["materials"] == 3000;
        EXPECT_EQ(strExport, bBulk ? strBulkExport : strSmallExport) << "version " << i + 1;
        // Only one pulled copy is kept at a time, since the bulk library is large and may have
        // been stored many times.
        std::filesystem::remove(strPulled + ".idx");
        std::filesystem::remove(strPulled + ".mat");
    }
}
}  // namespace

// A server restarted in the middle of a pull: the pull fails with a clear
// message and leaves no library and no scratch file. This program then has
// the server to itself (see CMakeLists.txt), since the restart would cut
// off every other test's connection.
class ServerRestart : public ServerCommandsTest
{
};

TEST_F(ServerRestart, APullCutOffByARestartLeavesNoLibrary)
{
    // Without a server of its own the restart would disturb other tests, so the test is skipped
    // then.
    if (!TestServer::Restartable())
        GTEST_SKIP() << "run by ctest, which gives this test a server of its own";
    const std::string strBulk = BuildBulkLibrary("bulk", 400);
    ASSERT_EQ(Publish(strBulk).nExit, 0);
    const std::string strOut = PathOf("out");
    // Taken after the library is built and published, so the later comparison shows only what the
    // broken pull left.
    const std::set<std::string> before = FilesInFolder();
    {
        CServerConnection connection{CServerAddress(Uri())};
        CLibraryPuller puller(connection);
        // The restart comes after the 20th of 400 records, when the pull has written some of its
        // output and still needs the server for the rest. The test for equality makes it happen
        // once only.
        puller.m_onRecordWritten = [](std::size_t nWritten) {
            if (nWritten == 20)
                TestServer::Restart();
        };
        try
        {
            puller.Pull("team", 0, strOut);
            // Reached only if the pull returned without an error, which would mean that it did not
            // notice the lost connection.
            ADD_FAILURE() << "the pull went on after the restart";
        }
        catch (const CServerError& error)
        {
            EXPECT_NE(std::string(error.what()).find("connection to the server at"), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("was lost"), std::string::npos) << error.what();
        }
    }
    // Compared once the puller and the connection are gone, so what they remove at the end of
    // their life counts as cleaned up.
    EXPECT_EQ(FilesInFolder(), before);
    // Once the server is back, the same pull goes through.
    const CToolRun run = Run({"pull", Uri(), "team", strOut});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Export(strOut), Export(strBulk));
}
