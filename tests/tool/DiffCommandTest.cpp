// vorlin-tool diff, run as the built tool: two library files, and two
// versions of a library on the PostgreSQL server that ./test.sh starts.

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/MaterialFilter.h"

#include "StoredValues.h"
#include "TestServer.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;

// Only modulus and density are arguments; the other six values are the same in each result, so two
// materials or versions built with it differ in at most those two. The order of the rows counts as
// well: the density is at index 7, where the case AValueChanged overwrites it.
Values ValuesOf(double dModulus, double dDensity)
{
    return {{{ROW_ELASTIC_MODULUS, dModulus},
             {ROW_THERMAL_EXPANSION, 1.2e-5},
             {ROW_POISSON_RATIO, 0.3},
             {ROW_TENSILE_YIELD, 250.0e6},
             {ROW_COMPRESSIVE_YIELD, 0.0},
             {ROW_TENSILE_ULTIMATE, 400.0e6},
             {ROW_COMPRESSIVE_ULTIMATE, 0.0},
             {ROW_MASS_DENSITY, dDensity}}};
}

// The path starts with the root's own name and is split by "/", unlike the "~\...\" form the tool
// prints. The search hands back a const category; the cast only gives back the write access the
// caller has through its non-const database.
CMatCategory* CategoryAt(CMatDatabase& database, const std::string& strPath)
{
    return const_cast<CMatCategory*>(FindCategoryPath(database.GetRoot(), strPath));
}

// The category is needed to say which entry is meant, since one type can stand in several: Steel
// is in the root and in Metals. A path that leads nowhere gives null.
CMaterial* EntryAt(CMatDatabase& database, const std::string& strPath, const char* pszType)
{
    CMatCategory* pCategory = CategoryAt(database, strPath);
    return pCategory ? database.FindMaterial(pCategory, pszType) : nullptr;
}

// What one case does to a copy of the library, and what diff then prints.
struct CDiffCase
{
    // Also the name of the case's library in the test's folder, so it must be unique, fit for a
    // file name and different from "old".
    const char* pszName;
    // Runs on the freshly built library in memory, before it is saved.
    std::function<void(CMatDatabase&)> change;
    // The exact lines of standard output, in order and without their line ends. An empty list also
    // stands for exit code 0.
    std::vector<std::string> expected;
};

// Each case starts from the unchanged library, so the changes do not add up. The order matters to
// VersionsCompareAsTheirFilesDo, which publishes them in turn and later picks two by version
// number; put new cases at the end.
const std::vector<CDiffCase>& Cases()
{
    static const std::vector<CDiffCase> cases = {
        {"Identical", [](CMatDatabase&) {}, {}},
        {"AValueChanged",
         [](CMatDatabase& db) {
             // These are the numbers BuildLibrary stores for Brass and must stay equal to them, or
             // diff would print more than the density line.
             Values values = ValuesOf(100.0e9, 8500.0);
             values[7].second = 8470.0;
             SetStoredValues(db, EntryAt(db, "Material Category/Metals", "Brass"), values);
         },
         {"changed Brass in ~\\Material Category\\Metals\\",
          "  mass density: 8500.0 -> 8470.0 (kg)/(m)(m)(m)"}},
        {"AMaterialAdded",
         [](CMatDatabase& db) { db.NewMaterial(CategoryAt(db, "Material Category/Polymers"), "PEEK", "new"); },
         {"added PEEK in ~\\Material Category\\Polymers\\"}},
        {"AMaterialRemoved",
         [](CMatDatabase& db) { db.DeleteMaterial(EntryAt(db, "Material Category/Polymers", "Nylon")); },
         {"removed Nylon in ~\\Material Category\\Polymers\\"}},
        {"AMaterialMoved",
         [](CMatDatabase& db) {
             // The new entry joins the record first, so the values go along.
             db.NewMaterial(CategoryAt(db, "Material Category/Polymers"), "Brass", "CuZn37");
             // The new entry repeats the description "CuZn37", so the move is the whole
             // difference. The JSON test gives another description and gets Brass under "changed"
             // too.
             db.DeleteMaterial(EntryAt(db, "Material Category/Metals", "Brass"));
         },
         {"moved Brass from ~\\Material Category\\Metals\\ to ~\\Material Category\\Polymers\\"}},
        {"ADescriptionChanged",
         [](CMatDatabase& db) {
             EntryAt(db, "Material Category/Polymers", "Nylon")->SetDescription("PA 66, dry");
         },
         {"changed Nylon in ~\\Material Category\\Polymers\\",
          "  description in ~\\Material Category\\Polymers\\: \"PA 6\" -> \"PA 66, dry\""}},
        {"ASharedRecordWithTwoMembersChanged",
         [](CMatDatabase& db) {
             // Written through the root's entry alone, yet the change shows for both members, as
             // they share one record. The density is passed unchanged, so a single value line
             // follows.
             SetStoredValues(db, EntryAt(db, "Material Category", "Steel"), ValuesOf(210.0e9, 7850.0));
         },
         {"changed Steel in ~\\Material Category\\, ~\\Material Category\\Metals\\",
          "  modulus of elasticity: 200000000000.0 -> 210000000000.0 (Pa)"}},
        {"ACategoryAdded",
         [](CMatDatabase& db) { db.AddCategory(CategoryAt(db, "Material Category/Metals"), "Cast"); },
         {"added category ~\\Material Category\\Metals\\Cast\\"}},
    };
    return cases;
}

