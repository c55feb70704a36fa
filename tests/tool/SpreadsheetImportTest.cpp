// CSV as spreadsheets save it, imported with the built vorlin-tool: one
// row of the table a way of writing the file.

#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The columns in the order in which Header writes them. Row fills its cells by position, so a
// change here needs the same change there.
const std::string KEYS[] = {"path",          "type",          "description",
                            "elastic_modulus", "thermal_expansion", "poisson_ratio",
                            "tensile_yield", "compressive_yield", "tensile_ultimate",
                            "compressive_ultimate", "mass_density"};

// A header with the given units (empty for none) on modulus, expansion
// and density, joined by the delimiter.
std::string Header(char cDelimiter, const std::string& strModulus = "",
                   const std::string& strExpansion = "", const std::string& strDensity = "")
{
    // Built up key by key; while it is still empty no delimiter is written, so none leads the
    // line. With "MPa" for the modulus the column reads "elastic_modulus [MPa]", without a unit
    // just "elastic_modulus".
    std::string header;
    for (const std::string& strKey : KEYS)
    {
        std::string strUnit;
        if (strKey == "elastic_modulus")
            strUnit = strModulus;
        else if (strKey == "thermal_expansion")
            strUnit = strExpansion;
        else if (strKey == "mass_density")
            strUnit = strDensity;
        header += (header.empty() ? "" : std::string(1, cDelimiter)) + strKey +
                  (strUnit.empty() ? "" : " [" + strUnit + "]");
    }
    return header;
}

// A row: path, type, description, then modulus, expansion and density as
// given, the other values 0.
std::string Row(char cDelimiter, const std::string& strPath, const std::string& strType,
                const std::string& strModulus, const std::string& strExpansion = "0",
                const std::string& strDensity = "0")
{
    // Writes eleven cells to match KEYS: the description is the letter d, and five zeros fill the
    // columns from poisson_ratio to compressive_ultimate. Nothing is quoted, so a cell that
    // contains the delimiter must arrive with its quotes, as "7,5" does in the case of the forced
    // decimal comma. No line end is added either.
    const std::string d(1, cDelimiter);
    return strPath + d + strType + d + "d" + d + strModulus + d + strExpansion + d + "0" + d + "0" +
           d + "0" + d + "0" + d + "0" + d + strDensity;
}

// A value expected after the import, in SI units whatever unit the file used, under its key in the
// JSON of the show command.
struct CStored
{
    const char* pszKey;
    double dValue;
};

// One row of the table. The errors field decides which half applies: when it is empty the import
// must succeed and type, path and values are checked; otherwise it must be refused, and those
// three are ignored.
struct CSheetCase
{
    // Shown with each failure through SCOPED_TRACE, to tell which case it belongs to.
    const char* pszName;
    std::string strText;
    // Options put after the file name on the import command line.
    std::vector<std::string> args;
    // After a good import: the type, the category it is in and its values.
    std::string strType;
    // In the form in which the tool prints paths, with "~\" in front and a backslash at the end.
    std::string strPath;
    // Values left out here are not compared; an empty list checks just the type and its category.
    std::vector<CStored> values;
    // After a refusal: texts of standard error.
    std::vector<std::string> errors;
    // The text of a whole CSV file, header included, that fills the library before the file under
    // test is imported.
    std::string strBefore;  // imported first, when not empty
};

// Both the path expected from the tool and, in some cases, the path written into the file, which
// shows that an exported path can be imported again.
const std::string METALS = "~\\Material Category\\Metals\\";
const std::string STEELS = "~\\Material Category\\Metals\\Steels\\";

