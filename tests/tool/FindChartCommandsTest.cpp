// find and chart, run as the built vorlin-tool on a small library.

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include "StoredValues.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>


#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;

// Only the modulus and the density differ between this library's materials, since find filters on
// them and chart plots them. Poisson's ratio is 0.3 throughout, which the JSON test reads back,
// and the other rows are 0, which the tool takes as not set.
Values MaterialValues(double dModulus, double dDensity)
{
    return {{{ROW_ELASTIC_MODULUS, dModulus},
             {ROW_THERMAL_EXPANSION, 0.0},
             {ROW_POISSON_RATIO, 0.3},
             {ROW_TENSILE_YIELD, 0.0},
             {ROW_COMPRESSIVE_YIELD, 0.0},
             {ROW_TENSILE_ULTIMATE, 0.0},
             {ROW_COMPRESSIVE_ULTIMATE, 0.0},
             {ROW_MASS_DENSITY, dDensity}}};
}

// Splits at '\n' and drops it, so text ending in a line end gives no empty last element: "a\nb\n"
// becomes {"a", "b"}. Empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

class FindChartCommandsTest : public ToolTestFolder
{
protected:
    // Google Test calls this before each test, so the library is built anew and the brass that one
    // test imports is not there for the next. The base class is set up first because BuildLibrary
    // asks PathOf for a place to write.
    void SetUp() override
    {
        ToolTestFolder::SetUp();
        m_strLibrary = BuildLibrary();
    }

    // Metals: Aluminium and Steel; Polymers: Nylon and Blank (nothing set).
    std::string BuildLibrary()
    {
        const std::string strBase = PathOf("lib");
        CMatDatabase database(strBase.c_str(), "Material Category");
        // The temporary stream creates an empty data file and closes it at the end of the
        // statement, so the file exists before the first record is stored.
        std::ofstream(database.GetDataFile(), std::ios::binary);
        // Categories and materials are created in the reverse of the order the tests expect:
        // Polymers before Metals, Steel before Aluminium, Blank before Nylon. Output in order of
        // creation would therefore fail.
        CMatCategory* pPolymers = database.AddCategory(database.GetRoot(), "Polymers");
        CMatCategory* pMetals = database.AddCategory(database.GetRoot(), "Metals");  // goes first
        SetStoredValues(database, database.NewMaterial(pMetals, "Steel", ""), MaterialValues(200.0e9, 7850.0));
        SetStoredValues(database, database.NewMaterial(pMetals, "Aluminium", ""), MaterialValues(69.0e9, 2700.0));
        // Blank gets no SetStoredValues call. The chart test needs such an entry, to see it left
        // out of the points and named below them.
        database.NewMaterial(pPolymers, "Blank", "");
        SetStoredValues(database, database.NewMaterial(pPolymers, "Nylon", ""), MaterialValues(2.7e9, 1140.0));
        // EXPECT rather than ASSERT, because Google Test's ASSERT macros return without a value
        // and this method returns a string.
        EXPECT_TRUE(database.Save());
        return strBase;
    }

    // The path without an extension, as the tool's library argument takes it.
    std::string m_strLibrary;
};
}  // namespace

TEST_F(FindChartCommandsTest, FindListsTheMatchesInTreeOrderWithTheirValues)
{
    // Both bounds must hold. Steel has 200 GPa but 7850 kg/m^3, so the second drops it; Aluminium
    // (69 GPa, 2700) and Nylon (2.7 GPa, 1140) meet both. One bound is written with spaces around
    // its operator and one without, and both forms must be read.
    const CToolRun run = Run({"find", m_strLibrary, "--where", "elastic_modulus>=2 GPa", "--where",
                              "mass_density < 5000 kg/m^3"});
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(Lines(run.strOut),
              (std::vector<std::string>{
                  "~\\Material Category\\Metals\\Aluminium  elastic_modulus=69000000000.0 (Pa)  mass_density=2700.0 (kg)/(m)(m)(m)",
                  "~\\Material Category\\Polymers\\Nylon  elastic_modulus=2700000000.0 (Pa)  mass_density=1140.0 (kg)/(m)(m)(m)"}));

    // In the millimetre system, and a value without a unit read in it.
    const CToolRun json = Run({"find", m_strLibrary, "--where", "elastic_modulus>=50000", "--system", "2",
                               "--in", "Material Category/Metals", "--name", "alu", "--json"});
    // Stops here on failure, since parsing the output of a failed run would throw and hide the
    // tool's own message.
    ASSERT_EQ(json.nExit, 0) << json.strErr;
    const Json found = Json::parse(json.strOut);
    // Steel, at 200000 MPa, also meets the bound and lies in Metals, so it is the name filter that
    // leaves one entry. "alu" matches "Aluminium" as a part of the name in another case.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["type"], "Aluminium");
    EXPECT_EQ(found[0]["path"], "~\\Material Category\\Metals\\");
    EXPECT_EQ(found[0]["values"]["elastic_modulus"], 69000.0);
    EXPECT_EQ(found[0]["labels"]["elastic_modulus"], "(MPa)");
    // No bound names poisson_ratio, so the JSON form gives more values than those searched for,
    // unlike the text form above.
    EXPECT_EQ(found[0]["values"]["poisson_ratio"], 0.3);
}