// A line end closes a line and does not open another: "a\nb\n" gives "a" and "b", and empty text
// gives no lines, which matches the empty list of the case Identical.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::size_t nAt = 0;
    while (nAt < strText.size())
    {
        const std::size_t nEnd = strText.find('\n', nAt);
        lines.push_back(strText.substr(nAt, nEnd - nAt));
        // Without a last line end, nEnd is npos, and npos + 1 would wrap to 0 and start the text
        // over without end.
        nAt = nEnd == std::string::npos ? strText.size() : nEnd + 1;
    }
    return lines;
}

class DiffCommandTest : public ToolTestFolder
{
protected:
    // Material Category: Steel (the record Metals' Steel shares)
    //   Metals: Brass, Steel
    //   Polymers: Nylon
    std::string BuildLibrary(const std::string& strName, const std::function<void(CMatDatabase&)>& change = {})
    {
        const std::string strBase = PathOf(strName);
        CMatDatabase database(strBase.c_str(), "Material Category");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns a string.
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pRoot = database.GetRoot();
        CMatCategory* pPolymers = database.AddCategory(pRoot, "Polymers");
        CMatCategory* pMetals = database.AddCategory(pRoot, "Metals");
        CMaterial* pSteel = database.NewMaterial(pMetals, "Steel", "carbon steel");
        SetStoredValues(database, database.NewMaterial(pMetals, "Brass", "CuZn37"), ValuesOf(100.0e9, 8500.0));
        // A second entry of a type that exists joins its record, so the values set through pSteel
        // on the next line hold for both entries.
        database.NewMaterial(pRoot, "Steel", "carbon steel");
        SetStoredValues(database, pSteel, ValuesOf(200.0e9, 7850.0));
        SetStoredValues(database, database.NewMaterial(pPolymers, "Nylon", "PA 6"), ValuesOf(2.7e9, 1140.0));
        // The default is an empty std::function, which would throw if called.
        if (change)
            change(database);
        EXPECT_TRUE(database.Save());
        return strBase;
    }
};
}  // namespace

TEST_F(DiffCommandTest, EachKindOfChangeIsListedOnceAndTheExitCodeSaysWhetherAnyWas)
{
    const std::string strOld = BuildLibrary("old");
    for (const CDiffCase& diffCase : Cases())
    {
        SCOPED_TRACE(diffCase.pszName);
        const std::string strNew = BuildLibrary(diffCase.pszName, diffCase.change);
        const CToolRun run = Run({"diff", strOld, strNew});
        // The exit code has three meanings: 0 for no difference, 1 for some, and 2 for an error.
        EXPECT_EQ(run.nExit, diffCase.expected.empty() ? 0 : 1) << run.strErr;
        EXPECT_EQ(Lines(run.strOut), diffCase.expected);
        EXPECT_EQ(run.strErr, "");
    }
}

