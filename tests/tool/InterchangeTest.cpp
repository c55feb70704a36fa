// export, import and check --values of the built vorlin-tool, and import
// run in-process where a write has to fail.

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/FileSystem.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"
#include "formats/CommandError.h"
#include "tool/ImportCommand.h"
#include "units/NumberText.h"

#include "StoredValues.h"
#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include <algorithm>
#include <cmath>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;

// Built from the source directory set at compile time, so the tests find the expected files
// whatever folder they are run from.
const std::filesystem::path EXPECTED = std::filesystem::path(VORLIN_SOURCE_DIR) / "tests" /
                                       "tool" / "expected";

// Rows left at 0.0 count as not set. Tests that change one property do it by position, with
// values[0] as the modulus and values[2] as Poisson's ratio, so the order of the rows must stay.
// 0.1 + 0.2 is stored as 0.30000000000000004, which a text format must write in full to bring the
// same double back.
const Values STEEL = {{{ROW_ELASTIC_MODULUS, 210.0e9},
                       {ROW_THERMAL_EXPANSION, 1.2e-5},
                       {ROW_POISSON_RATIO, 0.1 + 0.2},  // needs all 17 digits
                       {ROW_TENSILE_YIELD, 355.0e6},
                       {ROW_COMPRESSIVE_YIELD, 0.0},
                       {ROW_TENSILE_ULTIMATE, 510.0e6},
                       {ROW_COMPRESSIVE_ULTIMATE, 0.0},
                       {ROW_MASS_DENSITY, 7850.0}}};

// The unit conversion test reads this modulus, density and expansion back as literals, so a change
// here has to be made there too, and in the expected export files.
const Values ALUMINIUM = {{{ROW_ELASTIC_MODULUS, 68.9e9},
                           {ROW_THERMAL_EXPANSION, 2.36e-5},
                           {ROW_POISSON_RATIO, 0.33},
                           {ROW_TENSILE_YIELD, 276.0e6},
                           {ROW_COMPRESSIVE_YIELD, 0.0},
                           {ROW_TENSILE_ULTIMATE, 310.0e6},
                           {ROW_COMPRESSIVE_ULTIMATE, 0.0},
                           {ROW_MASS_DENSITY, 2700.0}}};

// Has a tensile ultimate but no yield strengths, so the exports also meet a material of which some
// values are set and others are not.
const Values PEEK = {{{ROW_ELASTIC_MODULUS, 3.6e9},
                      {ROW_THERMAL_EXPANSION, 4.5e-5},
                      {ROW_POISSON_RATIO, 0.37},
                      {ROW_TENSILE_YIELD, 0.0},
                      {ROW_COMPRESSIVE_YIELD, 0.0},
                      {ROW_TENSILE_ULTIMATE, 70.0e6},
                      {ROW_COMPRESSIVE_ULTIMATE, 0.0},
                      {ROW_MASS_DENSITY, 1300.0}}};

// Binary mode keeps CR and LF as they are stored, which the byte comparisons depend on. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a test can write case after case under one name without bytes of a longer
// earlier case remaining. The stream closes at the end of the statement, before a tool run reads
// the file.
void WriteText(const std::filesystem::path& path, const std::string& strText)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << strText;
}

// The last-update times change from run to run; the expected files show them
// as <updated>.
std::string WithoutTimes(const std::string& strText)
{
    // Static, so the pattern is compiled once. It asks for two spaces between date and time; a
    // time laid out otherwise stays in the text and makes the comparison with the expected file
    // fail.
    static const std::regex TIME(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d)");
    return std::regex_replace(strText, TIME, "<updated>");
}

// Builds its main library in-process through the database classes, so the export tests do not
// depend on import working. The tests then run the tool on it, and compare LibraryBytes before and
// after where a command must not write.
class InterchangeTest : public ToolTestFolder
{
protected:

    // Metals with S355 and 6061-T6, Metals\Steels with a second S355 sharing
    // the first's record, Polymers with PEEK and "peek", which differ only in
    // case. Names and descriptions carry commas and quotes.
    std::string BuildSmallLibrary(const std::string& strName = "small")
    {
        const std::string strBase = PathOf(strName);
        CMatDatabase database(strBase.c_str(), "Material Category");
        // Creates the files on disk, so they exist before the categories and materials are added.
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pRoot = database.GetRoot();
        CMatCategory* pPolymers = database.AddCategory(pRoot, "Polymers");
        CMatCategory* pMetals = database.AddCategory(pRoot, "Metals");
        CMatCategory* pSteels = database.AddCategory(pMetals, "Steels");
        // Given no values below, so it stands for a material with nothing set. Its name equals
        // PEEK's apart from case, which an export whose names ignore case has to tell apart.
        CMaterial* pLower = database.NewMaterial(pPolymers, "peek", "lower case, unset values");
        CMaterial* pPeek = database.NewMaterial(pPolymers, "PEEK", "Unfilled PEEK");
        CMaterial* pAluminium = database.NewMaterial(pMetals, "6061-T6", "Aluminium \"T6\"");
        CMaterial* pSteel = database.NewMaterial(pMetals, "S355", "Structural steel, EN 10025");
        // The type is in the library already, so this entry shares the record of the first S355.
        // It gets no values of its own; those set through pSteel serve both.
        database.NewMaterial(pSteels, "S355", "S355 filed under steels");
        // The name is stored with the record and is exported. The round-trip test removes it from
        // the first export, because an import does not carry it over.
        SetStoredValues(database, pSteel, STEEL, "alice");
        SetStoredValues(database, pAluminium, ALUMINIUM);
        SetStoredValues(database, pPeek, PEEK);
        (void)pLower;
        EXPECT_TRUE(database.Save());
        return strBase;
    }

    // Makes an empty library with the tool's own "new" command, for tests that import into it. A
    // failure is reported but does not stop the caller, since a method that returns a value cannot
    // use ASSERT.
    std::string NewLibrary(const std::string& strName)
    {
        const CToolRun run = Run({"new", PathOf(strName)});
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        return PathOf(strName);
    }

    // The index and the data file in one string, so a single comparison covers both. It reads from
    // disk on each call, so a copy taken earlier shows any change a command made since.
    std::string LibraryBytes(const std::string& strBase) const
    {
        return ReadText(strBase + ".idx") + '|' + ReadText(strBase + ".mat");
    }
};

// ------------------------------------------------------------------ export

struct CFormatCase
{
    // Added after "export" and the library; an empty list tests the defaults.
    std::vector<std::string> args;
    // File name within EXPECTED.
    const char* pszExpected;
};