// A value imported in MPa is stored as the decimal says, so a bound in
// pascal finds it as a bound in MPa does (and as an SQL reader's would).
TEST_F(FindChartCommandsTest, AValueImportedInMegapascalMeetsItsBoundInPascal)
{
    // The header gives a unit for tensile_ultimate alone, so 64.6 there means 64600000 Pa. The
    // file is closed at the end of the statement, before the tool opens it.
    std::ofstream(PathOf("brass.csv"))
        << "path,type,description,elastic_modulus,thermal_expansion,poisson_ratio,tensile_yield,"
           "compressive_yield,tensile_ultimate [MPa],compressive_ultimate,mass_density\n"
           "Metals,Brass,,0,0,0,0,0,64.6,0,0\n";
    ASSERT_EQ(Run({"import", m_strLibrary, PathOf("brass.csv")}).nExit, 0);
    // The equality and the two lower bounds would miss a stored value that lies one rounding step
    // below 64600000, so together they pin the conversion exactly. A bound without a unit is read
    // in pascal.
    for (const char* pszWhere : {"tensile_ultimate >= 64.6 MPa", "tensile_ultimate >= 64600000",
                                 "tensile_ultimate = 64600000", "tensile_ultimate <= 64.6e6 Pa"})
    {
        const CToolRun run = Run({"find", m_strLibrary, "--where", pszWhere});
        EXPECT_EQ(run.nExit, 0) << run.strErr;
        // The other materials have a tensile_ultimate of 0, and 0 <= 64.6e6 holds as arithmetic.
        // That the upper bound still lists Brass alone shows that values not set match no bound.
        EXPECT_EQ(Lines(run.strOut),
                  (std::vector<std::string>{"~\\Material Category\\Metals\\Brass  tensile_ultimate=64600000.0 (Pa)"}))
            << pszWhere;
    }
}

TEST_F(FindChartCommandsTest, FindRefusesWhatItCannotRead)
{
    // Each entry pairs the arguments after the library with text that standard error must contain.
    // In ">>1" the first '>' is the operator and ">1" is left as the number; "Metals" is refused
    // because a category path starts at the root, as in "Material Category/Metals".
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--where", "elastic_modulus>>1"}, "--where \"elastic_modulus>>1\": \">1\" does not start with a number"},
        {{"--where", "density<5000"}, "--where \"density<5000\": \"density\" is not a property"},
        {{"--where", "mass_density<5000 kg/m^2"}, "mass_density: \"kg/m^2\" is not a unit of Density"},
        {{"--in", "Metals"}, "--in \"Metals\": "},
        {{"--system", "5"}, "--system"},
    };
    for (const auto& [args, strReason] : refused)
    {
        std::vector<std::string> command = {"find", m_strLibrary};
        command.insert(command.end(), args.begin(), args.end());
        const CToolRun run = Run(command);
        EXPECT_NE(run.nExit, 0) << args[1];
        EXPECT_NE(run.strErr.find(strReason), std::string::npos) << run.strErr;
        // A refusal prints nothing to standard output, so a script reading it cannot take a part
        // of a result for the whole. args[1] is the option's value and names the case in the
        // message.
        EXPECT_EQ(run.strOut, "") << args[1];
    }
    const CToolRun missing = Run({"find", PathOf("none"), "--where", "mass_density<1"});
    EXPECT_EQ(missing.nExit, 2);
    EXPECT_NE(missing.strErr.find("no such library index file"), std::string::npos);
}

