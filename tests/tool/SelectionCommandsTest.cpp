// Selection in the tool, on the sample library built from examples/: find
// --rank by a material index, chart --guide read back from the SVG, and
// show --compare.

#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;

// Runs the tool's find, chart and show commands on a freshly imported sample library and checks
// the text, JSON or SVG they produce. The fixture builds the library before each test. Text output
// is split into lines and checked by position, while charts are written to a file, parsed back and
// measured from their own tick labels, so the geometry is tested without knowing the drawing's
// margins or scale. The tests end with, or consist of, tables of refused arguments, each paired
// with a piece of the expected error message.
const std::filesystem::path SAMPLE_CSV =
    std::filesystem::path(VORLIN_SOURCE_DIR) / "examples" / "sample-materials.csv";

// A final newline adds no empty entry, so the size is the number of printed lines, while a blank
// line in the middle still counts as one.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

// The elements of an SVG file under its top level, each with its attributes read by the test.
struct CSvg
{
    // Owns every element that OfClass returns, so those pointers are good only while this object
    // lives and is not loaded again.
    tinyxml2::XMLDocument document;

    // Every element of a class, anywhere in the picture.
    std::vector<const tinyxml2::XMLElement*> OfClass(const std::string& strClass) const
    {
        std::vector<const tinyxml2::XMLElement*> found;
        // Needs a document that has been loaded and has a root element, since the loop reads
        // attributes from whatever is on the stack.
        std::vector<const tinyxml2::XMLElement*> stack = {document.RootElement()};
        while (!stack.empty())
        {
            const tinyxml2::XMLElement* p = stack.back();
            stack.pop_back();
            const char* pszClass = p->Attribute("class");
            // Compares the whole attribute, not single class words: "point marked" matches only
            // that exact text, and a plain "point" is passed over. An element without a match
            // still has its children searched.
            if (pszClass != nullptr && pszClass == strClass)
                found.push_back(p);
            // Pushing the last child first makes the first child come off the stack first, so the
            // results are in document order. LogScale's use of the first and last tick and the
            // name lists expected from MarkedNames depend on this.
            for (const tinyxml2::XMLElement* child = p->LastChildElement(); child; child = child->PreviousSiblingElement())
                stack.push_back(child);
        }
        return found;
    }

    // log10 of the value at a place along an axis, from two of its labelled ticks.
    std::pair<double, double> LogScale(const char* pszTickClass, const char* pszPlace) const
    {
        const std::vector<const tinyxml2::XMLElement*> ticks = OfClass(pszTickClass);
        // A non-fatal check, because the fatal gtest assertions cannot be used in a function that
        // returns a value. Two ticks at different places are needed, or the division below has no
        // meaning.
        EXPECT_GE(ticks.size(), 2u);
        const double d1 = ticks.front()->DoubleAttribute(pszPlace);
        const double d2 = ticks.back()->DoubleAttribute(pszPlace);
        const double v1 = std::log10(std::atof(ticks.front()->GetText()));
        const double v2 = std::log10(std::atof(ticks.back()->GetText()));
        const double dPerPixel = (v2 - v1) / (d2 - d1);
        // The pair is offset and slope: log10(value) = first + second * place. With ticks 1 at
        // place 100 and 100 at place 300, the slope is 2 / 200 = 0.01 and the offset -1, so place
        // 200 gives 1, the value 10. An axis whose values fall as the place grows simply gets a
        // negative slope.
        return {v1 - d1 * dPerPixel, dPerPixel};
    }
};

class SelectionCommandsTest : public ToolTestFolder
{
protected:
    void SetUp() override
    {
        ToolTestFolder::SetUp();
        m_strLibrary = PathOf("sample");
        // The library must exist before the import can fill it. A fatal failure in SetUp makes
        // gtest skip the test body, so no test runs on a half-built library.
        ASSERT_EQ(Run({"new", m_strLibrary}).nExit, 0);
        const CToolRun import = Run({"import", m_strLibrary, SAMPLE_CSV.string()});
        ASSERT_EQ(import.nExit, 0) << import.strErr;
    }

    // The picture comes back through a reference because the fatal assertions require a void
    // function.
    void LoadSvg(const std::vector<std::string>& extra, CSvg& svg)
    {
        // Each call writes to the same chart.svg. A CSvg loaded earlier keeps its content, as it
        // was parsed into memory.
        std::vector<std::string> args = {"chart", m_strLibrary, "--output", PathOf("chart.svg")};
        args.insert(args.end(), extra.begin(), extra.end());
        const CToolRun run = Run(args);
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        ASSERT_EQ(svg.document.LoadFile(PathOf("chart.svg").c_str()), tinyxml2::XML_SUCCESS);
    }