TEST_F(InterchangeTest, EachFormatWritesTheExpectedText)
{
    const std::string strLibrary = BuildSmallLibrary();
    // The first case gives no format and expects JSON, the default. The two CSV cases differ in
    // the unit system alone, and the last takes its units by name, as that format requires.
    const CFormatCase cases[] = {
        {{}, "small.json"},
        {{"--format", "csv"}, "small.csv"},
        {{"--format", "csv", "--system", "4"}, "small-system4.csv"},
        {{"--format", "matml"}, "small.matml.xml"},
        {{"--format", "calculix", "--units", "N-mm-t"}, "small-N-mm-t.inp"},
    };
    for (const CFormatCase& test : cases)
    {
        std::vector<std::string> args = {"export", strLibrary};
        args.insert(args.end(), test.args.begin(), test.args.end());
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 0) << test.pszExpected << ": " << run.strErr;
        // Only the output has its times replaced; the expected files already hold "<updated>" in
        // their place.
        EXPECT_EQ(WithoutTimes(run.strOut), ReadText(EXPECTED / test.pszExpected))
            << test.pszExpected;
    }
}

TEST_F(InterchangeTest, OutputOptionWritesTheSameBytesAsStandardOutput)
{
    const std::string strLibrary = BuildSmallLibrary();
    const CToolRun toStdout = Run({"export", strLibrary, "--format", "csv"});
    const CToolRun toFile =
        Run({"export", strLibrary, "--format", "csv", "--output", PathOf("out.csv")});
    EXPECT_EQ(toFile.nExit, 0) << toFile.strErr;
    EXPECT_EQ(toFile.strOut, "");
    // Compared without hiding the times: they are stored in the library, so two exports of it must
    // agree in them too.
    EXPECT_EQ(ReadText(PathOf("out.csv")), toStdout.strOut);
}

TEST_F(InterchangeTest, FcmatRefusesAUnitSystemAndNeedsAFolder)
{
    const std::string strLibrary = BuildSmallLibrary();
    // Gives a valid --output as well, so the unit system is the one reason left for the refusal.
    // The second run leaves --output out to get the other message.
    const CToolRun withSystem = Run({"export", strLibrary, "--format", "fcmat", "--system", "2",
                                     "--output", PathOf("cards")});
    EXPECT_NE(withSystem.nExit, 0);
    EXPECT_NE(withSystem.strErr.find("--system does not apply to fcmat"), std::string::npos);
    const CToolRun withoutFolder = Run({"export", strLibrary, "--format", "fcmat"});
    EXPECT_NE(withoutFolder.nExit, 0);
    EXPECT_NE(withoutFolder.strErr.find("--output DIR"), std::string::npos);
}

TEST_F(InterchangeTest, CalculixTakesConsistentUnitsOnly)
{
    const std::string strLibrary = BuildSmallLibrary();
    const CToolRun withSystem = Run({"export", strLibrary, "--format", "calculix", "--system", "2"});
    EXPECT_EQ(withSystem.nExit, 2);
    EXPECT_NE(withSystem.strErr.find("choose them with --units SI, N-mm-t or lbf-in-s"),
              std::string::npos)
        << withSystem.strErr;
    // The format is left at its default here, and --units must be refused for it even though SI is
    // a valid choice elsewhere.
    const CToolRun unitsElsewhere = Run({"export", strLibrary, "--units", "SI"});
    EXPECT_EQ(unitsElsewhere.nExit, 2);
    EXPECT_NE(unitsElsewhere.strErr.find("--units applies to calculix only"), std::string::npos);
    // The material without values is written without blocks and named.
    const CToolRun si = Run({"export", strLibrary, "--format", "calculix"});
    EXPECT_EQ(si.nExit, 0) << si.strErr;
    // Compares the whole of standard error, so the other materials must cause no note. "peek" is
    // written as peek_2 because PEEK has the same name apart from case, and the note gives both
    // names so that the user can find the entry.
    EXPECT_EQ(si.strErr, "calculix: peek_2 (peek) has no modulus of elasticity: no element can use it\n");
    // This is the steel: 210.0e9 is written as 2.1e11, and 0.30000000000000004 as 0.3, because the
    // deck's numbers are cut to 15 digits.
    EXPECT_NE(si.strOut.find("*ELASTIC\n2.1e11, 0.3\n*DENSITY\n7850\n"), std::string::npos)
        << si.strOut;
}

// A material whose Poisson's ratio is not set gets 0 in its elastic block
// and a line that says so; a letter outside ASCII is one '_' in a name,
// whatever bytes its UTF-8 takes.
TEST_F(InterchangeTest, CalculixNotesAnUnsetPoissonsRatioAndReplacesEachLetterOnce)
{
    const std::string strBase = PathOf("deck");
    {
        // The inner block ends the database object's life before the tool opens the same files.
        CMatDatabase database(strBase.c_str(), "Material Category");
        ASSERT_TRUE(database.CreateFiles(strBase.c_str()));
        Values values = STEEL;
        // Changes a copy, so STEEL keeps its ratio for the second material and for the other
        // tests.
        values[2].second = 0.0;  // Poisson's ratio
        // The space, the two-byte letter and the next space become one '_' each, giving
        // "Stahl___1.4301". Replacing byte by byte would give four.
        SetStoredValues(database, database.NewMaterial(database.GetRoot(), "Stahl \xC3\xA4 1.4301", ""), values);
        // A three-byte character, a space and a four-byte character: eight bytes in all, but three
        // underscores in the expected name.
        SetStoredValues(database, database.NewMaterial(database.GetRoot(), "\xE2\x82\xAC \xF0\x9F\x98\x80", ""),
                        STEEL);
        ASSERT_TRUE(database.Save());
    }
    const CToolRun deck = Run({"export", strBase, "--format", "calculix"});
    ASSERT_EQ(deck.nExit, 0) << deck.strErr;
    EXPECT_NE(deck.strOut.find("*MATERIAL, NAME=Stahl___1.4301\n"
                               "** Poisson's ratio not set: 0 in *ELASTIC\n"
                               "*ELASTIC\n2.1e11, 0\n"),
              std::string::npos)
        << deck.strOut;
    EXPECT_NE(deck.strOut.find("*MATERIAL, NAME=___\n*ELASTIC\n2.1e11, 0.3\n"), std::string::npos) << deck.strOut;
    // The deck's one apostrophe is the one in "Poisson's", so the note must appear once, for the
    // first material, and not for the second, whose ratio is set.
    EXPECT_EQ(std::count(deck.strOut.begin(), deck.strOut.end(), '\''), 1) << deck.strOut;
}

