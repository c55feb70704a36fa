// Runs the real vorlin-tool binary on libraries built with the engine and
// on copies of them broken by hand.

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/IndexFormat.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include "StoredValues.h"
#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;
using Bytes = std::vector<unsigned char>;

constexpr char ROOT_PATH[] = "~\\Material Category\\";
constexpr char METALS_PATH[] = "~\\Material Category\\Metals\\";

// Row and value of each of the eight properties of one material.

const Values STEEL_VALUES = {{
    {ROW_ELASTIC_MODULUS, 200.0e9},
    {ROW_THERMAL_EXPANSION, 1.2e-5},
    {ROW_POISSON_RATIO, 0.1 + 0.2},  // 0.30000000000000004: needs all 17 digits
    {ROW_TENSILE_YIELD, 250.0e6},
    {ROW_COMPRESSIVE_YIELD, 251.0e6},
    {ROW_TENSILE_ULTIMATE, 400.0e6},
    {ROW_COMPRESSIVE_ULTIMATE, 401.0e6},
    {ROW_MASS_DENSITY, 7850.0},
}};

// The rows stand in the same order as Steel's, and no value equals Steel's in the same row, so a
// record read from the wrong offset shows. The tensile and compressive figures differ by 1e6
// (276e6 against 277e6), so two swapped rows show as well.
const Values ALUMINIUM_VALUES = {{
    {ROW_ELASTIC_MODULUS, 69.0e9},
    {ROW_THERMAL_EXPANSION, 2.3e-5},
    {ROW_POISSON_RATIO, 0.33},
    {ROW_TENSILE_YIELD, 276.0e6},
    {ROW_COMPRESSIVE_YIELD, 277.0e6},
    {ROW_TENSILE_ULTIMATE, 310.0e6},
    {ROW_COMPRESSIVE_ULTIMATE, 311.0e6},
    {ROW_MASS_DENSITY, 2700.0},
}};

// The JSON keys of the eight values with their quantity slots (-1: unconverted).
const std::array<std::pair<const char*, int>, 8> VALUE_KEYS = {{
    {"elastic_modulus", QUANTITY_STRESS},
    {"thermal_expansion", QUANTITY_THERMAL_EXPANSION},
    {"poisson_ratio", -1},
    {"tensile_yield", QUANTITY_STRESS},
    {"compressive_yield", QUANTITY_STRESS},
    {"tensile_ultimate", QUANTITY_STRESS},
    {"compressive_ultimate", QUANTITY_STRESS},
    {"mass_density", QUANTITY_DENSITY},
}};