// --json holds the same lists, each value in the unit system asked for, as
// show gives it.
TEST_F(DiffCommandTest, JsonListsAddedRemovedMovedAndChangedInTheChosenSystem)
{
    const std::string strOld = BuildLibrary("old");
    const std::string strNew = BuildLibrary("new", [](CMatDatabase& db) {
        CMatCategory* pCast = db.AddCategory(CategoryAt(db, "Material Category/Metals"), "Cast");
        db.NewMaterial(pCast, "GJL-250", "grey iron");
        db.DeleteMaterial(EntryAt(db, "Material Category/Polymers", "Nylon"));
        // The description differs from the old "CuZn37" on purpose: Brass must then appear both as
        // moved and as changed, with no values listed.
        db.NewMaterial(CategoryAt(db, "Material Category/Polymers"), "Brass", "brass, moved");
        db.DeleteMaterial(EntryAt(db, "Material Category/Metals", "Brass"));
        SetStoredValues(db, EntryAt(db, "Material Category", "Steel"), ValuesOf(210.0e9, 7850.0));
    });
    const CToolRun run = Run({"diff", strOld, strNew, "--json", "--system", "4"});
    // Fatal, since parsing the output of a failed run as JSON would throw and hide the tool's
    // message.
    ASSERT_EQ(run.nExit, 1) << run.strErr;
    const Json diff = Json::parse(run.strOut);
    // Expected numbers come from show and are not typed in, so the test compares the very doubles
    // of the conversion and needs no tolerance.
    const auto inchValue = [this](const std::string& strLibrary, const char* pszType, const char* pszKey) {
        const CToolRun show = Run({"show", strLibrary, pszType, "--json", "--system", "4"});
        return Json::parse(show.strOut)["values"][pszKey];
    };
    // Braces around pairs that start with a string become objects, other lists arrays; an empty
    // list must be written Json::array(), as {} would not give one. The ordered type compares keys
    // in sequence, so their order is checked as well.
    const Json expected = {
        {"added",
         {{{"kind", "category"}, {"path", "~\\Material Category\\Metals\\Cast\\"}},
          {{"kind", "material"}, {"type", "GJL-250"}, {"path", "~\\Material Category\\Metals\\Cast\\"}}}},
        {"removed", {{{"kind", "material"}, {"type", "Nylon"}, {"path", "~\\Material Category\\Polymers\\"}}}},
        {"moved",
         {{{"type", "Brass"}, {"from", "~\\Material Category\\Metals\\"}, {"to", "~\\Material Category\\Polymers\\"}}}},
        {"changed",
         {{{"type", "Steel"},
           {"members", {"~\\Material Category\\", "~\\Material Category\\Metals\\"}},
           {"descriptions", Json::array()},
           {"values",
            {{{"property", "elastic_modulus"},
              {"old", inchValue(strOld, "Steel", "elastic_modulus")},
              {"new", inchValue(strNew, "Steel", "elastic_modulus")},
              {"unit", "(psi)"}}}}},
          {{"type", "Brass"},
           {"members", {"~\\Material Category\\Polymers\\"}},
           {"descriptions",
            {{{"path", "~\\Material Category\\Polymers\\"}, {"old", "CuZn37"}, {"new", "brass, moved"}}}},
           {"values", Json::array()}}}},
    };
    EXPECT_EQ(diff, expected) << diff.dump(2);
}

TEST_F(DiffCommandTest, AnErrorExitsWithTwo)
{
    const std::string strLibrary = BuildLibrary("lib");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"diff", strLibrary, PathOf("missing")},
          std::vector<std::string>{"diff", strLibrary, strLibrary, strLibrary},
          std::vector<std::string>{"diff", strLibrary, strLibrary, "--with", strLibrary}})
    {
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2) << run.strErr;
        // Nothing may reach standard output on an error, so a caller never reads half a
        // comparison.
        EXPECT_EQ(run.strOut, "");
        EXPECT_NE(run.strErr.find("vorlin-tool: "), std::string::npos) << run.strErr;
    }
}