// The solver reads 20 characters of a number.
TEST(DeckNumberText, AtMostFifteenDigitsInTwentyCharacters)
{
    // Two limits meet here. For -1/3 the 15 digits decide, and the text has 18 characters. For
    // -1.2345678901234567e-100 the width decides: sign, point and "e-100" take 7 of the 20
    // characters, which leaves 13 digits. Without a sign, 1e-300/3 has room for 14.
    const std::pair<double, const char*> cases[] = {
        {6.6666672000000005e-06, "6.6666672e-6"},
        {0.1 + 0.2, "0.3"},
        {7850.0, "7850"},
        {210.0e9, "2.1e11"},
        {0.0, "0"},
        {-1.0 / 3.0, "-0.333333333333333"},
        {-1.2345678901234567e-100, "-1.234567890123e-100"},
        {1.0e-300 / 3.0, "3.3333333333333e-301"},
    };
    for (const auto& [dValue, pszText] : cases)
    {
        const std::string strText = DeckNumberText(dValue, 20);
        // Checked apart from the text, so an expected string that is itself too long would also be
        // noticed.
        EXPECT_LE(strText.size(), 20u) << strText;
        EXPECT_EQ(strText, pszText);
    }
}

// A record holds whatever bytes it holds: a value that is not a number must
// still give valid JSON, and a control character valid XML.
TEST_F(InterchangeTest, OddStoredBytesStillGiveValidDocuments)
{
    const std::string strBase = PathOf("odd");
    {
        CMatDatabase database(strBase.c_str(), "Material Category");
        ASSERT_TRUE(database.CreateFiles(strBase.c_str()));
        // The space after \x07 ends the escape; a hex digit directly behind it would be read as
        // part of the character.
        CMaterial* pEntry = database.NewMaterial(database.GetRoot(), "NaN", "bell\x07 here");
        Values values = STEEL;
        // The first row is the modulus, the value the JSON path, the check's message and the
        // import's message below all name.
        values[0].second = std::numeric_limits<double>::quiet_NaN();
        SetStoredValues(database, pEntry, values);
        ASSERT_TRUE(database.Save());
    }
    const CToolRun json = Run({"export", strBase});
    ASSERT_EQ(json.nExit, 0) << json.strErr;
    // JSON has no way to write NaN, and the parser throws on a bare nan, so this line is itself a
    // test of the document.
    const Json document = Json::parse(json.strOut);
    const Json& material = document["root"]["materials"][0];
    // The value is written as null, so its key is still there for a reader that expects all eight.
    EXPECT_TRUE(material["values"]["elastic_modulus"].is_null());
    EXPECT_EQ(material["description"], "bell\x07 here");
    const CToolRun matml = Run({"export", strBase, "--format", "matml"});
    // JSON can escape the control character and so keeps it. XML 1.0 cannot hold it even as a
    // character reference, so '?' takes its place.
    EXPECT_NE(matml.strOut.find("<Notes>bell? here</Notes>"), std::string::npos) << matml.strOut;
    const CToolRun check = Run({"check", strBase, "--values"});
    // Without --strict an odd value is reported but does not make the check fail.
    EXPECT_EQ(check.nExit, 0);
    EXPECT_NE(check.strOut.find("NaN in ~\\Material Category\\: elastic_modulus nan is not a finite number"),
              std::string::npos)
        << check.strOut;
    // The document does not import: the value is not a number.
    WriteText(PathOf("odd.json"), json.strOut);
    // The null must not come back as 0 or be passed over, since the copy would then differ from
    // its source without a word.
    const CToolRun import = Run({"import", NewLibrary("copy"), PathOf("odd.json")});
    EXPECT_EQ(import.nExit, 2);
    EXPECT_NE(import.strErr.find("/values/elastic_modulus: not a finite number"), std::string::npos);
}

TEST_F(InterchangeTest, VersionIsPrinted)
{
    const CToolRun run = Run({"--version"});
    EXPECT_EQ(run.nExit, 0);
    // Compares the complete output, so the number here has to change with the program's version.
    EXPECT_EQ(run.strOut, "vorlin-tool 3.0\n");
}

// ------------------------------------------------------------------ import

TEST_F(InterchangeTest, JsonAndCsvRoundTripThroughImport)
{
    const std::string strLibrary = BuildSmallLibrary();
    // Both formats go through the same steps: export, import into an empty library, export again.
    // The two exports must be equal, which also covers the shared S355, the entry with nothing set
    // and the quoted commas in descriptions.
    for (const std::string strFormat : {"json", "csv"})
    {
        // No --format is given to the import below; it chooses the reader by this extension.
        const std::string strFile = PathOf("first." + strFormat);
        ASSERT_EQ(Run({"export", strLibrary, "--format", strFormat, "--output", strFile}).nExit, 0);
        const std::string strCopy = NewLibrary("copy-" + strFormat);
        const CToolRun import = Run({"import", strCopy, strFile});
        ASSERT_EQ(import.nExit, 0) << import.strErr;
        const CToolRun again = Run({"export", strCopy, "--format", strFormat});
        // Times and check-in names are the import's own.
        std::string strFirst = WithoutTimes(ReadText(strFile));
        // Replaced by nothing, since the copy's records have an empty check-in name. This works
        // because "alice" occurs nowhere else in the small library.
        strFirst = std::regex_replace(strFirst, std::regex("alice"), "");
        EXPECT_EQ(WithoutTimes(again.strOut), strFirst) << strFormat;
        // Equal exports do not prove the files sound, so the copy's own structure is checked as
        // well.
        EXPECT_EQ(Run({"check", strCopy}).nExit, 0);
    }
}