TEST_F(FindChartCommandsTest, ChartSvgHasOneCircleForEachMaterialWithBothValues)
{
    const std::string strSvg = PathOf("chart.svg");
    const CToolRun run = Run({"chart", m_strLibrary, "--x", "mass_density", "--y", "elastic_modulus", "--system",
                              "2", "--output", strSvg});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    tinyxml2::XMLDocument svg;
    ASSERT_EQ(svg.LoadFile(strSvg.c_str()), tinyxml2::XML_SUCCESS);
    std::vector<std::string> titles;
    std::vector<std::string> colours;
    // Stays null if no top-level group has the class "points"; the check after the loop then ends
    // the test before the pointer is used.
    const tinyxml2::XMLElement* pPoints = nullptr;
    for (const tinyxml2::XMLElement* pGroup = svg.RootElement()->FirstChildElement("g"); pGroup;
         pGroup = pGroup->NextSiblingElement("g"))
        if (std::string(pGroup->Attribute("class")) == "points")
            pPoints = pGroup;
    ASSERT_NE(pPoints, nullptr);
    // Asks for child elements of any name, not just circles, so that anything else drawn among the
    // points fails the name check instead of being passed over.
    for (const tinyxml2::XMLElement* pCircle = pPoints->FirstChildElement(); pCircle;
         pCircle = pCircle->NextSiblingElement())
    {
        EXPECT_STREQ(pCircle->Name(), "circle");
        EXPECT_STREQ(pCircle->Attribute("class"), "point");
        titles.push_back(pCircle->FirstChildElement("title")->GetText());
        colours.push_back(pCircle->Attribute("fill"));
    }
    // Tree order, each with its values in the axes' units; Blank has no values and is named below.
    EXPECT_EQ(titles, (std::vector<std::string>{"Aluminium: 2.7 Mg/m\u00b3, 69 GPa", "Steel: 7.85 Mg/m\u00b3, 200 GPa",
                                                "Nylon: 1.14 Mg/m\u00b3, 2.7 GPa"}));
    // The colour goes with the category: Aluminium and Steel are both in Metals, Nylon is in
    // Polymers.
    EXPECT_EQ(colours[0], colours[1]);
    EXPECT_NE(colours[0], colours[2]);
    // The temporary stream lives until the whole declaration is done, long enough for the
    // iterators to read from its buffer.
    const std::string strText(std::istreambuf_iterator<char>(std::ifstream(strSvg).rdbuf()), {});
    // The '>' and '<' around each text make it match the complete content of an element, not a
    // part of a longer one.
    EXPECT_NE(strText.find(">1 material without a value on an axis left out:<"), std::string::npos);
    EXPECT_NE(strText.find(">Blank (no value on an axis)<"), std::string::npos);
    EXPECT_NE(strText.find(">mass density (Mg/m\u00b3)<"), std::string::npos);
    EXPECT_NE(strText.find(">modulus of elasticity (GPa)<"), std::string::npos);
    EXPECT_NE(strText.find(">modulus of elasticity against mass density<"), std::string::npos);
}

TEST_F(FindChartCommandsTest, ChartRefusesUnknownPropertiesAndOtherFiles)
{
    const CToolRun badKey = Run({"chart", m_strLibrary, "--x", "density", "--output", PathOf("c.svg")});
    EXPECT_EQ(badKey.nExit, 2);
    EXPECT_NE(badKey.strErr.find("--x \"density\" is not a property"), std::string::npos) << badKey.strErr;
    const CToolRun badFile = Run({"chart", m_strLibrary, "--output", PathOf("c.pdf")});
    EXPECT_EQ(badFile.nExit, 2);
    EXPECT_NE(badFile.strErr.find("the file must end in .svg or .png"), std::string::npos) << badFile.strErr;
    // The refused property was given with a valid .svg name, so this shows that the arguments are
    // checked before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(PathOf("c.svg")));
}

TEST_F(FindChartCommandsTest, ChartPngIsDrawnByTheProgramsChartBesideTheTool)
{
    // The tool leaves PNG drawing to vorlin-chart in its own folder, so without that program the
    // test is skipped, not failed.
    if (!std::filesystem::exists(std::filesystem::path(VORLIN_TOOL_PATH).parent_path() / "vorlin-chart"))
        GTEST_SKIP() << "built without the desktop program";
    const std::string strPng = PathOf("chart.png");
    const CToolRun run = Run({"chart", m_strLibrary, "--in", "Material Category/Metals", "--linear", "--output", strPng});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    std::ifstream png(strPng, std::ios::binary);
    // Zeroed so that a file shorter than eight bytes compares unequal instead of leaving unset
    // bytes in the comparison.
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
    const CToolRun badCategory = Run({"chart", m_strLibrary, "--in", "Nowhere", "--output", strPng});
    EXPECT_EQ(badCategory.nExit, 2);
}