    static std::vector<std::string> MarkedNames(const CSvg& svg)
    {
        std::vector<std::string> names;
        for (const tinyxml2::XMLElement* point : svg.OfClass("point marked"))
        {
            // A point's title starts with the material's name and a colon; only the part before
            // the first colon is kept.
            const std::string strTitle = point->FirstChildElement("title")->GetText();
            names.push_back(strTitle.substr(0, strTitle.find(':')));
        }
        return names;
    }

    std::string m_strLibrary;
};
}  // namespace

TEST_F(SelectionCommandsTest, FindRanksByAnIndexHighestFirstWithHandWorkedValues)
{
    const CToolRun run = Run({"find", m_strLibrary, "--rank", "E^0.5/rho"});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    const std::vector<std::string> lines = Lines(run.strOut);
    // Eleven ranked materials and the closing note on those left out.
    ASSERT_EQ(lines.size(), 12u);
    // sqrt(141)/1.58 = 7.515; Ti-6Al-4V: sqrt(114)/4.43 = 2.410; Cu: sqrt(115)/8.94 = 1.200.
    EXPECT_EQ(lines[0], "~\\Material Category\\Composites\\CFRP 8552/AS4 UD  E^0.5/rho=7.515 GPa^0.5/(Mg/m\u00b3)");
    EXPECT_EQ(lines[4], "~\\Material Category\\Metals\\Titanium\\Ti-6Al-4V  E^0.5/rho=2.41 GPa^0.5/(Mg/m\u00b3)");
    EXPECT_EQ(lines[10], "~\\Material Category\\Metals\\Copper\\Cu-ETP C11000  E^0.5/rho=1.2 GPa^0.5/(Mg/m\u00b3)");
    // A48 has no modulus, PA66 no density.
    EXPECT_EQ(lines[11], "2 materials without a value of the index left out");

    // With conditions, the first N, in U.S. units: sy/rho in ksi/(lbm/in³).
    const CToolRun top = Run({"find", m_strLibrary, "--where", "mass_density<5000 kg/m^3", "--rank", "sy/rho",
                              "--top", "2", "--system", "4"});
    ASSERT_EQ(top.nExit, 0) << top.strErr;
    // Ti-6Al-4V: 120.38 ksi / 0.16017 lbm/in³ = 751.6; 6061-T6: 40.030 / 0.097623 = 410.05.
    EXPECT_EQ(Lines(top.strOut),
              (std::vector<std::string>{
                  "~\\Material Category\\Metals\\Titanium\\Ti-6Al-4V  sy/rho=751.6 ksi/(lbm/in\u00b3)",
                  "~\\Material Category\\Metals\\Aluminium\\6061-T6  sy/rho=410.1 ksi/(lbm/in\u00b3)",
                  "5 materials without a value of the index left out"}));

    const CToolRun json = Run({"find", m_strLibrary, "--rank", "sy^(2/3)/rho", "--top", "1", "--json"});
    ASSERT_EQ(json.nExit, 0) << json.strErr;
    const Json ranked = Json::parse(json.strOut);
    EXPECT_EQ(ranked["index"], "sy^(2/3)/rho");
    EXPECT_EQ(ranked["unit"], "MPa^(2/3)/(Mg/m\u00b3)");
    // --top 1 cuts the list of ranked materials but not the count of those left out, checked
    // below.
    ASSERT_EQ(ranked["materials"].size(), 1u);
    EXPECT_EQ(ranked["materials"][0]["type"], "Ti-6Al-4V");
    EXPECT_NEAR(ranked["materials"][0]["value"].get<double>(), 88.322 / 4.43, 1e-3);  // 830^(2/3) = 88.322
    // The ranked value is in the index's own unit, here built on MPa, while the property values
    // beside it stay in Pa: 830 MPa appears as 830e6.
    EXPECT_EQ(ranked["materials"][0]["values"]["tensile_yield"], 830e6);
    // Eight here against five above, because no density condition narrows the materials first.
    EXPECT_EQ(ranked["left_out"]["no_value"], 8);

    // Each row holds the arguments added after the library and a text that must occur in the
    // error. A row needs at least two arguments, since the failure message prints the second.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--rank", "E^0.5/density"}, "--rank \"E^0.5/density\": \"density\" is not a property"},
        {{"--rank", "E/rho", "--top", "0"}, "--top"},
        {{"--top", "3"}, "--top needs --rank"},
    };
    for (const auto& [args, strReason] : refused)
    {
        std::vector<std::string> command = {"find", m_strLibrary};
        command.insert(command.end(), args.begin(), args.end());
        const CToolRun bad = Run(command);
        EXPECT_NE(bad.nExit, 0) << args[1];
        EXPECT_NE(bad.strErr.find(strReason), std::string::npos) << bad.strErr;
        EXPECT_EQ(bad.strOut, "");
    }
}