// Builds the table anew on each call. The cases with semicolons and tabs pass no option, so the
// tool must work out the delimiter and the decimal comma from the file alone; the cases with
// --delimiter and --decimal-comma state them.
std::vector<CSheetCase> Cases()
{
    // This header is 152 bytes long, 154 with its CR LF. In the case "not UTF-8" the second line
    // takes 29 more, so the third starts at offset 183. Its bad byte is the 14th, counted from 1,
    // and so lies at 183 + 13 = 196, counted from 0.
    const std::string h = Header(',') + "\r\n";
    std::string strManyErrors = Header(',') + "\n";
    for (int n = 0; n < 60; ++n)
        strManyErrors += Row(',', "Metals", "T" + std::to_string(n), "stiff") + "\n";
    // Two cases sit just beyond the range of a double. 2.7e304 psi times 6894.755 is about
    // 1.86e308, above the largest double of about 1.80e308, though the number in the file still
    // fits. 1e-320 µm/m/K times 1e-6 is 1e-326, below the smallest positive double of about
    // 4.9e-324. Both must be refused, not stored as infinity or as 0, which would read as unset.
    // In windows-1252 byte 80 is the euro sign, so it must arrive as E2 82 AC.
    return {
        {"byte order mark", "\xEF\xBB\xBF" + h + Row(',', METALS, "S355", "2.1e11"), {}, "S355",
         METALS, {{"elastic_modulus", 2.1e11}}, {}, ""},
        {"semicolons and decimal commas",
         Header(';') + "\r\n" + Row(';', "Metals", "S355", "2,1e11", "0,000012"), {}, "S355",
         METALS, {{"elastic_modulus", 2.1e11}, {"thermal_expansion", 0.000012}}, {}, ""},
        {"tabs and decimal commas", Header('\t') + "\n" + Row('\t', "Metals", "S355", "210000000000,5"),
         {}, "S355", METALS, {{"elastic_modulus", 210000000000.5}}, {}, ""},
        {"delimiter given", Header(';') + "\n" + Row(';', "Metals", "S355", "7"),
         {"--delimiter", ";"}, "S355", METALS, {{"elastic_modulus", 7.0}}, {}, ""},
        {"decimal comma forced", h + Row(',', "Metals", "S355", "\"7,5\""), {"--decimal-comma"},
         "S355", METALS, {{"elastic_modulus", 7.5}}, {}, ""},
        {"CR line ends", Header(',') + "\r" + Row(',', "Metals", "A", "1") + "\r" +
                             Row(',', "Metals", "S355", "2") + "\r",
         {}, "S355", METALS, {{"elastic_modulus", 2.0}}, {}, ""},
        {"blank rows and rows of delimiters",
         h + "\r\n,,,,,,,,,,\r\n" + Row(',', "Metals", "S355", "3") + "\r\n\r\n,,,\r\n", {}, "S355",
         METALS, {{"elastic_modulus", 3.0}}, {}, ""},
        {"units in pascal", Header(',', "Pa", "1/K", "kg/m3") + "\n" + Row(',', "Metals", "S355", "2.1e11", "1.2e-5", "7850"),
         {}, "S355", METALS,
         {{"elastic_modulus", 2.1e11}, {"thermal_expansion", 1.2e-5}, {"mass_density", 7850.0}}, {}, ""},
        {"units in kPa, 1/°C, kg/m^3", Header(',', "kPa", "1/\xC2\xB0" "C", "kg/m^3") + "\n" +
                                            Row(',', "Metals", "S355", "2.1e8", "1.2e-5", "7850"),
         {}, "S355", METALS,
         {{"elastic_modulus", 2.1e11}, {"thermal_expansion", 1.2e-5}, {"mass_density", 7850.0}}, {}, ""},
        {"units in MPa, µm/m/K, g/cm3", Header(',', "MPa", "\xC2\xB5m/m/K", "g/cm3") + "\n" +
                                             Row(',', "Metals", "S355", "210000", "12", "7.85"),
         {}, "S355", METALS,
         {{"elastic_modulus", 2.1e11}, {"thermal_expansion", 1.2e-5}, {"mass_density", 7850.0}}, {}, ""},
        {"units in GPa, ppm/K", Header(',', "GPa", "ppm/K") + "\n" + Row(',', "Metals", "S355", "210", "12"),
         {}, "S355", METALS, {{"elastic_modulus", 2.1e11}, {"thermal_expansion", 1.2e-5}}, {}, ""},
        {"units in N/mm2", Header(',', "N/mm2") + "\n" + Row(',', "Metals", "S355", "210000"), {},
         "S355", METALS, {{"elastic_modulus", 2.1e11}}, {}, ""},
        {"units in psi, 1/°F, lb/in3", Header(',', "psi", "1/\xC2\xB0" "F", "lb/in3") + "\n" +
                                           Row(',', "Metals", "S355", "1000", "1", "1"),
         {}, "S355", METALS,
         {{"elastic_modulus", 6894755.0},
          {"thermal_expansion", 1.7999998560000114},
          // exactly 0.4532267 / 0.0254^3; the factor composed in doubles
          // is 27657.590157700004
          {"mass_density", 27657.5901577}},
         {}, ""},
        // Each value is the double nearest to its exact value: multiplied by
        // a rounded factor they came out 64599999.99999999,
        // 8.999999999999999e-05, 445401.17299999995 and 217112.08273794502.
        {"decimals in MPa and µm/m/K", Header(',', "MPa", "\xC2\xB5m/m/K") + "\n" +
                                            Row(',', "Metals", "S355", "64.6", "90"),
         {}, "S355", METALS, {{"elastic_modulus", 64600000.0}, {"thermal_expansion", 9e-05}}, {}, ""},
        {"decimals in psi and lb/in3", Header(',', "psi", "", "lb/in3") + "\n" +
                                           Row(',', "Metals", "S355", "64.6", "0", "7.85"),
         {}, "S355", METALS, {{"elastic_modulus", 445401.173}, {"mass_density", 217112.082737945}}, {}, ""},
        {"decimals with --system", h + Row(',', "Metals", "S355", "33.3", "0.0000165"), {"--system", "2"},
         "S355", METALS, {{"elastic_modulus", 33300000.0}, {"thermal_expansion", 1.65e-05}}, {}, ""},
        {"values no double holds", Header(',', "psi", "\xC2\xB5m/m/K") + "\n" +
                                       Row(',', "Metals", "A", "2.7e304") + "\n" +
                                       Row(',', "Metals", "B", "1", "1e-320"),
         {}, "", "", {},
         {"a.csv:2: elastic_modulus \"2.7e304\" is too large for a double in SI units",
          "a.csv:3: thermal_expansion \"1e-320\" is too small for a double in SI units"},
         ""},
        {"units in ksi", Header(',', "ksi") + "\n" + Row(',', "Metals", "S355", "1"), {}, "S355",
         METALS, {{"elastic_modulus", 6894755.0}}, {}, ""},
        {"the old labels", Header(',', "(MPa)", "1/(C)", "(kg)/(mm)(mm)(mm)") + "\n" +
                               Row(',', "Metals", "S355", "210000", "1.2e-5", "7.85e-6"),
         {}, "S355", METALS,
         {{"elastic_modulus", 2.1e11}, {"thermal_expansion", 1.2e-5}, {"mass_density", 7850.0}}, {}, ""},
        {"no units: --system", h + Row(',', "Metals", "S355", "210000"), {"--system", "2"}, "S355",
         METALS, {{"elastic_modulus", 2.1e11}}, {}, ""},
        {"path of one name", h + Row(',', "Metals", "S355", "1"), {}, "S355", METALS,
         {{"elastic_modulus", 1.0}}, {}, ""},
        {"path with backslashes", h + Row(',', "Metals\\Steels", "S355", "1"), {}, "S355", STEELS,
         {}, {}, ""},
        {"path with slashes", h + Row(',', "Metals/Steels/", "S355", "1"), {}, "S355", STEELS, {},
         {}, ""},
        {"path with the root", h + Row(',', "Material Category/Metals", "S355", "1"), {}, "S355",
         METALS, {}, {}, ""},
        {"exported path", h + Row(',', STEELS, "S355", "1"), {}, "S355", STEELS, {}, {}, ""},
        {"windows-1252", h + Row(',', "Metals", "Stahl \xE4 \x80", "1"),
         {"--encoding", "windows-1252"}, "Stahl \xC3\xA4 \xE2\x82\xAC", METALS, {}, {}, ""},
        {"latin1", h + Row(',', "Metals", "Stahl \xE4", "1"), {"--encoding", "latin1"},
         "Stahl \xC3\xA4", METALS, {}, {}, ""},
        {"not UTF-8", h + Row(',', "Metals", "OK", "1") + "\r\n" + Row(',', "Metals", "Stahl \xE4", "1"),
         {}, "", "", {},
         {"a.csv:3: byte 14 of the line (offset 196 in the file) is not UTF-8"}, ""},
        {"every error", h + Row(',', "Metals", "A", "stiff") + "\r\n" + Row(',', "Metals", "B", "1") +
                            "\r\n" + Row(',', "Metals", "Twenty-bytes-type-xx", "1") + "\r\n" +
                            Row(',', "Metals", "C", "1", "0", "heavy"),
         {}, "", "", {},
         {"a.csv:2: elastic_modulus \"stiff\" is not a finite number",
          "a.csv:4: type name \"Twenty-bytes-type-xx\" has 20 bytes",
          "a.csv:5: mass_density \"heavy\" is not a finite number", "a.csv: 3 errors; nothing was imported"},
         ""},
        {"at most 50 errors", strManyErrors, {}, "", "", {},
         {"a.csv:51: elastic_modulus", "a.csv: 60 errors, the first 50 shown (10 more); nothing was imported"},
         ""},
        {"--update", h + Row(',', "Metals", "S355", "5") + "\r\n" + Row(',', "Metals\\Steels", "S355", "5"),
         {"--update"}, "S355", STEELS, {{"elastic_modulus", 5.0}}, {}, h + Row(',', "Metals", "S355", "1")},
    };
}

