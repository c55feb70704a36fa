// Selection in the tool, on the sample library built from examples/: find
// --rank by a material index.

#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;

const std::filesystem::path SAMPLE_CSV =
    std::filesystem::path(VORLIN_SOURCE_DIR) / "examples" / "sample-materials.csv";

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

class SelectionCommandsTest : public ToolTestFolder
{
protected:
    void SetUp() override
    {
        ToolTestFolder::SetUp();
        m_strLibrary = PathOf("sample");
        ASSERT_EQ(Run({"new", m_strLibrary}).nExit, 0);
        const CToolRun import = Run({"import", m_strLibrary, SAMPLE_CSV.string()});
        ASSERT_EQ(import.nExit, 0) << import.strErr;
    }

    std::string m_strLibrary;
};
}  // namespace

TEST_F(SelectionCommandsTest, FindRanksByAnIndexHighestFirstWithHandWorkedValues)
{
    const CToolRun run = Run({"find", m_strLibrary, "--rank", "E^0.5/rho"});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    const std::vector<std::string> lines = Lines(run.strOut);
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
    ASSERT_EQ(ranked["materials"].size(), 1u);
    EXPECT_EQ(ranked["materials"][0]["type"], "Ti-6Al-4V");
    EXPECT_NEAR(ranked["materials"][0]["value"].get<double>(), 88.322 / 4.43, 1e-3);  // 830^(2/3) = 88.322
    EXPECT_EQ(ranked["materials"][0]["values"]["tensile_yield"], 830e6);
    EXPECT_EQ(ranked["left_out"]["no_value"], 8);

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
