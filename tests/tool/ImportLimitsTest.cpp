// Imports of input that never ends, never ends a line, nests without end
// or names more than a library holds: each refused as soon as it is read,
// with its file, line and limit, and the library left as it was. And the
// reading a block at a time, which must read any text as reading it whole
// does, wherever a block ends.

#include "formats/CommandError.h"
#include "formats/ImportErrors.h"
#include "formats/ImportFile.h"
#include "formats/ImportFileStream.h"

#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const std::string BLANK_ROW = std::string(1000, ' ') + ",,,,,,,,,,";
const std::string HEADER = "path,type,description,elastic_modulus,thermal_expansion,poisson_ratio,"
                           "tensile_yield,compressive_yield,tensile_ultimate,compressive_ultimate,"
                           "mass_density\n";
constexpr std::size_t MIB = std::size_t{1} << 20;

std::string ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& strPath, const std::string& strText)
{
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << strText;
}

// A category nLevels deep from the root, one-letter names, with one
// material at the bottom.
std::string NestedJson(std::size_t nLevels)
{
    std::string strText = R"({"root":)";
    for (std::size_t n = 1; n < nLevels; ++n)
        strText += R"({"name":"C","materials":[],"children":[)";
    strText += R"({"name":"C","materials":[{"type":"T","description":"d","values":{)"
               R"("elastic_modulus":1,"thermal_expansion":0,"poisson_ratio":0,"tensile_yield":0,)"
               R"("compressive_yield":0,"tensile_ultimate":0,"compressive_ultimate":0,"mass_density":0}}],)"
               R"("children":[]})";
    for (std::size_t n = 1; n < nLevels; ++n)
        strText += "]}";
    return strText + "}";
}

struct CHostileCase
{
    const char* pszName;
    std::string strFile;     // a name in the test's folder, or a path such as /dev/zero
    std::string strText;     // written into the file unless it is a path
    const char* pszFormat;
    std::string strMessage;  // after the file's path
};

class ImportLimitsTest : public ToolTestFolder
{
protected:
    std::string Library() const { return PathOf("lib"); }
    std::string LibraryBytes() const { return ReadBytes(Library() + ".idx") + '|' + ReadBytes(Library() + ".mat"); }
};
}  // namespace

TEST_F(ImportLimitsTest, HostileInputIsRefusedEarlyWithItsPlaceAndItsLimit)
{
    ASSERT_EQ(Run({"new", Library()}).nExit, 0);
    std::string strManyTypes = HEADER;
    for (int n = 0; n < 214749; ++n)
        strManyTypes += "A,T" + std::to_string(n) + ",d,1,0,0,0,0,0,0,0\n";
    std::string strLetters = HEADER;
    for (int n = 0; n < 1000000; ++n)
        strLetters += "a\n";
    std::string strZeros = "[";
    for (int n = 0; n < 1000000; ++n)
        strZeros += "0,\n";
    const CHostileCase cases[] = {
        {"endless zeros as CSV", "/dev/zero", "", "csv", ":1: the row is longer than 1048576 bytes (1 MiB)"},
        {"endless zeros as JSON", "/dev/zero", "", "json", ":1: not valid JSON: a value cannot begin with the byte 0x00"},
        {"a row one byte over 1 MiB", "a.csv", HEADER + std::string(MIB, ' ') + "\n", "csv",
         ":2: the row is longer than 1048576 bytes (1 MiB)"},
        {"a quoted field left open for ever", "a.csv", HEADER + "\"" + std::string(3 * MIB, 'x'), "csv",
         ":2: the row is longer than 1048576 bytes (1 MiB)"},
        {"a million one-letter rows", "a.csv", strLetters, "csv",
         ": 1000000 errors, the first 50 shown (999950 more); nothing was imported"},
        {"categories 8,000 deep", "a.json", NestedJson(8000), "json",
         ":1: arrays and objects nested deeper than 255 levels, more than a library's category tree of "
         "at most 126 levels needs"},
        {"a string of 2 MiB", "a.json", R"({"root":{"name":")" + std::string(2 * MIB, 'n') + "\"}}", "json",
         ":1: a string longer than 1048576 bytes (1 MiB)"},
        {"a number of 2 MiB", "a.json", R"({"root":)" + std::string(2 * MIB, '1') + "}", "json",
         ":1: a number longer than 1048576 bytes (1 MiB)"},
        {"a million zeros, no library document, never closed", "a.json", strZeros, "json",
         ":1: /: not a library document (an object with \"root\")"},
        {"a folder read as CSV, whose read fails", m_folder.string(), "", "csv", ": cannot be read: Is a directory"},
        {"more types than a data file holds", "a.csv", strManyTypes, "csv",
         ":214750: the file names more than 214748 types, the most records a library's data file can hold"},
    };
    const std::string strBefore = LibraryBytes();
    for (const CHostileCase& hostile : cases)
    {
        const bool bPath = hostile.strFile.starts_with('/');
        const std::string strFile = bPath ? hostile.strFile : PathOf(hostile.strFile);
        if (!bPath)
            WriteBytes(strFile, hostile.strText);
        const CToolRun run = Run({"import", Library(), strFile, "--format", hostile.pszFormat});
        EXPECT_EQ(run.nExit, 2) << hostile.pszName << ": " << run.strErr.substr(0, 300);
        EXPECT_NE(run.strErr.find(strFile + hostile.strMessage), std::string::npos)
            << hostile.pszName << ": " << run.strErr.substr(0, 300);
        EXPECT_EQ(LibraryBytes(), strBefore) << hostile.pszName;
    }
}