TEST_F(InterchangeTest, ImportReportsAddsJoinsAndSkips)
{
    const std::string strLibrary = BuildSmallLibrary();
    // S355 in Metals is there already; S355 in Alloys joins the library's
    // record; NEW appears twice and founds one record.
    const std::string strCsv =
        "path,type,description,elastic_modulus,thermal_expansion,poisson_ratio,tensile_yield,"
        "compressive_yield,tensile_ultimate,compressive_ultimate,mass_density\r\n"
        "~\\Material Category\\Metals\\,S355,again,1,0,0,0,0,0,0,0\r\n"
        "~\\Material Category\\Alloys\\,S355,other values,1,0,0,0,0,0,0,0\r\n"
        "~\\Material Category\\Alloys\\,NEW,first,5e9,0,0.25,0,0,0,0,1000\r\n"
        "~\\Material Category\\Alloys\\Deep\\,NEW,second,5e9,0,0.25,0,0,0,0,1000\r\n";
    WriteText(PathOf("in.csv"), strCsv);

    // Taken before the dry run, which must go through the whole plan without changing a byte.
    const std::string strBefore = LibraryBytes(strLibrary);
    const CToolRun dry = Run({"import", strLibrary, PathOf("in.csv"), "--dry-run"});
    ASSERT_EQ(dry.nExit, 0) << dry.strErr;
    EXPECT_EQ(LibraryBytes(strLibrary), strBefore);
    // The full text fixes the order as well: categories first, then the rows in file order. Four
    // rows give one add, two joins and one skip. The two NEW rows may share a record because their
    // values agree; their descriptions may differ.
    EXPECT_EQ(dry.strOut,
              "create category ~\\Material Category\\Alloys\\\n"
              "create category ~\\Material Category\\Alloys\\Deep\\\n"
              "skip S355 in ~\\Material Category\\Metals\\: already in this category\n"
              "join S355 in ~\\Material Category\\Alloys\\: shares the library's record of "
              "~\\Material Category\\Metals\\Steels\\\n"
              "add NEW to ~\\Material Category\\Alloys\\\n"
              "join NEW in ~\\Material Category\\Alloys\\Deep\\: shares the new record of "
              "~\\Material Category\\Alloys\\\n"
              "dry run: " + PathOf("in.csv") +
                  " would add 1, join 2, skip 1 and create 2 categories; nothing was written\n");

    // With --share skip the row that would have joined S355's record is passed over instead. It is
    // a dry run again, so the library is unchanged for the real import that follows.
    const CToolRun skip = Run({"import", strLibrary, PathOf("in.csv"), "--share", "skip",
                               "--dry-run"});
    EXPECT_NE(skip.strOut.find("skip S355 in ~\\Material Category\\Alloys\\: shared elsewhere"),
              std::string::npos);

    const CToolRun real = Run({"import", strLibrary, PathOf("in.csv")});
    ASSERT_EQ(real.nExit, 0) << real.strErr;
    // The joined S355 shows the library's values, not the file's.
    const Json shown = Json::parse(Run({"show", strLibrary, "S355", "--json"}).strOut);
    // The file gave a modulus of 1 for S355. Joining keeps the library's record, so its 210 GPa
    // must remain for all who share it.
    EXPECT_EQ(shown["values"]["elastic_modulus"], 210.0e9);
    // Metals, Metals\Steels and now Alloys. The skipped row added no further member to Metals.
    EXPECT_EQ(shown["members"].size(), 3u);
    const Json added = Json::parse(Run({"show", strLibrary, "NEW", "--json"}).strOut);
    EXPECT_EQ(added["values"]["elastic_modulus"], 5.0e9);
    // Both rows of the file, in Alloys and Alloys\Deep, belong to the one new record.
    EXPECT_EQ(added["members"].size(), 2u);
    EXPECT_EQ(Run({"check", strLibrary}).nExit, 0);
}

TEST_F(InterchangeTest, ImportConvertsFromTheUnitSystemTheFileNames)
{
    const std::string strLibrary = BuildSmallLibrary();
    const std::string strFile = PathOf("mm.json");
    // The document names its unit system itself, so the import below needs no --system to convert
    // from it.
    ASSERT_EQ(Run({"export", strLibrary, "--system", "2", "--output", strFile}).nExit, 0);
    const std::string strCopy = NewLibrary("copy");
    ASSERT_EQ(Run({"import", strCopy, strFile}).nExit, 0);
    const Json shown = Json::parse(Run({"show", strCopy, "6061-T6", "--json"}).strOut);
    // An exact comparison: 68.9e9 Pa leaves as 68900 MPa and must come back as the same double.
    EXPECT_EQ(shown["values"]["elastic_modulus"], 68.9e9);
    EXPECT_EQ(shown["values"]["mass_density"], 2700.0);
    // A CSV file's columns carry their units: the inch system's read back.
    const std::string strCsv = PathOf("inch.csv");
    ASSERT_EQ(Run({"export", strLibrary, "--format", "csv", "--system", "4", "--output", strCsv}).nExit, 0);
    const std::string strFromCsv = NewLibrary("from-csv");
    ASSERT_EQ(Run({"import", strFromCsv, strCsv}).nExit, 0);
    const Json fromCsv = Json::parse(Run({"show", strFromCsv, "6061-T6", "--json"}).strOut);
    // The inch system's factors are not powers of ten, so a last digit may change on the way there
    // and back. EXPECT_DOUBLE_EQ allows four units in the last place, where EXPECT_EQ would allow
    // none.
    EXPECT_DOUBLE_EQ(fromCsv["values"]["elastic_modulus"].get<double>(), 68.9e9);
    EXPECT_DOUBLE_EQ(fromCsv["values"]["mass_density"].get<double>(), 2700.0);
    EXPECT_DOUBLE_EQ(fromCsv["values"]["thermal_expansion"].get<double>(), 2.36e-5);
    // A --system that contradicts the file is refused.
    const CToolRun contradicting = Run({"import", strCopy, strFile, "--system", "0"});
    EXPECT_NE(contradicting.nExit, 0);
    EXPECT_NE(contradicting.strErr.find("in unit system 2, not in the 0"), std::string::npos);
}

// One input that import must refuse. The table below has a row for each, and the same checks run
// on all of them.
struct CRefusal
{
    // Shown when a check fails, because many cases share one file name.
    const char* pszName;
    const char* pszFile;  // file name: its extension chooses the format
    std::string strText;
    // Added to the command after the file.
    std::vector<std::string> extraArgs;
    std::string strMessage;  // expected in standard error after the folder
};

const std::string HEADER =
    "path,type,description,elastic_modulus,thermal_expansion,poisson_ratio,tensile_yield,"
    "compressive_yield,tensile_ultimate,compressive_ultimate,mass_density\n";
// A valid row for a category the small library lacks. Cases put it before or beside a bad row to
// show that the message names the right line, and that good rows are not imported when another is
// bad.
const std::string GOOD_ROW = "~\\Material Category\\A\\,T,d,1,0,0,0,0,0,0,0\n";

// Joins the cells as they are given, without quoting, so a case can pass broken text: a modulus of
// "1,5" makes two cells and a row of 12 fields. A caller who needs a comma or a quote inside a
// cell must quote it.
std::string Row(const std::string& strPath, const std::string& strType,
                const std::string& strDescription, const std::string& strModulus = "1")
{
    return strPath + "," + strType + "," + strDescription + "," + strModulus + ",0,0,0,0,0,0,0\n";
}