TEST_F(SelectionCommandsTest, ChartGuideHasTheSlopeOfItsIndexAndMarksTheMaterialsOnOrAboveIt)
{
    CSvg svg;
    LoadSvg({"--guide", "E^0.5/rho"}, svg);
    const std::vector<const tinyxml2::XMLElement*> lines = svg.OfClass("guide-line");
    ASSERT_EQ(lines.size(), 1u);
    const auto [x0, xPerPixel] = svg.LogScale("x-tick", "x");
    const auto [y0, yPerPixel] = svg.LogScale("y-tick", "y");
    const tinyxml2::XMLElement& line = *lines.front();
    // Pixel distances become decades on each axis, so the ratio below is the slope in log-log
    // terms whatever the picture's proportions.
    const double dDecadesX = (line.DoubleAttribute("x2") - line.DoubleAttribute("x1")) * xPerPixel;
    const double dDecadesY = (line.DoubleAttribute("y2") - line.DoubleAttribute("y1")) * yPerPixel;
    // Along the line E^0.5/rho is constant, so 0.5 log E - log rho is too, and log E rises by 2
    // for each decade of rho.
    EXPECT_NEAR(dDecadesY / dDecadesX, 2.0, 0.01);
    // Through the best material: CFRP at 1.58 Mg/m³ and 141 GPa.
    const double dSlope = dDecadesY / dDecadesX;
    const double dLogX = x0 + line.DoubleAttribute("x1") * xPerPixel;
    const double dLogY = y0 + line.DoubleAttribute("y1") * yPerPixel;
    // Follows the line from its first end to the density 1.58 and compares the modulus there. The
    // tolerance of 0.01 decade is about 2.3 % in the value.
    EXPECT_NEAR(dLogY + dSlope * (std::log10(1.58) - dLogX), std::log10(141.0), 0.01);
    // Without a given value the line runs through the best material itself, so that one must count
    // as on the line despite rounding.
    EXPECT_EQ(MarkedNames(svg), std::vector<std::string>{"CFRP 8552/AS4 UD"});
    const std::vector<const tinyxml2::XMLElement*> label = svg.OfClass("guide-label");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_STREQ(label.front()->GetText(),
                 "E^0.5/rho = 7.515 GPa^0.5/(Mg/m\u00b3) (slope 2): 1 material on or above the line");

    // At a value: every material of at least 2.4 GPa^0.5/(Mg/m³), in tree order.
    CSvg atValue;
    // Ti-6Al-4V, at 2.410, only just clears this value. It ranks fifth in the find test, which
    // agrees with the five names marked here.
    LoadSvg({"--guide", "E^0.5/rho=2.4"}, atValue);
    EXPECT_EQ(MarkedNames(atValue), (std::vector<std::string>{"6061-T6", "Ti-6Al-4V", "Alumina 99.5%",
                                                              "Soda-lime float", "CFRP 8552/AS4 UD"}));

    // Strength against density: sy^(2/3)/rho has slope 1.5.
    CSvg strength;
    LoadSvg({"--y", "tensile_yield", "--guide", "sy^(2/3)/rho"}, strength);
    EXPECT_NE(strength.OfClass("guide-label").front()->GetText(), nullptr);
    EXPECT_NE(std::string(strength.OfClass("guide-label").front()->GetText()).find("(slope 1.5)"), std::string::npos);
    // The same winner as find --rank gives for this index.
    EXPECT_EQ(MarkedNames(strength), std::vector<std::string>{"Ti-6Al-4V"});
}

TEST_F(SelectionCommandsTest, ChartRefusesAGuideOnAxesItDoesNotFit)
{
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--guide", "sy/rho"}, "--guide \"sy/rho\": \"sy/rho\" uses tensile yield (sy), which is on neither axis"},
        {{"--guide", "E/rho", "--linear"}, "--guide \"E/rho\": a guide line needs logarithmic axes"},
        {{"--guide", "E/rho=fast"}, "the value after = must be a number above 0"},
        {{"--guide", "E/rh"}, "\"rh\" is not a property"},
    };
    // Both output formats must refuse alike, and before any file is created at the output path.
    for (const std::string strExtension : {".svg", ".png"})
    {
        for (const auto& [args, strReason] : refused)
        {
            std::vector<std::string> command = {"chart", m_strLibrary, "--output", PathOf("c" + strExtension)};
            command.insert(command.end(), args.begin(), args.end());
            const CToolRun bad = Run(command);
            EXPECT_EQ(bad.nExit, 2) << args[1];
            EXPECT_NE(bad.strErr.find(strReason), std::string::npos) << bad.strErr;
            EXPECT_FALSE(std::filesystem::exists(PathOf("c" + strExtension)));
        }
    }
}

