/*
 * Runs the tool's convert and units commands as separate processes and compares what they print,
 * down to the last digit. The convert cases cover results and refusals; the units cases check the
 * JSON listing first and then hold the text table against it, factor for factor. Arguments are
 * given as one shell text, and each test reads only the exit code and the two captured outputs, so
 * the cases do not depend on each other.
 */
#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

// getline drops each newline and adds no empty line after a final one, which the line counts in
// the tests rely on.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The last field of a line of the "units" table.
std::string LastField(const std::string& line)
{
    // Without a space find_last_of gives npos, and npos + 1 wraps to 0, so the whole line comes
    // back.
    return line.substr(line.find_last_of(' ') + 1);
}

} // namespace

// Going through the shell lets a case pass an empty argument, written as ''.
class UnitsCommands : public ToolTestFolder
{
protected:
    // The arguments split as a shell splits them.
    CToolRun RunTool(const std::string& strArguments) const { return RunToolWith(strArguments, m_folder); }
};

TEST_F(UnitsCommands, ConvertPrintsTheValueWithTheTargetLabel)
{
    // The arguments are source system, target system, quantity slot and value. In slot 27 one unit
    // of system 4 is 6894.755 of system 0, so 200000000000 / 6894.755 gives 29007557.19. Slot 30
    // also has an offset: (212 - 32) * 5 / 9 = 100, and -40 is the same on both scales. Slot 29 is
    // per degree and has none, so 1e-5 only shrinks by about 5 / 9.
    const struct
    {
        const char* pszArguments;
        const char* pszOutput;
    } cases[] = {
        {"0 4 27 200000000000", "29007557.193837926 (psi)\n"},
        {"0 2 27 200000000000", "200000.0 (MPa)\n"},
        {"4 0 27 1", "6894.755 (Pa)\n"},
        {"3 0 30 212", "100.0 (C)\n"},
        {"0 3 30 -40", "-40.0 (F)\n"},
        {"0 3 29 1e-5", "5.555556e-06 1/(F)\n"},
        // The value as written times the exact ratio of the units, rounded
        // once: 1 dyne cm is 1e-07 N m, though the factor composed in
        // doubles is 1.0000000000000001e-07, and 64.6 MPa is not
        // 64599999.99999999 Pa.
        {"1 0 17 1", "1e-07 (N)(m)\n"},
        {"2 0 27 64.6", "64600000.0 (Pa)\n"},
        {"4 0 27 64.6", "445401.173 (Pa)\n"},
        {"4 3 27 2.5", "360.00002297398675 (psf)\n"},
        {"0 0 27 -0", "-0.0 (Pa)\n"},
        {"2 2 19 0.3", "0.3 ~\n"},
        {"0 0 27 2e20", "2e+20 (Pa)\n"},
        {"0 0 5 0.00015", "0.00015 (kg)/(m)(m)(m)\n"},
    };
    for (const auto& c : cases)
    {
        // The outputs are compared as text, so spelling counts too: 200000.0 keeps its decimal,
        // and -0 its sign.
        const CToolRun run = RunTool(std::string("convert ") + c.pszArguments);
        EXPECT_EQ(run.nExit, 0) << c.pszArguments;
        EXPECT_EQ(run.strOut, c.pszOutput) << c.pszArguments;
        EXPECT_EQ(run.strErr, "") << c.pszArguments;
    }
}

TEST_F(UnitsCommands, BadArgumentsAreRefusedOnStandardError)
{
    // Systems run from 0 to 4 and slots from 0 to 33, so 5, 34 and -1 lie just outside. 1e999 is
    // too large for a double and 1e-400 too small; both must be refused, not turned into infinity
    // or zero.
    const char* cases[] = {
        "convert 5 0 27 1",   "convert 0 -1 27 1", "convert 0 4 34 1", "convert 0 4 -1 1",
        "convert x 4 27 1",   "convert 0 4 27 abc", "convert 0 4 27 1.5x", "convert 0 4 27 ''",
        "convert 0 4 27 nan", "convert 0 4 27 1e999", "convert 0 4 27",    "units 5",
        "convert 0 4 27 1e-400",
        "units -1",           "units x",
    };
    for (const char* pszArguments : cases)
    {
        const CToolRun run = RunTool(pszArguments);
        EXPECT_NE(run.nExit, 0) << pszArguments;
        // Nothing may reach standard output, or a script could take part of a refused command for
        // its result.
        EXPECT_EQ(run.strOut, "") << pszArguments;
        EXPECT_NE(run.strErr, "") << pszArguments;
    }
}