std::string JsonWith(const std::string& strMaterial)
{
    return R"({"format":"vorlin-library","version":1,"system":0,"root":{"name":"Material Category","materials":[)" +
           strMaterial + R"(],"children":[]}})";
}

// A material whose modulus is written as given, its other values 0.
std::string JsonMaterial(const std::string& strType, const std::string& strModulus)
{
    // The modulus is inserted as raw text, not as a double, so a case can give a number no double
    // holds, such as 1e-400, or something that is no number, such as true.
    return R"({"type":")" + strType + R"(","description":"d","values":{"elastic_modulus":)" + strModulus +
           R"(,"thermal_expansion":0,"poisson_ratio":0,"tensile_yield":0,"compressive_yield":0,)"
           R"("tensile_ultimate":0,"compressive_ultimate":0,"mass_density":0}})";
}

// The member "values" alone and in full, for cases whose mistake is elsewhere in the material and
// must be what the message names.
const std::string JSON_VALUES =
    R"("values":{"elastic_modulus":1,"thermal_expansion":0,"poisson_ratio":0,"tensile_yield":0,"compressive_yield":0,"tensile_ultimate":0,"compressive_ultimate":0,"mass_density":0})";

TEST_F(InterchangeTest, BadInputIsRefusedWithItsPlaceAndLeavesTheLibraryAsItWas)
{
    const std::string strLibrary = BuildSmallLibrary();
    // Thirteen names of 19 bytes, each with its backslash, make 260 characters; "~\Material
    // Category\" adds 20. The 280 characters give the message's 281 bytes with one more for the
    // end of the string. Each name fits by itself, so the length of the whole path is the reason
    // for the refusal.
    const std::string strDeep = "~\\Material Category\\" + [] {
        std::string strPath;
        for (int n = 0; n < 13; ++n)
            strPath += "Nineteen-characters\\";
        return strPath;
    }();
    // Most cases hold one mistake and are otherwise valid, so the message must come from it. Pairs
    // mark the limits: 20 bytes for a type where 19 fit, 81 for a description where 80 do. Long
    // names are cut to 80 bytes in the message but counted in full. 2.7e304 fits a double as
    // written and exceeds it once converted to SI, so the range has to be checked after the
    // conversion as well.
    const CRefusal refusals[] = {
        {"quote left open", "a.csv", HEADER + "~\\Material Category\\A\\,\"T,d,1,0,0,0,0,0,0,0\n",
         {}, "a.csv:2: a quoted field is not closed"},
        {"quote inside a field", "a.csv", HEADER + Row("~\\Material Category\\A\\", "T\"x", "d"),
         {}, "a.csv:2: a double quote inside an unquoted field"},
        {"text after a quote", "a.csv", HEADER + Row("~\\Material Category\\A\\", "\"T\"x", "d"),
         {}, "a.csv:2: text after the closing quote"},
        {"missing column", "a.csv",
         "path,type,description,elastic_modulus\n~\\Material Category\\A\\,T,d,1\n", {},
         "a.csv:1: missing column \"thermal_expansion\""},
        {"unknown column", "a.csv", "colour," + HEADER, {}, "a.csv:1: unknown column \"colour\""},
        {"short row", "a.csv", HEADER + GOOD_ROW + "~\\Material Category\\A\\,U,d,1\n", {},
         "a.csv:3: the row has 4 fields; the header has 11"},
        {"not a number", "a.csv", HEADER + Row("~\\Material Category\\A\\", "T", "d", "1,5"), {},
         "a.csv:2: the row has 12 fields"},
        {"words for a number", "a.csv", HEADER + Row("~\\Material Category\\A\\", "T", "d", "stiff"),
         {}, "a.csv:2: elastic_modulus \"stiff\" is not a finite number"},
        {"empty number", "a.csv", HEADER + Row("~\\Material Category\\A\\", "T", "d", ""), {},
         "a.csv:2: elastic_modulus \"\" is not a finite number"},
        {"infinite number", "a.csv", HEADER + Row("~\\Material Category\\A\\", "T", "d", "1e999"),
         {}, "a.csv:2: elastic_modulus \"1e999\" is too large for a double"},
        {"number below the smallest double", "a.csv",
         HEADER + Row("~\\Material Category\\A\\", "T", "d", "1e-400"), {},
         "a.csv:2: elastic_modulus \"1e-400\" is too small for a double"},
        {"type of 20 bytes", "a.csv",
         HEADER + Row("~\\Material Category\\A\\", "Twenty-bytes-type-xx", "d"), {},
         "a.csv:2: type name \"Twenty-bytes-type-xx\" has 20 bytes; at most 19 fit"},
        {"empty type", "a.csv", HEADER + Row("~\\Material Category\\A\\", "", "d"), {},
         "a.csv:2: empty type name"},
        {"description of 81 bytes", "a.csv",
         HEADER + Row("~\\Material Category\\A\\", "T", std::string(81, 'd')), {},
         "a.csv:2: description \"" + std::string(80, 'd') + "...\" has 81 bytes; at most 80 fit"},
        {"a type name of 200,000 bytes, cut in the message", "a.csv",
         HEADER + Row("~\\Material Category\\A\\", std::string(200000, 't'), "d"), {},
         "a.csv:2: type name \"" + std::string(80, 't') + "...\" has 200000 bytes; at most 19 fit"},
        {"category of 20 bytes", "a.csv",
         HEADER + Row("~\\Material Category\\Twenty-bytes-name-xx\\", "T", "d"), {},
         "a.csv:2: category name \"Twenty-bytes-name-xx\" has 20 bytes"},
        {"empty category", "a.csv", HEADER + Row("~\\Material Category\\\\", "T", "d"), {},
         "a.csv:2: empty category name"},
        {"path too deep", "a.csv", HEADER + Row(strDeep, "T", "d"), {},
         "a.csv:2: the category path needs 281 bytes"},
        {"unit of another quantity", "a.csv",
         "path,type,description,elastic_modulus [MPa],thermal_expansion,poisson_ratio,"
         "tensile_yield,compressive_yield,tensile_ultimate,compressive_ultimate,"
         "mass_density [(MPa)]\n" + GOOD_ROW,
         {}, "a.csv:1: [(MPa)] is not a unit of mass_density"},
        {"unknown unit", "a.csv",
         "path,type,description,elastic_modulus [furlong],thermal_expansion,poisson_ratio,"
         "tensile_yield,compressive_yield,tensile_ultimate,compressive_ultimate,"
         "mass_density\n" + GOOD_ROW,
         {}, "a.csv:1: unknown unit [furlong] of column elastic_modulus"},
        {"twice in one category", "a.csv", HEADER + GOOD_ROW + GOOD_ROW, {},
         "a.csv:3: type \"T\" is already in ~\\Material Category\\A\\ at "},
        {"one type, two sets of values", "a.csv",
         HEADER + GOOD_ROW + Row("~\\Material Category\\B\\", "T", "d", "2"), {},
         "a.csv:3: type \"T\" has other values than at "},
        {"unknown unit system in json", "a.json",
         R"({"system":9,"root":{"name":"R","materials":[],"children":[]}})", {},
         "a.json:1: /system: unknown unit system 9"},
        {"not json", "a.json", "{\"root\":", {}, "a.json:1: not valid JSON: a value is missing"},
        {"json error on its line", "a.json", "{\"root\":\n  {\"name\":\"R\",\n   \"materials\":[1,],\n\"children\":[]}}", {},
         "a.json:3: not valid JSON: a value cannot begin with ']'"},
        {"json value not a number", "a.json",
         JsonWith(R"({"type":"T","description":"d","values":{"elastic_modulus":"1"}})"), {},
         "a.json:1: /root/materials/0/values/elastic_modulus: not a finite number"},
        {"json value missing", "a.json",
         JsonWith(R"({"type":"T","description":"d","values":{"elastic_modulus":1}})"), {},
         "a.json:1: /root/materials/0/values: missing \"thermal_expansion\""},
        {"json type too long", "a.json",
         JsonWith(R"({"type":"Twenty-bytes-type-xx","description":"d",)" + JSON_VALUES + "}"), {},
         "a.json:1: /root/materials/0: type name \"Twenty-bytes-type-xx\" has 20 bytes"},
        {"json value below the smallest double", "a.json",
         JsonWith("\n" + JsonMaterial("T", "1e-400")), {},
         "a.json:2: /root/materials/0/values/elastic_modulus: 1e-400 is too small for a double"},
        {"json value beyond the largest double", "a.json",
         JsonWith("\n" + JsonMaterial("T", "1") + ",\n" + JsonMaterial("U", "1e999")), {},
         "a.json:3: /root/materials/1/values/elastic_modulus: 1e999 is too large for a double"},
        {"json value in a unit system beyond the largest double", "a.json",
         R"({"system":4,"root":{"name":"Material Category","materials":[)" "\n" +
             JsonMaterial("T", "2.7e304") + "],\"children\":[]}}",
         {}, "a.json:2: /root/materials/0/values/elastic_modulus: 2.7e304 is too large for a double"},
        {"json category without a name", "a.json",
         R"({"root":{"name":"R","materials":[],"children":[)" "\n" R"({"materials":[],"children":[]}]}})", {},
         "a.json:2: /root/children/0: missing \"name\""},
        {"json newer version", "a.json",
         R"({"format":"vorlin-library","version":2,"root":null})", {},
         "a.json:1: /version: version 2 is newer"},
    };
    // Taken once, before the loop: no case may change the library, so all are compared with the
    // same bytes.
    const std::string strBefore = LibraryBytes(strLibrary);
    for (const CRefusal& refusal : refusals)
    {
        const std::string strFile = PathOf(refusal.pszFile);
        WriteText(strFile, refusal.strText);
        std::vector<std::string> args = {"import", strLibrary, strFile};
        args.insert(args.end(), refusal.extraArgs.begin(), refusal.extraArgs.end());
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2) << refusal.pszName;
        // The folder's path in front makes sure that the message gives the file's full path, and
        // the expected text goes on with its name and line.
        EXPECT_NE(run.strErr.find(m_folder.string() + "/" + refusal.strMessage), std::string::npos)
            << refusal.pszName << ": " << run.strErr;
        EXPECT_EQ(LibraryBytes(strLibrary), strBefore) << refusal.pszName;
    }
    // An unknown unit system on the command line is refused before any reading.
    WriteText(PathOf("ok.csv"), HEADER + GOOD_ROW);
    // The file itself is good, so the refusal can come from the option alone. The number 7 is no
    // unit system.
    const CToolRun badSystem = Run({"import", strLibrary, PathOf("ok.csv"), "--system", "7"});
    EXPECT_NE(badSystem.nExit, 0);
    EXPECT_NE(badSystem.strErr.find("--system"), std::string::npos);
    EXPECT_EQ(LibraryBytes(strLibrary), strBefore);
}