// The limits leave room for all a library takes: a row of exactly 1 MiB
// with its line end, and a category as deep as a path can name (126
// one-letter levels, with a material at the bottom); one level more is
// refused by its nesting.
TEST_F(ImportLimitsTest, InputAtTheLimitsIsRead)
{
    ASSERT_EQ(Run({"new", Library()}).nExit, 0);
    WriteBytes(PathOf("wide.csv"), HEADER + std::string(MIB - 1, ' ') + "\n" + "A,T,d,1,0,0,0,0,0,0,0\n");
    const CToolRun wide = Run({"import", Library(), PathOf("wide.csv")});
    EXPECT_EQ(wide.nExit, 0) << wide.strErr;
    EXPECT_NE(wide.strOut.find(": 1 added"), std::string::npos) << wide.strOut;

    WriteBytes(PathOf("deep.json"), NestedJson(126));
    const CToolRun deep = Run({"import", Library(), PathOf("deep.json")});
    EXPECT_EQ(deep.nExit, 0) << deep.strErr.substr(0, 300);
    EXPECT_NE(deep.strOut.find(": 0 added, 1 joined, 0 skipped, 125 categories created"), std::string::npos)
        << deep.strOut.substr(deep.strOut.size() - std::min<std::size_t>(deep.strOut.size(), 300));
    WriteBytes(PathOf("deeper.json"), NestedJson(127));
    const CToolRun deeper = Run({"import", Library(), PathOf("deeper.json")});
    EXPECT_EQ(deeper.nExit, 2);
    EXPECT_NE(deeper.strErr.find("deeper.json:1: arrays and objects nested deeper than 255 levels"), std::string::npos)
        << deeper.strErr.substr(0, 300);
}

namespace
{
// The outcome of an import's reading: its materials and categories, or
// its message.
std::string Outcome(const std::function<CImportFile()>& read)
{
    try
    {
        const CImportFile file = read();
        std::string strText;
        for (const std::vector<std::string>& path : file.paths)
            for (const std::string& strName : path)
                strText += strName + "\\";
        for (const CImportMaterial& material : file.materials)
        {
            strText += "\n" + material.strWhere + "|" + std::to_string(material.nPath) + "|" + material.strType +
                       "|" + material.strDescription;
            for (const double dValue : material.values)
                strText += "|" + std::to_string(dValue);
        }
        return strText;
    }
    catch (const CCommandError& error)
    {
        return std::string("refused: ") + error.what();
    }
}

// Text whose interesting part starts nShift bytes before the first block
// ends: the part comes after filler that the reader skips (blank rows,
// spaces).
std::string AtBlockEnd(const std::string& strStart, const std::string& strFiller, const std::string& strPart,
                       std::size_t nShift)
{
    const std::size_t nBefore = CImportFileStream::BLOCK_BYTES - nShift;
    std::string strText = strStart;
    while (strText.size() + strFiller.size() <= nBefore)
        strText += strFiller;
    // Spaces at the start of the last filler, which stays blank.
    strText.insert(strText.size() - strFiller.size(), nBefore - strText.size(), ' ');
    return strText + strPart;
}
}  // namespace