namespace
{
// Inherits BuildLibrary; the tests of the base fixture are not run again for it.
class DiffServerTest : public DiffCommandTest
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_SERVER();
        DiffCommandTest::SetUp();
        // Each test gets its own database, so the versions of "team" count from 1.
        m_pServer = std::make_unique<CTestDatabase>();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even if SetUp failed or skipped the test; resetting an empty
        // pointer then does nothing.
        m_pServer.reset();
        DiffCommandTest::TearDown();
    }

    // The name is fixed, so each further call adds a version to the same library. The caller
    // checks the exit code.
    CToolRun Publish(const std::string& strLibrary) const
    {
        return Run({"publish", strLibrary, "--to", m_pServer->Uri(), "--name", "team"});
    }

    std::unique_ptr<CTestDatabase> m_pServer;
};
}  // namespace

// Versions on a server compare as the files they were published from do,
// version against version or version against a file.
TEST_F(DiffServerTest, VersionsCompareAsTheirFilesDo)
{
    const std::string strOld = BuildLibrary("old");
    ASSERT_EQ(Publish(strOld).nExit, 0);
    int nVersion = 1;
    for (const CDiffCase& diffCase : Cases())
    {
        SCOPED_TRACE(diffCase.pszName);
        const std::string strNew = BuildLibrary(diffCase.pszName, diffCase.change);
        ASSERT_EQ(Publish(strNew).nExit, 0);
        // Counted for Identical too: publishing unchanged content still makes a version.
        ++nVersion;
        const CToolRun files = Run({"diff", strOld, strNew});
        // The second form names one version and compares it with the latest, so it must run before
        // the next case is published.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"diff", "--server", m_pServer->Uri(), "team", "1", std::to_string(nVersion)},
              std::vector<std::string>{"diff", "--server", m_pServer->Uri(), "team", "1"},
              std::vector<std::string>{"diff", "--server", m_pServer->Uri(), "team", "1", "--with", strNew}})
        {
            const CToolRun run = Run(args);
            EXPECT_EQ(run.nExit, files.nExit) << run.strErr;
            EXPECT_EQ(run.strOut, files.strOut);
        }
    }
    // Version 3 holds the second case, version 4 the third.
    const CToolRun json = Run({"diff", "--server", m_pServer->Uri(), "team", "3", "4", "--json"});
    EXPECT_EQ(json.nExit, 1) << json.strErr;
    // Both versions differ from the first, each in its own way: from 3 to 4 the density of Brass
    // goes back from 8470 to 8500 and PEEK is added.
    EXPECT_EQ(json.strOut, Run({"diff", PathOf("AValueChanged"), PathOf("AMaterialAdded"), "--json"}).strOut);
}

TEST_F(DiffServerTest, AMissingVersionOrLibraryExitsWithTwo)
{
    // Published once, so version 1 exists and 2 is the first missing one.
    ASSERT_EQ(Publish(BuildLibrary("lib")).nExit, 0);
    const struct
    {
        std::vector<std::string> args;
        // A part of the message, enough to tell the reasons apart, as each case ends with exit
        // code 2.
        std::string strError;
    } cases[] = {
        {{"diff", "--server", m_pServer->Uri(), "team", "1", "2"}, "has no version 2 (its latest is 1)"},
        {{"diff", "--server", m_pServer->Uri(), "nosuch", "1"}, "has no library named \"nosuch\""},
        {{"diff", "--server", m_pServer->Uri(), "team", "one"}, "\"one\" is no version number"},
        {{"diff", "--server", m_pServer->Uri(), "team", "1", "1", "--with", PathOf("lib")}, "give NAME V1"},
    };
    for (const auto& errorCase : cases)
    {
        const CToolRun run = Run(errorCase.args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_NE(run.strErr.find(errorCase.strError), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strOut, "");
    }
}