// --fit cuts the names of cards only: given with a CSV file it says so, and
// the file's names are checked as they are.
TEST_F(InterchangeTest, FitGivenWithACsvFileSaysItAppliesToCardsOnly)
{
    const std::string strLibrary = BuildSmallLibrary();
    WriteText(PathOf("ok.csv"), HEADER + GOOD_ROW);
    const CToolRun run = Run({"import", strLibrary, PathOf("ok.csv"), "--fit"});
    // An option without effect is noted, not refused, and the import goes through.
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_NE(run.strOut.find("note: --fit applies to folders of material cards only; names and descriptions in " +
                              PathOf("ok.csv") + " are not cut"),
              std::string::npos)
        << run.strOut;
    WriteText(PathOf("long.csv"), HEADER + Row("~\\Material Category\\A\\", "Twenty-bytes-type-xx", "d"));
    // The name has 20 bytes. Cutting it to 19 would let the import succeed, so exit code 2 proves
    // that --fit left it alone.
    EXPECT_EQ(Run({"import", strLibrary, PathOf("long.csv"), "--fit"}).nExit, 2);
}

// Categories without materials, at the top, below others and below those,
// come back with the rest: the second export is the first.
TEST_F(InterchangeTest, JsonRoundTripKeepsCategoriesWithoutMaterials)
{
    const std::string strBase = PathOf("empty");
    {
        CMatDatabase database(strBase.c_str(), "Material Category");
        ASSERT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pRoot = database.GetRoot();
        database.AddCategory(pRoot, "Empty");
        CMatCategory* pMetals = database.AddCategory(pRoot, "Metals");
        // The inner call returns Alloys, and Deep is placed below it. Neither holds a material,
        // and Deeper below them is a branch that ends empty.
        CMatCategory* pDeep = database.AddCategory(database.AddCategory(pMetals, "Alloys"), "Deep");
        database.AddCategory(pDeep, "Deeper");
        SetStoredValues(database, database.NewMaterial(pMetals, "S355", "steel"), STEEL);
        ASSERT_TRUE(database.Save());
    }
    const std::string strFile = PathOf("first.json");
    ASSERT_EQ(Run({"export", strBase, "--output", strFile}).nExit, 0);
    const std::string strCopy = NewLibrary("copy");
    const CToolRun import = Run({"import", strCopy, strFile});
    ASSERT_EQ(import.nExit, 0) << import.strErr;
    // Empty, Metals, Alloys, Deep and Deeper make five; the root exists in the new library and is
    // not counted.
    EXPECT_NE(import.strOut.find("1 added, 0 joined, 0 skipped, 5 categories created"), std::string::npos)
        << import.strOut;
    const CToolRun again = Run({"export", strCopy});
    // CSV could not pass this test, as it names a category only through the rows of its materials.
    EXPECT_EQ(WithoutTimes(again.strOut), WithoutTimes(ReadText(strFile)));

    // A file of categories alone writes them.
    const std::string strOnlyCategories = PathOf("categories.json");
    // Has no "format", "version" or "system" either, so these may be left out of a document.
    WriteText(strOnlyCategories, R"({"root":{"name":"Material Category","materials":[],"children":[)"
                                 R"({"name":"Empty","materials":[],"children":[]}]}})");
    const std::string strNew = NewLibrary("new");
    const CToolRun categories = Run({"import", strNew, strOnlyCategories});
    ASSERT_EQ(categories.nExit, 0) << categories.strErr;
    EXPECT_NE(categories.strOut.find("create category ~\\Material Category\\Empty\\"), std::string::npos)
        << categories.strOut;
    // Reads the library again in a new run, which shows that the category was written to disk and
    // not just reported, although no record came with it.
    EXPECT_NE(Run({"tree", strNew}).strOut.find("Empty"), std::string::npos);
}