// Returns an empty vector when the file cannot be opened, because the iterator over an unopened
// stream is at its end at once. Two absent files therefore compare as equal. Not to be used on a
// pipe, where opening would wait for a writer.
Bytes ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so a shortened buffer also shortens the file on disk. The stream closes
// on return, which puts the bytes in the file before the tool is run on it.
void WriteBytes(const std::string& strPath, const Bytes& bytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A final newline gives no extra empty line: "a\nb\n" yields two entries. The line counts in the
// tests rest on this.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

// Gives the tests a small library with known offsets and ways to damage it. The helpers with
// strBase take the path without extension and patch bytes of the saved index directly, past the
// engine, so they must run after the database object has saved and before the tool is started.
class LibraryCommandsTest : public ToolTestFolder
{
protected:
    // For runs that should succeed quietly: anything on standard error fails the test. The exit
    // code is not looked at, so a caller that cares about it has to keep the run. Empty output is
    // reported first, and the parse then throws, which ends the test as a failure.
    static Json ParsedOutput(const CToolRun& run)
    {
        EXPECT_EQ(run.strErr, "");
        EXPECT_FALSE(run.strOut.empty());
        return Json::parse(run.strOut);
    }


    // Root "Material Category" holding Steel; below it Polymers (empty) and
    // Metals with Aluminium and a second Steel sharing the first's record.
    // Steel's record is at offset 0, Aluminium's at 10000.
    std::string BuildSmallLibrary(const std::string& strName = "lib")
    {
        // The path has no extension; the helpers add .idx and .mat to it, and the tool is given it
        // in either form.
        const std::string strBase = PathOf(strName);
        CMatDatabase database(strBase.c_str(), "Material Category");
        // Puts an empty data file in place before any values are stored. The temporary stream
        // closes at the end of the statement, so the engine finds the file closed.
        std::ofstream(database.GetDataFile(), std::ios::binary);
        CMatCategory* pRoot = database.GetRoot();
        // A new category goes in front of its siblings, so Metals, added before Polymers, is
        // listed after it. Materials behave alike: Steel is added to Metals first and listed
        // behind Aluminium. Changing this order changes the tree output and what is lost when the
        // index is cut short.
        CMatCategory* pMetals = database.AddCategory(pRoot, "Metals");
        database.AddCategory(pRoot, "Polymers");
        CMaterial* pSteel = database.NewMaterial(pRoot, "Steel", "root steel");
        // A second material of an existing type joins the record of that type instead of getting
        // its own. That is why values are stored for Steel once, and why three materials make two
        // records and 2 * 10000 = 20000 bytes of data.
        database.NewMaterial(pMetals, "Steel", "metal steel");
        CMaterial* pAluminium = database.NewMaterial(pMetals, "Aluminium", "6061");
        // Steel comes before Aluminium here as it does above, which gives the offsets 0 and 10000
        // that many tests write out as numbers.
        SetStoredValues(database, pSteel, STEEL_VALUES, "alice");
        SetStoredValues(database, pAluminium, ALUMINIUM_VALUES, "bob");
        // System 4 differs from the 0 of a new library, so info can show it only by reading the
        // stored header. Show without --system still prints system 0, whatever is set here.
        database.SetUnitSystem(4);
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns nothing.
        EXPECT_TRUE(database.Save());
        return strBase;
    }

    // Reads the expected time through the engine, since it depends on when the library was built.
    // Opening read-only keeps the helper from changing the files under test. A type that has no
    // record gives an empty text.
    static std::string UpdatedText(const std::string& strBase, const char* pszType)
    {
        CMatDatabase database(strBase.c_str());
        EXPECT_TRUE(database.Open(strBase.c_str(), CMatDatabase::OpenMode::ReadOnly));
        const CMatData* pRecord = database.FindData(pszType);
        return pRecord ? pRecord->GetTime().FormatListTime() : "";
    }

    // Start of the index's material record with this (unique) description.
    static std::size_t MaterialRecordAt(const Bytes& index, const std::string& strDescription)
    {
        // The index is binary, so the text is built from a range of bytes; built from a pointer it
        // would end at the first zero byte.
        const std::string strText(index.begin(), index.end());
        // The description identifies the entry because the type cannot: two entries are of type
        // Steel. Adding the character '\0' makes the match end where the stored text ends. It may
        // still begin inside a longer one, so "steel" alone would hit "root steel"; pass the full
        // description.
        const std::size_t nAt = strText.find(strDescription + '\0');
        EXPECT_NE(nAt, std::string::npos) << strDescription;
        return nAt - IndexFormat::OFFSET_DESCRIPTION;
    }

    // Changes the offset of one entry and leaves the other members of its type alone, which is how
    // two Steels come to disagree. The value is not checked, so offsets below zero or past the end
    // of the data file can be written.
    static void SetStoredOffset(const std::string& strBase, const std::string& strDescription,
                                std::int32_t nOffset)
    {
        Bytes index = ReadBytes(strBase + ".idx");
        const std::size_t nRecord = MaterialRecordAt(index, strDescription);
        ByteCodec::PutInt32(index.data() + nRecord + IndexFormat::OFFSET_DATA_OFFSET, nOffset);
        WriteBytes(strBase + ".idx", index);
    }

    // Makes an entry one whose record was never written.
    static void DropRecord(const std::string& strBase, const std::string& strDescription)
    {
        // This call writes the index file itself, so the bytes must be read after it. A buffer
        // read earlier would bring the old offset back when it is written below.
        SetStoredOffset(strBase, strDescription, -1);
        Bytes index = ReadBytes(strBase + ".idx");
        const std::size_t nRecord = MaterialRecordAt(index, strDescription);
        // Both fields have to be -1 for an entry without a record. With the offset left in place,
        // check reports record_without_stored_size instead.
        ByteCodec::PutInt32(index.data() + nRecord + IndexFormat::OFFSET_STORED_SIZE, -1);
        WriteBytes(strBase + ".idx", index);
    }

    // Alters the number in the header and nothing else, so the rest of the index stays as the
    // engine saved it. Tests use 299 for a library to be upgraded and 301 for one that is too new.
    static void SetVersion(const std::string& strBase, std::int32_t nVersion)
    {
        Bytes index = ReadBytes(strBase + ".idx");
        ByteCodec::PutInt32(index.data() + IndexFormat::OFFSET_VERSION, nVersion);
        WriteBytes(strBase + ".idx", index);
    }

    // The files of the test's folder apart from the captured output.
    std::set<std::string> LibraryFiles() const
    {
        // A set, because a directory is listed in no fixed order and the tests compare two
        // listings.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        // The captured output appears in the same folder once the tool has run, so a listing made
        // before the first run would otherwise differ from one made after it.
        names.erase("stdout.txt");
        names.erase("stderr.txt");
        return names;
    }
};

// ------------------------------------------------------------------- new

TEST_F(LibraryCommandsTest, NewCreatesAnEmptyLibraryAndNeverOverwritesOne)
{
    const std::string strBase = PathOf("fresh");
    // The name is given with .mat here and without extension below; both must lead to the same
    // pair of files.
    const CToolRun created = Run({"new", strBase + ".mat"});
    EXPECT_EQ(created.nExit, 0) << created.strErr;
    // Even an empty library has an index with its header and root category, while the data file
    // exists with no bytes in it.
    EXPECT_EQ(std::filesystem::file_size(strBase + ".idx"), 32032u);
    EXPECT_EQ(std::filesystem::file_size(strBase + ".mat"), 0u);

    const CToolRun info = Run({"info", strBase, "--json"});
    EXPECT_EQ(info.nExit, 0);
    EXPECT_EQ(info.strOut,
              "{\"version\":300,\"unit_system\":0,\"unit_system_name\":\"SI units in meter\","
              "\"deleted\":0,\"has_root\":true,\"categories\":1,\"materials\":0,"
              "\"shared_records\":0,\"data_file_size\":0,\"unused_records\":0}\n");
    EXPECT_EQ(Run({"tree", strBase, "--json"}).strOut,
              "{\"name\":\"Material Category\",\"materials\":[],\"children\":[]}\n");

    // A second new over either file of an existing library is refused.
    const std::string strLibrary = BuildSmallLibrary();
    const Bytes index = ReadBytes(strLibrary + ".idx");
    const Bytes data = ReadBytes(strLibrary + ".mat");
    // The library is named once by its base and once by its index file, since a refusal that
    // compared only the name as typed could miss one of them.
    for (const std::string& strTarget : {strLibrary, strLibrary + ".idx"})
    {
        const CToolRun refused = Run({"new", strTarget});
        EXPECT_NE(refused.nExit, 0);
        EXPECT_NE(refused.strErr.find("already exists"), std::string::npos) << refused.strErr;
        EXPECT_EQ(refused.strOut, "");
    }
    std::filesystem::remove(PathOf("half.mat"));
    // Only the data file exists here. New must still refuse, and must not leave an index beside
    // the foreign data file.
    std::ofstream(PathOf("half.mat")) << "x";
    EXPECT_NE(Run({"new", PathOf("half")}).nExit, 0);
    EXPECT_FALSE(std::filesystem::exists(PathOf("half.idx")));
    // Compared after all the refused attempts, so a write by either of them is noticed.
    EXPECT_EQ(ReadBytes(strLibrary + ".idx"), index);
    EXPECT_EQ(ReadBytes(strLibrary + ".mat"), data);
}

// ------------------------------------------------------------------ info

TEST_F(LibraryCommandsTest, InfoReportsHeaderAndCounts)
{
    // The root counts as a category, which makes three with Metals and Polymers. Materials counts
    // entries and shared records counts types with a record, so the two Steels add two to the
    // first and one to the second.
    const std::string strBase = BuildSmallLibrary();
    const CToolRun text = Run({"info", strBase});
    EXPECT_EQ(text.nExit, 0);
    EXPECT_EQ(text.strOut,
              "version: 300\n"
              "unit system: 4 (U.S. Customary in inch)\n"
              "deleted: 0\n"
              "root: yes\n"
              "categories: 3\n"
              "materials: 3\n"
              "shared records: 2\n"
              "data file size: 20000\n"
              "unused records: 0\n");
    EXPECT_EQ(text.strErr, "");

    // The same library named by its index file, to show that a reading command takes that form
    // too.
    const Json info = ParsedOutput(Run({"info", strBase + ".idx", "--json"}));
    const Json expected = {{"version", 300},        {"unit_system", 4},
                           {"unit_system_name", "U.S. Customary in inch"},
                           {"deleted", 0},          {"has_root", true},
                           {"categories", 3},       {"materials", 3},
                           {"shared_records", 2},   {"data_file_size", 20000},
                           {"unused_records", 0}};
    EXPECT_EQ(info, expected);
}

TEST_F(LibraryCommandsTest, LibraryWithoutRootHasNoTree)
{
    const std::string strBase = PathOf("bare");
    // The parentheses matter: they ask for that many zero bytes, where braces would ask for a list
    // of two elements. The bytes are the reserved start of an index, with no category after the
    // header.
    Bytes index(IndexFormat::INDEX_RESERVED_SIZE, 0);
    ByteCodec::PutInt32(index.data() + IndexFormat::OFFSET_VERSION, 300);
    // The unit systems run from 0 to 4, so 9 has no name. Info must report the number as stored
    // with a null name, and not fail or fall back to another system.
    ByteCodec::PutInt32(index.data() + IndexFormat::OFFSET_UNIT_SYSTEM, 9);
    WriteBytes(strBase + ".idx", index);

    const Json info = ParsedOutput(Run({"info", strBase, "--json"}));
    EXPECT_EQ(info["has_root"], false);
    EXPECT_EQ(info["categories"], 0);
    EXPECT_EQ(info["unit_system"], 9);
    EXPECT_TRUE(info["unit_system_name"].is_null());
    EXPECT_EQ(info["data_file_size"], 0);  // no data file at all
    EXPECT_EQ(Run({"tree", strBase, "--json"}).strOut, "null\n");
    EXPECT_EQ(Run({"tree", strBase}).strOut, "(no root category)\n");
    // With no entries, nothing points into the absent data file, so its absence is no finding. A
    // library that has entries with offsets gets one finding for each of them in the same
    // situation.
    EXPECT_EQ(Run({"check", strBase}).nExit, 0);
}

// ------------------------------------------------------------------ tree

TEST_F(LibraryCommandsTest, TreeListsCategoriesAndMaterialsInStoredOrder)
{
    const std::string strBase = BuildSmallLibrary();
    // Both Steel entries show this one time, since the time belongs to the shared record and not
    // to the entry.
    const std::string strSteelTime = UpdatedText(strBase, "Steel");
    const std::string strAluminiumTime = UpdatedText(strBase, "Aluminium");
    // An empty text here would mean that the type was not found, and the expected output below
    // would be built on nothing. The test stops at this point instead.
    ASSERT_EQ(strSteelTime.size(), 20u) << strSteelTime;

    // Builds one material as the tree prints it. The JSON type used here keeps keys in the order
    // they are given, so this order is part of what the test demands.
    const auto Material = [](const char* pszType, const char* pszDescription, int nOffset,
                             const std::string& strTime) {
        return Json{{"type", pszType},   {"description", pszDescription},
                    {"offset", nOffset}, {"stored_size", DATA_BLOCK_SIZE},
                    {"updated", strTime}};
    };
    Json expected;
    expected["name"] = "Material Category";
    expected["materials"] = Json::array({Material("Steel", "root steel", 0, strSteelTime)});
    expected["children"] = Json::array(
        {Json{{"name", "Polymers"}, {"materials", Json::array()}, {"children", Json::array()}},
         Json{{"name", "Metals"},
              {"materials", Json::array({Material("Aluminium", "6061", 10000, strAluminiumTime),
                                         Material("Steel", "metal steel", 0, strSteelTime)})},
              {"children", Json::array()}}});
    const CToolRun json = Run({"tree", strBase, "--json"});
    EXPECT_EQ(json.nExit, 0);
    // Compared as text because parsing would hide differences in spacing and in the final newline.
    EXPECT_EQ(json.strOut, expected.dump() + "\n");  // keys in the documented order

    const CToolRun text = Run({"tree", strBase});
    EXPECT_EQ(text.nExit, 0);
    EXPECT_EQ(text.strOut,
              "Material Category\n"
              "  - Steel  \"root steel\"  offset 0  stored 9744  updated " + strSteelTime + "\n"
              "  Polymers\n"
              "  Metals\n"
              "    - Aluminium  \"6061\"  offset 10000  stored 9744  updated " +
                  strAluminiumTime + "\n"
              "    - Steel  \"metal steel\"  offset 0  stored 9744  updated " + strSteelTime +
                  "\n");
}

// A chain of 20000 categories would need as many nested calls in a recursive walk, and the 50000
// siblings do the same to a walk that recurses from one sibling to the next. The tree, info and
// check commands must all get through both.
TEST_F(LibraryCommandsTest, DeepAndWideTreesAreWalkedWithoutRecursion)
{
    constexpr int DEPTH = 20000;
    constexpr int SIBLINGS = 50000;
    const std::string strBase = PathOf("big");
    {
        // The database lives in its own block, so it is destroyed before the tool opens the files.
        CMatDatabase database(strBase.c_str(), "Material Category");
        std::ofstream(database.GetDataFile(), std::ios::binary);
        CMatCategory* pCategory = database.GetRoot();
        for (int i = 0; i < DEPTH; ++i)
            pCategory = database.AddCategory(pCategory, "deep");
        database.NewMaterial(pCategory, "Bottom", "deepest");
        for (int i = 0; i < SIBLINGS; ++i)
            database.AddCategory(database.GetRoot(), "wide");
        ASSERT_TRUE(database.Save());
    }

    const CToolRun tree = Run({"tree", strBase, "--json"});
    ASSERT_EQ(tree.nExit, 0) << tree.strErr;
    const Json parsed = Json::parse(tree.strOut);
    const Json& children = parsed["children"];
    // The root has the 50000 wide categories and the first link of the chain, 50001 children. This
    // is fatal because back() below needs a child to exist.
    ASSERT_EQ(children.size(), static_cast<std::size_t>(SIBLINGS + 1));
    // The deep chain was added first, so it is the last child.
    const Json* pNode = &children.back();
    // The count starts at 1 because the pointer already stands on the first category of the chain.
    // Each step goes down one level, and the walk ends at the category without children, at 20000.
    // Had the pointer started on a wide category, the count would stay 1.
    int nDepth = 1;
    while (!(*pNode)["children"].empty())
    {
        pNode = &(*pNode)["children"][0];
        ++nDepth;
    }
    EXPECT_EQ(nDepth, DEPTH);
    EXPECT_EQ((*pNode)["materials"][0]["type"], "Bottom");

    const Json info = ParsedOutput(Run({"info", strBase, "--json"}));
    // The root, the chain and the siblings: 1 + 20000 + 50000 = 70001.
    EXPECT_EQ(info["categories"], 1 + DEPTH + SIBLINGS);
    const CToolRun check = Run({"check", strBase, "--json"});
    EXPECT_EQ(check.nExit, 0) << check.strOut;
}

// ------------------------------------------------------------------ show

TEST_F(LibraryCommandsTest, ShowGivesStoredValuesAndMembers)
{
    const std::string strBase = BuildSmallLibrary();
    const CToolRun json = Run({"show", strBase, "Steel", "--json"});
    EXPECT_EQ(json.nExit, 0) << json.strErr;
    // Keys and values are paired by position, so VALUE_KEYS and the value tables must keep the
    // same row order. The keys go in one after another, which also fixes their order in the dump.
    Json values;
    for (std::size_t i = 0; i < VALUE_KEYS.size(); ++i)
        values[VALUE_KEYS[i].first] = STEEL_VALUES[i].second;
    // The object has no system and no labels, which appear only when --system is given. Members
    // lists Metals before the root, although the root's Steel was added first.
    const Json expected = {{"type", "Steel"},
                           {"updated", UpdatedText(strBase, "Steel")},
                           {"check_in", "alice"},
                           {"values", values},
                           {"members", Json::array({METALS_PATH, ROOT_PATH})}};
    EXPECT_EQ(json.strOut, expected.dump() + "\n");
    // Numbers are the shortest text that reads back as the same double.
    EXPECT_NE(json.strOut.find("\"poisson_ratio\":0.30000000000000004,"), std::string::npos);
    // Compares the number after a round trip through text. Exact equality is right here, because
    // the printed digits must give back the same double.
    EXPECT_EQ(Json::parse(json.strOut)["values"]["thermal_expansion"].get<double>(), 1.2e-5);

    const CToolRun text = Run({"show", strBase, "Steel"});
    EXPECT_EQ(text.nExit, 0);
    const std::vector<std::string> lines = Lines(text.strOut);
    // Four heading lines, eight values, the member count and two paths: 4 + 8 + 1 + 2 = 15. The
    // indexes below depend on this, so the test stops if the count differs.
    ASSERT_EQ(lines.size(), 15u) << text.strOut;
    EXPECT_EQ(lines[0], "type: Steel");
    EXPECT_EQ(lines[1], "updated: " + UpdatedText(strBase, "Steel"));
    EXPECT_EQ(lines[2], "check-in: alice");
    EXPECT_EQ(lines[3], "unit system: 0 (SI units in meter)");
    // A search from the back limited to position 0 is a test for how the line begins. The value
    // itself is covered by the JSON comparison above.
    EXPECT_EQ(lines[4].rfind("modulus of elasticity: ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[6], "Poisson's ratio: 0.30000000000000004");
    EXPECT_EQ(lines[12], "members: 2");
    EXPECT_EQ(lines[13], std::string("  ") + METALS_PATH);
    EXPECT_EQ(lines[14], std::string("  ") + ROOT_PATH);
}

TEST_F(LibraryCommandsTest, ShowConvertsIntoTheChosenUnitSystem)
{
    // Aluminium's stored SI values worked out by hand from the unit tables.
    struct Case { int nSystem; const char* pszKey; double dValue; const char* pszLabel; };
    // The expected numbers are written out and not taken from the engine's conversion, so an error
    // in that conversion cannot confirm itself. In system 2, for example, 69e9 / 1e6 gives 69000
    // and 2700 / 1e9 gives 2.7e-6. Poisson's ratio has no unit, so it keeps its value and gets an
    // empty label.
    const Case cases[] = {
        {0, "elastic_modulus", 69.0e9, "(Pa)"},
        {0, "mass_density", 2700.0, "(kg)/(m)(m)(m)"},
        {0, "thermal_expansion", 2.3e-5, "1/(C)"},
        {1, "elastic_modulus", 6.9e11, "(dyne)/(cm)(cm)"},  // 69e9 / 0.1
        {1, "mass_density", 2.7, "(g)/(cm)(cm)(cm)"},       // 2700 / 1000
        {2, "elastic_modulus", 69000.0, "(MPa)"},
        {2, "tensile_yield", 276.0, "(MPa)"},
        {2, "mass_density", 2.7e-6, "(kg)/(mm)(mm)(mm)"},
        {4, "elastic_modulus", 10007607.231874084, "(psi)"},     // 69e9 / 6894.755
        {4, "tensile_yield", 40030.42892749634, "(psi)"},        // 276e6 / 6894.755
        {4, "mass_density", 0.09762238808966903, "(lbm)/(in)(in)(in)"},
        {4, "thermal_expansion", 1.2777778800000001e-05, "1/(F)"},
        {4, "poisson_ratio", 0.33, ""},
    };
    const std::string strBase = BuildSmallLibrary();
    for (const Case& c : cases)
    {
        const CToolRun run =
            Run({"show", strBase, "Aluminium", "--json", "--system", std::to_string(c.nSystem)});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        const Json shown = Json::parse(run.strOut);
        EXPECT_EQ(shown["system"], c.nSystem);
        // Allows the last few bits to differ, because the result depends on the order in which the
        // factors are applied. The stored values in system 0 pass the same check.
        EXPECT_DOUBLE_EQ(shown["values"][c.pszKey].get<double>(), c.dValue) << c.pszKey << c.nSystem;
        EXPECT_EQ(shown["labels"][c.pszKey], c.pszLabel) << c.pszKey << c.nSystem;
    }

    CUnitSystemSet systems;
    const CToolRun text = Run({"show", strBase, "Aluminium", "--system", "3"});
    EXPECT_EQ(text.nExit, 0);
    // Here the label does come from the engine. The text output must put that same label after the
    // number, separated by a space and ending the line.
    const std::string strDensityLabel = GetQuantityLabel(systems.Get(3), QUANTITY_DENSITY);
    EXPECT_NE(text.strOut.find("unit system: 3 (U.S. Customary in feet)\n"), std::string::npos);
    EXPECT_NE(text.strOut.find(" " + strDensityLabel + "\n"), std::string::npos) << text.strOut;
    EXPECT_NE(text.strOut.find("Poisson's ratio: 0.33\n"), std::string::npos) << text.strOut;
}

TEST_F(LibraryCommandsTest, ShowOfATypeWithoutRecordGivesZeros)
{
    const std::string strBase = BuildSmallLibrary();
    // An entry without a record is still a known type: show succeeds with zeros and prints nothing
    // on standard error. An offset beyond the data file is different and makes show fail with
    // "cannot be read".
    DropRecord(strBase, "6061");
    const Json shown = ParsedOutput(Run({"show", strBase, "Aluminium", "--json"}));
    for (const auto& [pszKey, nSlot] : VALUE_KEYS)
        EXPECT_EQ(shown["values"][pszKey], 0.0) << pszKey;
}

// ----------------------------------------------------------------- check

TEST_F(LibraryCommandsTest, CheckFindsASoundLibrarySound)
{
    const std::string strBase = BuildSmallLibrary();
    const CToolRun text = Run({"check", strBase});
    EXPECT_EQ(text.nExit, 0);
    EXPECT_EQ(text.strOut, strBase + ": sound\nshared records: 2\ndata file size: 20000\n"
                                     "unused records: 0\n");
    const CToolRun json = Run({"check", strBase, "--json"});
    EXPECT_EQ(json.nExit, 0);
    EXPECT_EQ(json.strOut, "{\"sound\":true,\"shared_records\":2,\"data_file_size\":20000,"
                           "\"unused_records\":0,\"findings\":[]}\n");
}

TEST_F(LibraryCommandsTest, CheckAcceptsEntriesWithoutRecordAndCountsUnusedRecords)
{
    // Aluminium loses its record: -1 is no fault, and its old record is unused.
    const std::string strBase = BuildSmallLibrary();
    // The data file keeps its 20000 bytes, room for two records, while only offset 0 is still in
    // use. That leaves one unused.
    DropRecord(strBase, "6061");
    const CToolRun run = Run({"check", strBase, "--json"});
    EXPECT_EQ(run.nExit, 0) << run.strOut;
    const Json report = Json::parse(run.strOut);
    EXPECT_EQ(report["sound"], true);
    EXPECT_EQ(report["unused_records"], 1);
    EXPECT_EQ(ParsedOutput(Run({"info", strBase, "--json"}))["unused_records"], 1);
}

TEST_F(LibraryCommandsTest, InfoCountsARecordBetweenTheUsualPlacesAsUsed)
{
    // Records may start anywhere: one at 5000 shares no place with the one at 0.
    const std::string strBase = BuildSmallLibrary();
    // The file has room for 20000 / 10000 = 2 records and the offsets 0 and 5000 are two different
    // ones, so none is unused. Counting by fixed places would see 5000 as part of the first place
    // and report one unused. With both entries at 0 there is one offset, and one unused record.
    SetStoredOffset(strBase, "6061", 5000);
    EXPECT_EQ(ParsedOutput(Run({"info", strBase, "--json"}))["unused_records"], 0);
    SetStoredOffset(strBase, "6061", 0);
    EXPECT_EQ(ParsedOutput(Run({"info", strBase, "--json"}))["unused_records"], 1);
}

// One way to break a fresh small library and the single finding that check must give for it. When
// pszType is null, the path and the offset are not compared.
struct CFaultCase
{
    // Serves as the trace text and as the library's file name too, so it has to be usable as a
    // name in the folder and differ from case to case.
    const char* pszName;
    // Gets the base path after the library is saved and changes its files on disk.
    std::function<void(const std::string& strBase)> breakLibrary;
    const char* pszKind;
    const char* pszType;  // nullptr: a finding about the whole library, of no entry
    const char* pszPath;
    // The offset as it stands in the index entry, which the finding repeats even when it is
    // negative or past the end.
    std::int32_t nOffset;
    int nUnusedRecords;  // a record that no offset inside the file points at
};

TEST_F(LibraryCommandsTest, CheckFindsEachKindOfFault)
{
    // Returns a function that sets the offset later, once the library exists. It copies its
    // captures, because the parameters are gone by the time it is called; capturing them by
    // reference would leave them dangling.
    const auto StoredOffset = [](const char* pszDescription, std::int32_t nOffset) {
        return [=](const std::string& strBase) {
            SetStoredOffset(strBase, pszDescription, nOffset);
        };
    };
    // The offsets sit at the edges of the rule. 20000 is the first one outside the file. 10001
    // starts inside, but a full place of 10000 bytes from there would end at 20001, one past the
    // end, although the stored 9744 bytes would fit. The value -2 shows that only -1 means an
    // entry without a record.
    const CFaultCase cases[] = {
        {"offset at the end of the data file", StoredOffset("6061", 20000),
         "offset_outside_data_file", "Aluminium", METALS_PATH, 20000, 1},
        {"record running past the end", StoredOffset("6061", 10001), "record_cut_short",
         "Aluminium", METALS_PATH, 10001, 1},
        {"record without a stored size", [](const std::string& strBase) {
             // The offset stays valid and only the size is taken away. The record at 10000 is
             // still pointed at, so it does not count as unused.
             Bytes index = ReadBytes(strBase + ".idx");
             const std::size_t nRecord = MaterialRecordAt(index, "6061");
             ByteCodec::PutInt32(index.data() + nRecord + IndexFormat::OFFSET_STORED_SIZE, -1);
             WriteBytes(strBase + ".idx", index);
         }, "record_without_stored_size", "Aluminium", METALS_PATH, 10000, 0},
        {"negative offset other than -1", StoredOffset("6061", -2), "offset_outside_data_file",
         "Aluminium", METALS_PATH, -2, 1},
        {"record of another type", [](const std::string& strBase) {
             // Aluminium's record starts at 10000 and begins with its type name, so this changes
             // the name in the data file while the index still says Aluminium.
             Bytes data = ReadBytes(strBase + ".mat");
             ByteCodec::PutText(data.data() + 10000, DataFormat::NAME_SIZE, "Bogus");
             WriteBytes(strBase + ".mat", data);
         }, "type_mismatch", "Aluminium", METALS_PATH, 10000, 0},
        // Opening would make the later member take the record's offset 0.
        {"members of one type on two offsets", StoredOffset("metal steel", 10000),
         "members_apart", "Steel", METALS_PATH, 10000, 0},
        // The index ends inside Aluminium's record: what follows in the tree is lost.
        {"index cut inside its category tree", [](const std::string& strBase) {
             // Keeps the first ten bytes of Aluminium's entry. The Steel in Metals is stored after
             // it and is lost too, which leaves three categories and the root's Steel. With just
             // that one record in use, the other counts as unused.
             Bytes index = ReadBytes(strBase + ".idx");
             index.resize(MaterialRecordAt(index, "6061") + 10);
             WriteBytes(strBase + ".idx", index);
         }, "index_cut_short", nullptr, nullptr, 0, 1},
    };
    for (const CFaultCase& fault : cases)
    {
        SCOPED_TRACE(fault.pszName);
        const std::string strBase = BuildSmallLibrary(fault.pszName);
        fault.breakLibrary(strBase);

        const CToolRun json = Run({"check", strBase, "--json"});
        EXPECT_EQ(json.nExit, 1) << json.strErr;
        const Json report = Json::parse(json.strOut);
        EXPECT_EQ(report["sound"], false);
        EXPECT_EQ(report["unused_records"], fault.nUnusedRecords);
        // One fault must give one finding. Steel moved to 10000 points at Aluminium's record, for
        // instance, yet is reported as members_apart alone and not as a type mismatch as well.
        ASSERT_EQ(report["findings"].size(), 1u) << json.strOut;
        const Json& finding = report["findings"][0];
        EXPECT_EQ(finding["kind"], fault.pszKind);
        if (fault.pszType != nullptr)
        {
            EXPECT_EQ(finding["type"], fault.pszType);
            EXPECT_EQ(finding["path"], fault.pszPath);
            EXPECT_EQ(finding["offset"], fault.nOffset);
        }

        const CToolRun text = Run({"check", strBase});
        EXPECT_EQ(text.nExit, 1);
        const std::vector<std::string> lines = Lines(text.strOut);
        ASSERT_GE(lines.size(), 2u);
        // The singular is used for one finding. The findings follow this line, then the summary
        // counts.
        EXPECT_EQ(lines[0], strBase + ": 1 finding");
        if (fault.pszType != nullptr)
            EXPECT_NE(lines[1].find(std::string(fault.pszType) + " in " + fault.pszPath),
                      std::string::npos)
                << lines[1];
        else
            EXPECT_EQ(lines[1], "index cut short inside its category tree: only 3 categories "
                                "and 1 materials could be read");
    }
}

// Two faults at once, to fix the order of findings and the extra key of each kind: record_offset
// for members apart and stored_type for a mismatch. Steel is reported before Aluminium, although
// the tree lists Aluminium first.
TEST_F(LibraryCommandsTest, CheckReportsTheFoundFaultsInDetail)
{
    const std::string strBase = BuildSmallLibrary();
    Bytes data = ReadBytes(strBase + ".mat");
    ByteCodec::PutText(data.data() + 10000, DataFormat::NAME_SIZE, "Bogus");
    WriteBytes(strBase + ".mat", data);
    SetStoredOffset(strBase, "metal steel", 10000);
    const CToolRun run = Run({"check", strBase, "--json"});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strOut,
              "{\"sound\":false,\"shared_records\":2,\"data_file_size\":20000,"
              "\"unused_records\":0,\"findings\":["
              "{\"kind\":\"members_apart\",\"type\":\"Steel\",\"path\":\"~\\\\Material "
              "Category\\\\Metals\\\\\",\"offset\":10000,\"record_offset\":0},"
              "{\"kind\":\"type_mismatch\",\"type\":\"Aluminium\",\"path\":\"~\\\\Material "
              "Category\\\\Metals\\\\\",\"offset\":10000,\"stored_type\":\"Bogus\"}]}\n");
    const std::vector<std::string> lines = Lines(Run({"check", strBase}).strOut);
    // A heading, two findings and the three summary lines that a sound library gets too.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], std::string("members apart: Steel in ") + METALS_PATH +
                            " at offset 10000, its shared record at offset 0");
    EXPECT_EQ(lines[2], std::string("record type differs: Aluminium in ") + METALS_PATH +
                            " at offset 10000 holds a record of \"Bogus\"");
}

// A missing data file is taken as one of size 0 and not as an error, so check finishes with exit
// 1. Even offset 0 then lies outside. Findings go by entry and not by record, so the two Steels
// give one each: three in all.
TEST_F(LibraryCommandsTest, CheckOfALibraryWithoutDataFileFindsEveryRecordOutside)
{
    const std::string strBase = BuildSmallLibrary();
    std::filesystem::remove(strBase + ".mat");
    const CToolRun run = Run({"check", strBase, "--json"});
    EXPECT_EQ(run.nExit, 1);
    const Json report = Json::parse(run.strOut);
    ASSERT_EQ(report["findings"].size(), 3u);
    for (const Json& finding : report["findings"])
    {
        EXPECT_EQ(finding["kind"], "offset_outside_data_file");
        EXPECT_EQ(finding["data_file_size"], 0);
    }
}

TEST_F(LibraryCommandsTest, NamesThatAreNotUtf8StillGiveValidJson)
{
    const std::string strBase = BuildSmallLibrary();
    Bytes data = ReadBytes(strBase + ".mat");
    // The two last bytes cannot occur like this in UTF-8, and the mismatch makes check print the
    // name. The JSON library refuses such bytes both when writing and when parsing, so the tool
    // has to replace them; that the output parses below is the proof.
    ByteCodec::PutText(data.data() + 10000, DataFormat::NAME_SIZE, "Stahl \xb0\xff");
    WriteBytes(strBase + ".mat", data);
    const CToolRun run = Run({"check", strBase, "--json"});
    EXPECT_EQ(run.nExit, 1);
    const Json report = Json::parse(run.strOut);
    EXPECT_EQ(report["findings"][0]["kind"], "type_mismatch");
    EXPECT_EQ(Run({"tree", strBase, "--json"}).nExit, 0);
}

// --------------------------------------------------- reading never writes

TEST_F(LibraryCommandsTest, ReadingCommandsLeaveBothFilesByteIdentical)
{
    // Three libraries for three temptations to write: a current one, one whose version calls for
    // an upgrade, and one whose members disagree, which opening would bring together.
    const std::string strCurrent = BuildSmallLibrary("current");
    // An older version, which opening for editing would rewrite at once.
    const std::string strOlder = BuildSmallLibrary("older");
    SetVersion(strOlder, 299);
    // A broken one, whose check has findings.
    const std::string strBroken = BuildSmallLibrary("broken");
    SetStoredOffset(strBroken, "metal steel", 10000);

    // The library is left out of these lists and put in at the second place for each run.
    const std::vector<std::vector<std::string>> commands = {
        {"info"},           {"info", "--json"},
        {"tree"},           {"tree", "--json"},
        {"show", "Steel"},  {"show", "Steel", "--json", "--system", "4"},
        {"check"},          {"check", "--json"},
    };
    for (const std::string& strBase : {strCurrent, strOlder, strBroken})
    {
        const Bytes index = ReadBytes(strBase + ".idx");
        const Bytes data = ReadBytes(strBase + ".mat");
        const std::set<std::string> filesBefore = LibraryFiles();
        // Taken by value, because the library's path is inserted into the list and the original
        // serves the next library.
        for (std::vector<std::string> args : commands)
        {
            args.insert(args.begin() + 1, strBase);
            const CToolRun run = Run(args);
            // Exit 1 is allowed because check returns it for the broken library. A higher code
            // would mean that the command failed, and unchanged files would then prove nothing.
            EXPECT_LE(run.nExit, 1) << args[0] << ' ' << strBase << run.strErr;
            EXPECT_EQ(ReadBytes(strBase + ".idx"), index) << args[0] << ' ' << strBase;
            EXPECT_EQ(ReadBytes(strBase + ".mat"), data) << args[0] << ' ' << strBase;
        }
        // The byte comparisons cover the two known files; this one catches a temporary file left
        // beside them.
        EXPECT_EQ(LibraryFiles(), filesBefore);
    }
    EXPECT_EQ(ParsedOutput(Run({"info", strOlder, "--json"}))["version"], 299);
}

// --------------------------------------------------------------- compact

TEST_F(LibraryCommandsTest, CompactRemovesUnusedRecords)
{
    const std::string strBase = BuildSmallLibrary();
    {
        // Deletes through the engine, which drops the entry but leaves the record's bytes in the
        // data file: the size stays 20000 with one record unused. The block ends before the tool
        // opens the files.
        CMatDatabase database(strBase.c_str());
        ASSERT_TRUE(database.Open(strBase.c_str()));
        CMaterial* pAluminium = database.FindData("Aluminium")->GetFirst();
        ASSERT_EQ(database.DeleteMaterial(pAluminium), 1);
        ASSERT_TRUE(database.Save());
    }
    const Json before = ParsedOutput(Run({"info", strBase, "--json"}));
    EXPECT_EQ(before["deleted"], 1);
    EXPECT_EQ(before["unused_records"], 1);
    EXPECT_EQ(Run({"check", strBase}).nExit, 0);  // unused records are no fault
    // Taken before compaction and compared whole afterwards, so the values, the time, the check-in
    // name and the members of the remaining type must all survive the rewriting.
    const Json steelBefore = ParsedOutput(Run({"show", strBase, "Steel", "--json"}));

    const CToolRun compact = Run({"compact", strBase});
    EXPECT_EQ(compact.nExit, 0) << compact.strErr;
    EXPECT_NE(compact.strOut.find("20000 -> 10000 bytes"), std::string::npos) << compact.strOut;
    EXPECT_EQ(std::filesystem::file_size(strBase + ".mat"), 10000u);

    const Json after = ParsedOutput(Run({"info", strBase, "--json"}));
    EXPECT_EQ(after["deleted"], 0);
    EXPECT_EQ(after["unused_records"], 0);
    // Aluminium's record is gone, and the one left is shared by the two Steels.
    EXPECT_EQ(after["shared_records"], 1);
    EXPECT_EQ(ParsedOutput(Run({"show", strBase, "Steel", "--json"})), steelBefore);
    EXPECT_EQ(Run({"check", strBase}).nExit, 0);
    // Names used while files are being replaced. Their presence would mean that a temporary file
    // was not renamed or removed; "lib" is the default name of the small library.
    for (const char* pszLeftOver : {"lib.idx$", "lib.mat$", "lib.idx.saving", "lib.idx$.saving"})
        EXPECT_FALSE(std::filesystem::exists(PathOf(pszLeftOver))) << pszLeftOver;
}

TEST_F(LibraryCommandsTest, CompactRefusesALibraryWithFindingsUnlessForced)
{
    // Each library is compacted twice, first without --force and then with it, on the same files.
    // The second run relies on the first having changed nothing.
    struct Case
    {
        const char* pszName;
        std::function<void(const std::string&)> breakLibrary;
        int nForcedExit;  // compaction with --force
    };
    // Cutting the data file to 15000 leaves Aluminium's record, which starts at 10000, with 5000
    // of its 9744 bytes. The other three cases have no such half record and can be compacted when
    // forced.
    const Case cases[] = {
        {"members apart", [](const std::string& b) { SetStoredOffset(b, "metal steel", 10000); }, 0},
        {"record of another type", [](const std::string& b) {
             Bytes data = ReadBytes(b + ".mat");
             ByteCodec::PutText(data.data() + 10000, DataFormat::NAME_SIZE, "Bogus");
             WriteBytes(b + ".mat", data);
         }, 0},
        {"offset past the end", [](const std::string& b) { SetStoredOffset(b, "6061", 50000); }, 0},
        // Completing a cut record with zeros is never done, forced or not.
        {"record cut short", [](const std::string& b) { std::filesystem::resize_file(b + ".mat", 15000); }, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strBase = BuildSmallLibrary(c.pszName);
        c.breakLibrary(strBase);
        // Read after the damage, since the refusal must leave the broken state as it is, not
        // restore a sound one.
        const Bytes index = ReadBytes(strBase + ".idx");
        const Bytes data = ReadBytes(strBase + ".mat");
        const CToolRun refused = Run({"compact", strBase});
        // Exit 1 stands for findings, as in check. When --force is given and compaction still
        // cannot be done, the code is 2, that of an error.
        EXPECT_EQ(refused.nExit, 1);
        EXPECT_NE(refused.strErr.find("nothing was written"), std::string::npos) << refused.strErr;
        EXPECT_NE(refused.strErr.find("; the "), std::string::npos) << refused.strErr;
        EXPECT_EQ(ReadBytes(strBase + ".idx"), index);
        EXPECT_EQ(ReadBytes(strBase + ".mat"), data);

        const CToolRun forced = Run({"compact", strBase, "--force"});
        EXPECT_EQ(forced.nExit, c.nForcedExit) << forced.strErr;
        if (c.nForcedExit == 0)
        {
            // Forced compaction has to leave a library without findings, not merely report
            // success.
            const CToolRun check = Run({"check", strBase});
            EXPECT_EQ(check.nExit, 0) << check.strOut;
        }
    }
}

TEST_F(LibraryCommandsTest, APipeInPlaceOfTheDataFileIsAClearErrorNotAHang)
{
    const std::string strBase = BuildSmallLibrary();
    std::filesystem::remove(strBase + ".mat");
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // The commands must therefore look at the kind of file before opening it. For the same reason
    // the test does not read the file itself.
    ASSERT_EQ(::mkfifo((strBase + ".mat").c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"info", strBase}, {"tree", strBase}, {"check", strBase}, {"show", strBase, "Steel"},
        {"compact", strBase}};
    for (const auto& command : commands)
    {
        const CToolRun run = Run(command);
        EXPECT_EQ(run.nExit, 2) << command[0];
        EXPECT_NE(run.strErr.find("not a regular file"), std::string::npos) << run.strErr;
    }
}

TEST_F(LibraryCommandsTest, CompactFailsWhenTheUpgradeFails)
{
    const std::string strBase = BuildSmallLibrary();
    SetVersion(strBase, 299);
    // A directory under the temporary's name makes creating that file fail, whatever rights the
    // user running the test has.
    std::filesystem::create_directory(strBase + ".mat$");  // the temporary cannot be written
    const CToolRun run = Run({"compact", strBase});
    EXPECT_EQ(run.nExit, 2);
    EXPECT_NE(run.strErr.find("upgrade from version 299 failed"), std::string::npos) << run.strErr;
    // The version in the index must still be the old one, so that a later attempt upgrades again.
    EXPECT_EQ(ParsedOutput(Run({"info", strBase, "--json"}))["version"], 299);
}

TEST_F(LibraryCommandsTest, CompactUpgradesAnOlderVersion)
{
    const std::string strBase = BuildSmallLibrary();
    {
        CMatDatabase database(strBase.c_str());
        ASSERT_TRUE(database.Open(strBase.c_str()));
        ASSERT_EQ(database.DeleteMaterial(database.FindData("Aluminium")->GetFirst()), 1);
        ASSERT_TRUE(database.Save());
    }
    // Comes after the database is saved and closed, because saving writes the current version into
    // the header.
    SetVersion(strBase, 299);
    // The sizes are those before and after the upgrade, which compacts.
    const CToolRun compact = Run({"compact", strBase});
    EXPECT_EQ(compact.nExit, 0);
    // Opening the older library already drops the unused record, so a size measured after opening
    // would read 10000 -> 10000. The first figure has to be taken before that.
    EXPECT_NE(compact.strOut.find("data file 20000 -> 10000 bytes"), std::string::npos) << compact.strOut;
    const Json info = ParsedOutput(Run({"info", strBase, "--json"}));
    EXPECT_EQ(info["version"], 300);
    EXPECT_EQ(info["unused_records"], 0);
}

// ---------------------------------------------------------------- errors

TEST_F(LibraryCommandsTest, ErrorsGoToStandardErrorWithNonZeroExit)
{
    // Each library here fails at a different stage: no files, a version above 300, an index of 100
    // bytes where a new one has 32032, a name over 255 characters, and an offset far beyond the
    // 20000 bytes of data.
    const std::string strBase = BuildSmallLibrary();
    const std::string strMissing = PathOf("missing");
    const std::string strNewer = BuildSmallLibrary("newer");
    SetVersion(strNewer, 301);
    const std::string strShort = PathOf("short");
    WriteBytes(strShort + ".idx", Bytes(100, 0));
    const std::string strTooLong = PathOf(std::string(300, 'x'));
    const std::string strBroken = BuildSmallLibrary("broken");
    SetStoredOffset(strBroken, "6061", 999999);
    // Kept to show at the end that no command, compact included, wrote to a library of a newer
    // version.
    const Bytes newerIndex = ReadBytes(strNewer + ".idx");
    const Bytes newerData = ReadBytes(strNewer + ".mat");

    struct CErrorCase
    {
        // The arguments as typed after the program's name, so an empty list is a call without a
        // command.
        std::vector<std::string> args;
        std::string mentions;  // in the error text; empty: anything
    };
    // The type of 100000 characters shows that a long argument is shortened in the message: its
    // first 80 characters and the full length are given. "steel" shows that types are matched by
    // case, and system 5 is the first number past the known ones.
    const CErrorCase cases[] = {
        {{"info", strMissing}, "missing.idx"},
        {{"tree", strMissing, "--json"}, "missing.idx"},
        {{"show", strMissing, "Steel"}, "missing.idx"},
        {{"check", strMissing}, "missing.idx"},
        {{"compact", strMissing}, "missing.idx"},
        {{"show", strBase, "Titanium"}, "Titanium"},
        {{"show", strBase, std::string(100000, 'T')}, "\"" + std::string(80, 'T') + "...\" (100000 bytes)"},
        {{"pull", PathOf("no-server"), "team", PathOf("out"), "--version", "latest"},
         "--version: \"latest\" is not a version number (a whole number from 1)"},
        {{"show", strBase, "steel"}, "steel"},
        {{"show", strBroken, "Aluminium"}, "cannot be read"},
        {{"show", strBase, "Steel", "--system", "5"}, "--system"},
        {{"show", strBase, "Steel", "--system", "-1"}, ""},
        {{"show", strBase, "Steel", "--system", "feet"}, ""},
        {{"show", strBase, "Steel", "--system", "1.5"}, ""},
        {{"info", strNewer}, "301"},
        {{"compact", strNewer}, "301"},
        {{"info", strShort}, "short.idx"},
        {{"info", strTooLong}, "255"},
        {{"new", strTooLong}, "255"},
        {{"new", PathOf("no/such/folder/lib")}, ""},
        {{"info"}, "LIB"},
        {{"frobnicate", strBase}, ""},
        {{}, ""},
    };
    for (const CErrorCase& error : cases)
    {
        std::string strTrace;
        for (const std::string& strArg : error.args)
            strTrace += strArg + " ";
        SCOPED_TRACE(strTrace);
        const CToolRun run = Run(error.args);
        EXPECT_NE(run.nExit, 0);
        EXPECT_NE(run.nExit, 1);  // 1 is kept for a check with findings
        // Nothing may reach standard output on failure, with --json as well, so a caller that
        // reads it does not get half a result.
        EXPECT_EQ(run.strOut, "");
        EXPECT_FALSE(run.strErr.empty());
        // An empty text is found in any message, which is how a case without a fixed wording
        // passes. The message shown on failure is cut to 400 characters in case a long argument is
        // repeated in full.
        EXPECT_NE(run.strErr.find(error.mentions), std::string::npos) << run.strErr.substr(0, 400);
    }
    EXPECT_EQ(ReadBytes(strNewer + ".idx"), newerIndex);
    EXPECT_EQ(ReadBytes(strNewer + ".mat"), newerData);
}
}  // namespace