// Adds nothing to the folder fixture; it gives these tests a suite name of their own.
class SpreadsheetImportTest : public ToolTestFolder {};

TEST_F(SpreadsheetImportTest, EachWayOfWritingTheFileImports)
{
    // Numbers the libraries lib1, lib2 and so on, so no case finds materials left by an earlier
    // one.
    int nCase = 0;
    for (const CSheetCase& test : Cases())
    {
        SCOPED_TRACE(test.pszName);
        const std::string strLibrary = PathOf("lib" + std::to_string(++nCase));
        // A failed ASSERT ends the whole test, and the cases after it do not run; a failed EXPECT
        // lets them go on.
        ASSERT_EQ(Run({"new", strLibrary}).nExit, 0);
        if (!test.strBefore.empty())
        {
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the tool reads it. Binary mode keeps the line ends exactly as the
            // case gives them.
            std::ofstream(PathOf("before.csv"), std::ios::binary) << test.strBefore;
            ASSERT_EQ(Run({"import", strLibrary, PathOf("before.csv")}).nExit, 0);
        }
        // All cases write to the same a.csv, which is emptied each time; the expected messages
        // rely on that name.
        std::ofstream(PathOf("a.csv"), std::ios::binary | std::ios::trunc) << test.strText;
        std::vector<std::string> args = {"import", strLibrary, PathOf("a.csv")};
        args.insert(args.end(), test.args.begin(), test.args.end());
        const CToolRun run = Run(args);
        // Refusals end here: the exit code must be 2 and each expected text must occur, but other
        // messages may stand beside them.
        if (!test.errors.empty())
        {
            EXPECT_EQ(run.nExit, 2);
            // PathOf puts the test folder before the expected text, because the tool names the
            // file by its full path. Each text in the table must therefore begin with the file's
            // name, as in "a.csv:2: ...".
            for (const std::string& strError : test.errors)
                EXPECT_NE(run.strErr.find(PathOf(strError)), std::string::npos)
                    << strError << " not in\n" << run.strErr;
            EXPECT_EQ(run.strErr.find("a.csv:52:"), std::string::npos) << run.strErr;
            continue;
        }
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        const CToolRun show = Run({"show", strLibrary, test.strType, "--json"});
        ASSERT_EQ(show.nExit, 0) << show.strErr << run.strOut;
        const nlohmann::json shown = nlohmann::json::parse(show.strOut);
        // The members are the paths of the categories that hold the material. One match is enough,
        // since the --update case leaves S355 in both Metals and Steels.
        bool bInPath = false;
        for (const auto& member : shown["members"])
            bInPath = bInPath || member == test.strPath;
        EXPECT_TRUE(bInPath) << shown["members"].dump();
        for (const CStored& stored : test.values)
        {
            // Compared without a tolerance on purpose: a conversion that is off by the last bit,
            // such as 64599999.99999999 for 64.6 MPa, has to fail.
            const double dValue = shown["values"][stored.pszKey].get<double>();
            EXPECT_EQ(dValue, stored.dValue) << stored.pszKey;
        }
    }
}