// -0 keeps its sign, and a value nearer to 0 than any double is refused, in
// JSON as in CSV; every material's errors are reported, each on its line.
TEST_F(InterchangeTest, JsonReadsValuesAsCsvDoes)
{
    WriteText(PathOf("zero.json"), JsonWith(JsonMaterial("Z", "-0")));
    WriteText(PathOf("zero.csv"), HEADER + Row("~\\Material Category\\A\\", "Z", "d", "-0"));
    for (const char* pszFile : {"zero.json", "zero.csv"})
    {
        // Gives "lib-json" and "lib-csv", since substr(1) drops the extension's dot. Each file
        // needs its own library so that the second Z is not skipped or joined to the first.
        const std::string strLibrary = NewLibrary(std::string("lib-") + std::filesystem::path(pszFile).extension().string().substr(1));
        ASSERT_EQ(Run({"import", strLibrary, PathOf(pszFile)}).nExit, 0) << pszFile;
        const Json shown = Json::parse(Run({"show", strLibrary, "Z", "--json"}).strOut);
        // -0.0 == 0.0 is true, so an ordinary comparison could not tell whether the sign was kept.
        EXPECT_TRUE(std::signbit(shown["values"]["elastic_modulus"].get<double>())) << pszFile;
    }
    // A document in megapascal: 33.3 is 33300000 Pa exactly (not the
    // 33299999.999999996 of 33.3 times 1e6 in doubles).
    WriteText(PathOf("mm.json"), R"({"system":2,"root":{"name":"Material Category","materials":[)" +
                                     JsonMaterial("M", "33.3") + R"(],"children":[]}})");
    const std::string strMillimetre = NewLibrary("lib-mm");
    ASSERT_EQ(Run({"import", strMillimetre, PathOf("mm.json")}).nExit, 0);
    // Compared exactly: the import has to move the decimal point in the text's value, not multiply
    // a double that is already rounded.
    EXPECT_EQ(Json::parse(Run({"show", strMillimetre, "M", "--json"}).strOut)["values"]["elastic_modulus"],
              33300000.0);

    WriteText(PathOf("bad.json"), JsonWith("\n" + JsonMaterial("A", "1e-400") + ",\n" +
                                           JsonMaterial("B", "true") + ",\n" + JsonMaterial("C", "1")));
    const CToolRun bad = Run({"import", NewLibrary("bad"), PathOf("bad.json")});
    EXPECT_EQ(bad.nExit, 2);
    const std::string strFile = PathOf("bad.json");
    EXPECT_NE(bad.strErr.find(strFile + ":2: /root/materials/0/values/elastic_modulus: 1e-400 is too small for a double"),
              std::string::npos)
        << bad.strErr;
    EXPECT_NE(bad.strErr.find(strFile + ":3: /root/materials/1/values/elastic_modulus: not a finite number"),
              std::string::npos)
        << bad.strErr;
    // The closing line gives the total and says that C was not imported either: one bad material
    // refuses the whole file.
    EXPECT_NE(bad.strErr.find(strFile + ": 2 errors; nothing was imported"), std::string::npos) << bad.strErr;
}

// A write that fails part-way leaves both files byte for byte as they were:
// the records appended so far are cut off again and the index is untouched.
TEST_F(InterchangeTest, AFailedWriteDuringImportLeavesTheLibraryAsItWas)
{
    const std::string strLibrary = BuildSmallLibrary();
    // Three types the library does not have, so three new records are to be appended and a failure
    // at the second or third leaves earlier ones to be taken back.
    const std::string strCsv =
        HEADER + Row("~\\Material Category\\A\\", "T1", "d") +
        Row("~\\Material Category\\A\\", "T2", "d") + Row("~\\Material Category\\B\\", "T3", "d");
    WriteText(PathOf("in.csv"), strCsv);
    const std::string strBefore = LibraryBytes(strLibrary);

    // The import runs in this process because the faulty file system replaces the real one here; a
    // separate tool process would not see it.
    CImportArgs args;
    args.strLibrary = strLibrary;
    args.strFile = PathOf("in.csv");
    struct CFault
    {
        const char* pszName;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*arm)(CFaultyFileSystem&);
    };
    // The first two fail while records are being appended, with one or two already in the data
    // file. The last two fail later, when the index is flushed or renamed into place, with the
    // records already written.
    const CFault faults[] = {
        {"second record write", [](CFaultyFileSystem& fs) { fs.FailNth(CFileSystem::Op::Write, 2); }},
        {"third record write", [](CFaultyFileSystem& fs) { fs.FailNth(CFileSystem::Op::Write, 3); }},
        {"index flush", [](CFaultyFileSystem& fs) { fs.FailAll(CFileSystem::Op::Sync); }},
        {"index rename", [](CFaultyFileSystem& fs) { fs.FailAll(CFileSystem::Op::Rename); }},
    };
    for (const CFault& fault : faults)
    {
        std::ostringstream out;
        {
            // A new object for each fault, so the count of writes starts again and no earlier
            // fault stays armed.
            CFaultyFileSystem faulty;
            fault.arm(faulty);
            // Declared after the faulty system, so it is destroyed before it, and the inner block
            // ends its effect ahead of the comparison below.
            CScopedFileSystem scoped(faulty);
            try
            {
                RunImport(args, out);
                // Reports and goes on, so one fault without an error does not keep the remaining
                // ones from being tried.
                ADD_FAILURE() << fault.pszName << ": the import did not fail";
            }
            catch (const CCommandError& error)
            {
                // The message makes a promise to the user; the comparison after the block checks
                // that it is true.
                EXPECT_NE(std::string(error.what()).find("the library is as it was"),
                          std::string::npos)
                    << fault.pszName << ": " << error.what();
            }
        }
        EXPECT_EQ(LibraryBytes(strLibrary), strBefore) << fault.pszName;
    }
    // Without a fault the same import goes through.
    std::ostringstream out;
    // Shows that the failures above came from the faults and not from the arguments or the file,
    // and that the library can still be written after four imports were rolled back.
    RunImport(args, out);
    EXPECT_NE(LibraryBytes(strLibrary), strBefore);
}