TEST_F(UnitsCommands, JsonListsTheFiveSystemsWithTheirQuantities)
{
    const CToolRun run = RunTool("units --json");
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    // Compared as raw text because parsing would hide the order of the keys and the spelling 1.0.
    const std::string opening =
        R"x([{"index":0,"name":"SI units in meter","quantities":[)x"
        R"x({"slot":0,"name":"Acceleration","label":"(m)/(sec)(sec)","factor":1.0},)x";
    EXPECT_EQ(run.strOut.substr(0, opening.size()), opening);

    const nlohmann::json systems = nlohmann::json::parse(run.strOut);
    // Asserted before indexing: operator[] on a const json array does not check its bounds.
    ASSERT_EQ(systems.size(), 5u);
    for (int nSystem = 0; nSystem < 5; ++nSystem)
    {
        EXPECT_EQ(systems[nSystem]["index"], nSystem);
        const nlohmann::json& quantities = systems[nSystem]["quantities"];
        ASSERT_EQ(quantities.size(), 34u);
        for (int nSlot = 0; nSlot < 34; ++nSlot)
            EXPECT_EQ(quantities[nSlot]["slot"], nSlot);
    }
    EXPECT_EQ(systems[4]["name"], "U.S. Customary in inch");
    // The loop above has shown that slot and position agree, so index 5 is slot 5.
    const nlohmann::json& density = systems[4]["quantities"][5];
    EXPECT_EQ(density["name"], "Density");
    EXPECT_EQ(density["label"], "(lbm)/(in)(in)(in)");
    EXPECT_EQ(density["factor"].get<double>(), 27657.590157700004);
}

TEST_F(UnitsCommands, OneSystemOnly)
{
    const CToolRun json = RunTool("units 3 --json");
    ASSERT_EQ(json.nExit, 0) << json.strErr;
    const nlohmann::json systems = nlohmann::json::parse(json.strOut);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]["index"], 3);
    EXPECT_EQ(systems[0]["name"], "U.S. Customary in feet");

    const CToolRun text = RunTool("units 3");
    ASSERT_EQ(text.nExit, 0) << text.strErr;
    const std::vector<std::string> lines = Lines(text.strOut);
    // Two heading lines come first, so slot n stands at lines[2 + n].
    ASSERT_EQ(lines.size(), 2u + 34u);
    EXPECT_EQ(lines[0], "System 3: U.S. Customary in feet");
    EXPECT_EQ(lines[2 + 5],
              "     5  Density                    (lbm)/(ft)(ft)(ft)       16.00554985978009");
}

TEST_F(UnitsCommands, TextTableMatchesTheJsonFactorForFactor)
{
    const CToolRun text = RunTool("units");
    const CToolRun json = RunTool("units --json");
    ASSERT_EQ(text.nExit, 0) << text.strErr;
    ASSERT_EQ(json.nExit, 0) << json.strErr;
    const nlohmann::json systems = nlohmann::json::parse(json.strOut);
    const std::vector<std::string> lines = Lines(text.strOut);
    // Per system: its heading, the column heading, 34 rows and a blank line.
    ASSERT_EQ(lines.size(), 5u * 37u - 1u);
    for (std::size_t nSystem = 0; nSystem < 5; ++nSystem)
    {
        const std::size_t nFirst = nSystem * 37;
        EXPECT_EQ(lines[nFirst], "System " + std::to_string(nSystem) + ": " +
                                     systems[nSystem]["name"].get<std::string>());
        for (std::size_t nSlot = 0; nSlot < 34; ++nSlot)
        {
            const nlohmann::json& quantity = systems[nSystem]["quantities"][nSlot];
            const std::string& line = lines[nFirst + 2 + nSlot];
            EXPECT_NE(line.find(quantity["label"].get<std::string>()), std::string::npos) << line;
            // Same shortest text in both outputs, and it reads back exactly.
            EXPECT_EQ(LastField(line), quantity["factor"].dump()) << line;
            EXPECT_EQ(std::stod(LastField(line)), quantity["factor"].get<double>()) << line;
        }
    }
}