// A document's members in any order, as tools that sort keys write them
// ("children" before "materials" before "name", "root" before "system"),
// with members the import does not take, read as the export's order is,
// in the unit system the document names after its tree too.
TEST_F(ImportLimitsTest, JsonMembersInAnyOrderReadAsTheExportsOrder)
{
    using Ordered = nlohmann::ordered_json;
    const auto material = [](const char* pszType, double dModulus) {
        Ordered values = Ordered::object();
        for (const char* pszKey : {"elastic_modulus", "thermal_expansion", "poisson_ratio", "tensile_yield",
                                   "compressive_yield", "tensile_ultimate", "compressive_ultimate", "mass_density"})
            values[pszKey] = 0;
        values["elastic_modulus"] = dModulus;
        return Ordered{{"type", pszType}, {"description", "d"}, {"values", values},
                       {"members", {"~\\R\\A\\", {{"deep", {1, {{"x", Ordered::array()}}}}}}}};
    };
    const auto category = [](const char* pszName, Ordered materials, Ordered children) {
        return Ordered{{"name", pszName}, {"materials", materials}, {"children", children}};
    };
    const Ordered tree = category(
        "R", {material("T", 1)},
        {category("A", {material("U", 2), material("V", 3)}, {category("B", {material("W", 4)}, Ordered::array())}),
         category("C", Ordered::array(), Ordered::array())});
    const auto document = [&](int nSystem) {
        return Ordered{{"format", "vorlin-library"}, {"version", 1}, {"system", nSystem}, {"root", tree}};
    };
    CImportOptions options;
    const auto read = [&](const std::string& strText) {
        return Outcome([&] { return ParseImportText(strText, "a.json", ImportFormat::Json, options); });
    };
    const std::string strInOrder = read(document(0).dump());
    ASSERT_FALSE(strInOrder.starts_with("refused")) << strInOrder;
    EXPECT_EQ(read(nlohmann::json(document(0)).dump()), strInOrder);

    // Megapascal named after the values, as given beforehand by --system.
    const std::string strMegapascal = read(document(2).dump());
    EXPECT_NE(strMegapascal, strInOrder);
    EXPECT_EQ(read(nlohmann::json(document(2)).dump()), strMegapascal);
    options.nSystem = 2;
    EXPECT_EQ(read(nlohmann::json(document(2)).dump()), strMegapascal);
    options.nSystem.reset();
    // A value converted in the unit system named after it: beyond a double
    // in inches, not in SI.
    EXPECT_EQ(read(R"({"root":{"name":"R","materials":[{"type":"T","description":"d","values":{)"
                   R"("elastic_modulus":2.7e304,"thermal_expansion":0,"poisson_ratio":0,"tensile_yield":0,)"
                   R"("compressive_yield":0,"tensile_ultimate":0,"compressive_ultimate":0,"mass_density":0}}],)"
                   R"("children":[]},"system":4})"),
              "refused: a.json:1: /root/materials/0/values/elastic_modulus: 2.7e304 is too large for a double in SI "
              "units");
    std::string strTwice = document(0).dump();
    strTwice.insert(strTwice.size() - 1, ",\"system\":2");
    EXPECT_EQ(read(strTwice), "refused: a.json:1: /system: unit system 2 is named after \"root\", whose values "
                              "were read as unit system 0; name it before \"root\", as export does, or give "
                              "--system 2");
}