// ------------------------------------------------------------------ check --values

TEST_F(InterchangeTest, CheckValuesWarnsOfImplausibleValuesWithoutFailing)
{
    // One implausible material and the single warning expected for it.
    struct CCase
    {
        // Also names the case in the messages of failed checks.
        const char* pszType;
        std::string strValues;  // the eight value cells
        const char* pszProperty;
        // A part of the rule's text; the full wording may say more.
        const char* pszRule;
    };
    // Each row breaks exactly one rule, since the number of warnings must equal the number of
    // rows. The last three are slips of unit: 210 is a modulus in GPa read as pascal, 7.85e6 g/m3
    // is 7850 kg/m3, and an expansion of 12 was meant in millionths.
    const CCase cases[] = {
        {"NegModulus", "-1e9,0,0.3,0,0,0,0,1000", "elastic_modulus", "below 0"},
        {"NegDensity", "1e9,0,0.3,0,0,0,0,-5", "mass_density", "below 0"},
        {"NegStrength", "1e9,0,0.3,0,0,0,-2e6,1000", "compressive_ultimate", "below 0"},
        {"Poisson high", "1e9,0,0.6,0,0,0,0,1000", "poisson_ratio", "outside -1 to 0.5"},
        {"Poisson low", "1e9,0,-1.5,0,0,0,0,1000", "poisson_ratio", "outside -1 to 0.5"},
        {"Yield over ult", "1e9,0,0.3,5e8,0,4e8,0,1000", "tensile_yield", "above tensile_ultimate"},
        {"CYield over ult", "1e9,0,0.3,0,5e8,0,4e8,1000", "compressive_yield",
         "above compressive_ultimate"},
        {"Modulus in GPa", "210,0,0.3,0,0,0,0,7850", "elastic_modulus", "under 1e5 Pa"},
        {"Density in g/m3", "1e9,0,0.3,0,0,0,0,7.85e6", "mass_density", "over 1e5 kg/m3"},
        {"Expansion in ppm", "1e9,12,0.3,0,0,0,0,1000", "thermal_expansion", "over 1e-3"},
    };
    // Two materials that must give no warning. Unset has a modulus of 0, which is under 1e5 Pa as
    // a number, so the rules have to pass over values that are not set.
    std::string strCsv = HEADER + "~\\Material Category\\Fine\\,Sound,all set,2.1e11,1.2e-5,0.3,"
                                  "3.55e8,3.55e8,5.1e8,5.1e8,7850\n" +
                         "~\\Material Category\\Fine\\,Unset,nothing set,0,0,0,0,0,0,0,0\n";
    for (const CCase& test : cases)
        strCsv += std::string("~\\Material Category\\Odd\\,") + test.pszType + ",d," +
                  test.strValues + "\n";
    WriteText(PathOf("odd.csv"), strCsv);
    const std::string strLibrary = NewLibrary("odd");
    ASSERT_EQ(Run({"import", strLibrary, PathOf("odd.csv")}).nExit, 0);
    // Taken after the import, to show at the end that check only reads.
    const std::string strBefore = LibraryBytes(strLibrary);

    const CToolRun run = Run({"check", strLibrary, "--values", "--json"});
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    const Json report = Json::parse(run.strOut);
    // The warnings are about values, so the library's structure still counts as sound.
    EXPECT_TRUE(report["sound"].get<bool>());
    const Json& warnings = report["value_warnings"];
    // Stops on a wrong count, because the loop below reads the warnings by index.
    ASSERT_EQ(warnings.size(), std::size(cases));
    // Warnings are expected in the order of the rows in the file, which lets one index serve both
    // lists.
    for (std::size_t n = 0; n < std::size(cases); ++n)
    {
        EXPECT_EQ(warnings[n]["type"], cases[n].pszType);
        EXPECT_EQ(warnings[n]["path"], "~\\Material Category\\Odd\\");
        EXPECT_EQ(warnings[n]["property"], cases[n].pszProperty) << cases[n].pszType;
        EXPECT_NE(warnings[n]["rule"].get<std::string>().find(cases[n].pszRule), std::string::npos)
            << cases[n].pszType;
    }
    const CToolRun strict = Run({"check", strLibrary, "--values", "--strict"});
    // --strict turns the same warnings into exit code 1, apart from the 2 that refused input gives
    // elsewhere in these tests.
    EXPECT_EQ(strict.nExit, 1);
    EXPECT_NE(strict.strOut.find("implausible value: Modulus in GPa in ~\\Material Category\\Odd\\: "
                                 "elastic_modulus 210.0 is under 1e5 Pa"),
              std::string::npos)
        << strict.strOut;
    // Ten cases, so this number has to be raised with each row added to the table.
    EXPECT_NE(strict.strOut.find("implausible values: 10\n"), std::string::npos);
    EXPECT_EQ(LibraryBytes(strLibrary), strBefore);

    // The sample values pass.
    const std::string strSample = NewLibrary("sample");
    ASSERT_EQ(Run({"import", strSample,
                   (std::filesystem::path(VORLIN_SOURCE_DIR) / "examples" / "sample-materials.csv")
                       .string()})
                  .nExit,
              0);
    // With --strict a single warning would give exit code 1, so 0 means that no sample value
    // breaks a rule.
    EXPECT_EQ(Run({"check", strSample, "--values", "--strict"}).nExit, 0);
}
}  // namespace