TEST_F(SelectionCommandsTest, ShowComparePrintsTheTypesSideBySideWithTheirDifferences)
{
    const CToolRun run = Run({"show", m_strLibrary, "S355", "AISI 304", "6061-T6", "--compare"});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    const std::vector<std::string> lines = Lines(run.strOut);
    // Three heading lines, then eight lines of values.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "unit system: 0 (SI units in meter)");
    // Columns are as wide as their longest entry plus two spaces. The label "mass density
    // (kg)/(m)(m)(m)" has 27 characters, giving 29; the steels' path has 34, giving 36, which is
    // "S355" and 32 spaces or "AISI 304" and 28.
    EXPECT_EQ(lines[1], std::string(29, ' ') + "S355" + std::string(32, ' ') + "AISI 304" + std::string(28, ' ') +
                            "6061-T6");
    EXPECT_EQ(lines[2], "path                         ~\\Material Category\\Metals\\Steels\\  "
                        "~\\Material Category\\Metals\\Steels\\  ~\\Material Category\\Metals\\Aluminium\\");
    // Percentages are relative to the first type named: 193 / 210 - 1 = -8.1 %, and 68.9 / 210 - 1
    // = -67.2 %.
    EXPECT_EQ(lines[3], "modulus of elasticity (Pa)   2.1e+11                             1.93e+11 (-8.1 %)"
                        "                   6.89e+10 (-67.2 %)");
    EXPECT_EQ(lines[5], "mass density (kg)/(m)(m)(m)  7850                                8000 (+1.9 %)"
                        "                       2700 (-65.6 %)");
    // None of the three has this value, so the row is its label alone, without trailing spaces.
    EXPECT_EQ(lines[8], "compressive yield (Pa)");

    const CToolRun json = Run({"show", m_strLibrary, "Ti-6Al-4V", "6061-T6", "--compare", "--json", "--system", "2"});
    ASSERT_EQ(json.nExit, 0) << json.strErr;
    const Json compared = Json::parse(json.strOut);
    EXPECT_EQ(compared["system"], 2);
    EXPECT_EQ(compared["labels"]["elastic_modulus"], "(MPa)");
    ASSERT_EQ(compared["materials"].size(), 2u);
    EXPECT_EQ(compared["materials"][1]["path"], "~\\Material Category\\Metals\\Aluminium\\");
    EXPECT_EQ(compared["materials"][1]["values"]["elastic_modulus"], 68900.0);
    // The difference is a ratio, so working it out in GPa gives the same percentage as the MPa
    // values shown: about -39.56.
    EXPECT_NEAR(compared["materials"][1]["differences"]["elastic_modulus"].get<double>(), (68.9 - 114) / 114 * 100,
                1e-9);
    // The first material is the base of the comparison and has no difference from itself.
    EXPECT_TRUE(compared["materials"][0]["differences"]["elastic_modulus"].is_null());
    EXPECT_TRUE(compared["materials"][1]["differences"]["thermal_expansion"].is_null());  // Ti's is unset

    // One type and nine types test both sides of the 2 to 8 limit. The nine are the same name
    // repeated, so repeats count towards it.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"S355", "--compare"}, "--compare takes 2 to 8 material types"},
        {{"S355", "S355", "S355", "S355", "S355", "S355", "S355", "S355", "S355", "--compare"},
         "--compare takes 2 to 8 material types"},
        {{"S355", "Unobtainium", "--compare"}, "no material type \"Unobtainium\""},
        {{"S355", "AISI 304"}, "show takes one material type; --compare shows several side by side"},
    };
    for (const auto& [args, strReason] : refused)
    {
        std::vector<std::string> command = {"show", m_strLibrary};
        command.insert(command.end(), args.begin(), args.end());
        const CToolRun bad = Run(command);
        EXPECT_NE(bad.nExit, 0) << args[1];
        EXPECT_NE(bad.strErr.find(strReason), std::string::npos) << bad.strErr;
        // A refused command prints nothing on standard output, so no partial table comes before
        // the error.
        EXPECT_EQ(bad.strOut, "");
    }
}