// Every way a block's end can cut a row or a value: inside a CRLF, between
// a quote and the quote that doubles it, inside a UTF-8 character, a
// quoted line break, an escape, a literal; and the messages that name a
// line or an offset.
TEST_F(ImportLimitsTest, ReadingABlockAtATimeReadsAsReadingTheWholeText)
{
    const std::string strRows = "~\\R\\A\\,\"T\"\"q\",\"two\r\nlines\",1,0,0,0,0,0,0,0\r\n~\\R\\\xC3\xA4\\,U,\xE2\x82\xAC d,2,0,0,0,0,0,0,0"
                                "\r\nB,V,d,3,0,0,0,0,0,0,0\rC,W,d,4,0,0,0,0,0,0,0\r\n";
    const std::string strBadUtf8 = "A,T,d,1,0,0,0,0,0,0,0\r\nA,U,\xE4,1,0,0,0,0,0,0,0\n";
    const std::string strBadRows = "A,T,d,x,0,0,0,0,0,0,0\r\nA,U,d\n\"A\"x\n";
    const std::string strJson = "[true,false,null,-1.5e+3,\"x\\u00e4\\ud83d\\ude00\\n\"],\r\n\"root\":{\"name\":\"R\",\"materials\":[{\"type\":"
                                "\"T\",\"description\":\"d\",\"values\":{\"elastic_modulus\":-1.5e+3,"
                                "\"thermal_expansion\":0,\"poisson_ratio\":0,\"tensile_yield\":0,\"compressive_yield\":0,"
                                "\"tensile_ultimate\":0,\"compressive_ultimate\":0,\"mass_density\":0}}],\n"
                                "\"children\":[]}}";
    struct CTextCase
    {
        const char* pszName;
        std::string strStart;
        std::string strFiller;
        std::string strPart;
        ImportFormat format;
    };
    const CTextCase texts[] = {
        {"rows", HEADER.substr(0, HEADER.size() - 1) + "\r\n", BLANK_ROW + "\r\n", strRows, ImportFormat::Csv},
        {"rows with a CR alone", HEADER.substr(0, HEADER.size() - 1) + "\r", BLANK_ROW + "\r", strRows,
         ImportFormat::Csv},
        {"text that is not UTF-8", HEADER, BLANK_ROW + "\n", strBadUtf8, ImportFormat::Csv},
        {"bad rows", HEADER, BLANK_ROW + "\n", strBadRows, ImportFormat::Csv},
        {"json", "{\"a\":", std::string(1000, ' ') + "\r\n", strJson, ImportFormat::Json},
    };
    CImportOptions options;
    options.strRootName = "R";
    for (const CTextCase& text : texts)
    {
        for (std::size_t nShift = 0; nShift <= 72; ++nShift)
        {
            const std::string strText = AtBlockEnd(text.strStart, text.strFiller, text.strPart, nShift);
            const std::string strFile = PathOf("in");
            WriteBytes(strFile, strText);
            const std::string strWhole =
                Outcome([&] { return ParseImportText(strText, strFile, text.format, options); });
            const std::string strStreamed = Outcome([&] { return ReadImportFile(strFile, text.format, options); });
            ASSERT_EQ(strStreamed, strWhole) << text.pszName << ", shifted by " << nShift;
            // Each reads what it should: the same as the part alone, lines aside.
            if (nShift == 0)
            {
                EXPECT_EQ(strWhole.starts_with("refused"), text.strPart == strBadUtf8 || text.strPart == strBadRows)
                    << text.pszName << ": " << strWhole.substr(0, 500);
            }
        }
    }
}

// However many errors, the first 50 by line are shown and the rest counted,
// whatever the order they are found in.
TEST(ImportErrors, ShowsTheFirstFiftyByLineAndCountsTheRest)
{
    CImportErrors errors;
    for (std::size_t nLine = 1000; nLine-- > 10;)
        errors.Add(nLine, "line " + std::to_string(nLine));
    errors.Add(3, "line 3, first");
    errors.Add(3, "line 3, second");
    errors.Count();
    try
    {
        errors.ThrowIfAny("a.csv");
        FAIL() << "no error thrown";
    }
    catch (const CCommandError& error)
    {
        const std::string strText = error.what();
        EXPECT_TRUE(strText.starts_with("line 3, first\nline 3, second\nline 10\nline 11\n")) << strText;
        EXPECT_NE(strText.find("\nline 57\na.csv: 993 errors, the first 50 shown (943 more); nothing was imported"),
                  std::string::npos)
            << strText;
        EXPECT_EQ(strText.find("line 58"), std::string::npos);
    }
}