// --update rewrites the record all members share, reports it, and a dry
// run lists it without writing.
TEST_F(SpreadsheetImportTest, UpdateRewritesTheSharedRecord)
{
    const std::string strLibrary = PathOf("lib");
    ASSERT_EQ(Run({"new", strLibrary}).nExit, 0);
    const std::string strHeader = Header(',') + "\n";
    // S355 goes into two categories and so has two entries on one record; "Same" is there to be
    // left alone later. The temporary stream closes with the statement, before the import starts.
    std::ofstream(PathOf("first.csv")) << strHeader << Row(',', "Metals", "S355", "1") << "\n"
                                       << Row(',', "Metals\\Steels", "S355", "1") << "\n"
                                       << Row(',', "Metals", "Same", "1") << "\n";
    ASSERT_EQ(Run({"import", strLibrary, PathOf("first.csv")}).nExit, 0);
    // The value of S355 changes from 1 to 2 in the Metals row alone. The file has no row for
    // Steels, yet its entry must follow, as both share the record.
    std::ofstream(PathOf("edited.csv")) << strHeader << Row(',', "Metals", "S355", "2") << "\n"
                                        << Row(',', "Metals", "Same", "1") << "\n";
    // Without --update a type already in the category is skipped, even though the file has another
    // value for it.
    const CToolRun skipped = Run({"import", strLibrary, PathOf("edited.csv"), "--dry-run"});
    EXPECT_NE(skipped.strOut.find("skip S355 in " + METALS + ": already in this category"),
              std::string::npos)
        << skipped.strOut;

    const CToolRun dry = Run({"import", strLibrary, PathOf("edited.csv"), "--update", "--dry-run"});
    ASSERT_EQ(dry.nExit, 0) << dry.strErr;
    // The two entries are those in Metals and in Steels, although the file names just one of them.
    EXPECT_NE(dry.strOut.find("update S355 in " + METALS + ": the file's values for 2 entries"),
              std::string::npos)
        << dry.strOut;
    // Equal values mean there is nothing to rewrite, so this row counts as skipped and not as
    // updated, even with --update.
    EXPECT_NE(dry.strOut.find("skip Same in " + METALS + ": already in this category with the same values"),
              std::string::npos)
        << dry.strOut;
    EXPECT_NE(dry.strOut.find("would add 0, join 0, update 1, skip 1"), std::string::npos) << dry.strOut;

    // The same command without --dry-run must report the same counts. Had the dry run written
    // anything, S355 would already hold 2 and this run would skip both rows.
    const CToolRun real = Run({"import", strLibrary, PathOf("edited.csv"), "--update"});
    ASSERT_EQ(real.nExit, 0) << real.strErr;
    EXPECT_NE(real.strOut.find("0 added, 0 joined, 1 updated, 1 skipped"), std::string::npos)
        << real.strOut;
    // Read back from the library: the new value is there, and S355 still has both its members, so
    // the update neither split the record nor dropped an entry.
    const nlohmann::json shown =
        nlohmann::json::parse(Run({"show", strLibrary, "S355", "--json"}).strOut);
    EXPECT_EQ(shown["values"]["elastic_modulus"], 2.0);
    EXPECT_EQ(shown["members"].size(), 2u);
    // The library's files must still pass the tool's own check after a record was rewritten in
    // place of being added.
    EXPECT_EQ(Run({"check", strLibrary}).nExit, 0);
}
}  // namespace
