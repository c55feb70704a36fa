// The import's JSON reader: values with their lines and texts as written,
// read one at a time, errors with their lines, any depth of nesting, and
// the same verdict as the JSON library on every text of a seeded mutation
// loop.

#include "formats/CommandError.h"
#include "formats/ImportFileStream.h"
#include "formats/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace
{
using Kind = CJsonReader::Kind;

// Reads the whole text, skipping every value.
void ReadThrough(const std::string& strText, std::size_t nMaxDepth = CJsonReader::ANY_DEPTH,
                 const std::string& strDepthReason = "")
{
    CImportFileStream input(strText, "a.json", "");
    CJsonReader reader(input, nMaxDepth, strDepthReason);
    reader.Skip(reader.Read());
    reader.Finish();
}

// Each value of the text as "kind:text@line", containers by their brackets
// and an object's keys before their values.
std::string EventsOf(const std::string& strText)
{
    CImportFileStream input(strText, "a.json", "");
    CJsonReader reader(input);
    std::string strEvents;
    const auto value = [&](const CJsonReader::CValue& read) {
        const char* const kinds[] = {"null", "bool", "num", "str", "[", "{"};
        strEvents += std::string(kinds[static_cast<int>(read.kind)]) + ":" + std::string(read.text) + "@" +
                     std::to_string(read.nLine) + " ";
    };
    std::vector<bool> open;  // true for an object
    value(reader.Read());
    if (strEvents.starts_with("[") || strEvents.starts_with("{"))
        open.push_back(strEvents[0] == '{');
    while (!open.empty())
    {
        const bool bMore = open.back() ? reader.NextMember() : reader.NextElement();
        if (!bMore)
        {
            strEvents += open.back() ? "} " : "] ";
            open.pop_back();
            continue;
        }
        if (open.back())
            strEvents += std::string(reader.Key()) + "= ";
        const CJsonReader::CValue read = reader.Read();
        value(read);
        if (read.kind == Kind::Array || read.kind == Kind::Object)
            open.push_back(read.kind == Kind::Object);
    }
    reader.Finish();
    return strEvents;
}

// The error a text is refused with, or "" when it reads.
std::string ErrorOf(const std::string& strText)
{
    try
    {
        ReadThrough(strText);
        return "";
    }
    catch (const CCommandError& error)
    {
        return error.what();
    }
}
// The JSON library's verdict on the syntax: it also refuses numbers beyond
// a double, which the reader leaves to the import to refuse.
bool LibraryAccepts(const std::string& strText)
{
    try
    {
        const nlohmann::json value = nlohmann::json::parse(strText);
        (void)value;
        return true;
    }
    catch (const nlohmann::json::out_of_range&)
    {
        return true;
    }
    catch (const nlohmann::json::parse_error&)
    {
        return false;
    }
}
}  // namespace

TEST(JsonReader, ReadsEachValueWithItsLineAndItsTextAsWritten)
{
    const std::string strText =
        "{\"a\": [1, -0, 2.50e-3,\r\n true, false, null],\n"
        "\"s\": \"x\\n\\u00e4\\ud83d\\ude00\\/\",\r"
        "\"o\": {}, \"e\": [], \"k\\u00e4\": {\"in\": [[]]}}";
    EXPECT_EQ(EventsOf(strText), "{:@1 a= [:@1 num:1@1 num:-0@1 num:2.50e-3@1 bool:true@2 bool:false@2 "
                                 "null:null@2 ] s= str:x\n\xC3\xA4\xF0\x9F\x98\x80/@3 o= {:@4 } e= [:@4 ] "
                                 "k\xC3\xA4= {:@4 in= [:@4 [:@4 ] ] } } ");
    // A value skipped whole, the reading going on after it.
    CImportFileStream input("[[1, {\"a\": [2]}], \"after\"]", "a.json", "");
    CJsonReader reader(input);
    reader.Read();
    ASSERT_TRUE(reader.NextElement());
    reader.Skip(reader.Read());
    ASSERT_TRUE(reader.NextElement());
    EXPECT_EQ(reader.Read().text, "after");
    EXPECT_FALSE(reader.NextElement());
    reader.Finish();
}

TEST(JsonReader, RefusesWhatIsNotJsonNamingTheLine)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", "a.json:1: not valid JSON: a value is missing"},
        {"{\"a\":1,}", "a.json:1: not valid JSON: an object's member must begin with its key"},
        {"[1,\n2,\n]", "a.json:3: not valid JSON: a value cannot begin with ']'"},
        {"[1 2]", "a.json:1: not valid JSON: ',' or ']' expected"},
        {"{\"a\" 1}", "a.json:1: not valid JSON: ':' expected"},
        {"{\"a\":1\n\n", "a.json:3: not valid JSON: the text ends inside an object"},
        {"[01]", "',' or ']' expected"},
        {"[1.]", "a number's point must be followed by digits"},
        {"[-]", "a '-' must be followed by digits"},
        {"[1e+]", "a number's exponent needs digits"},
        {"[+1]", "a value cannot begin with '+'"},
        {"[.5]", "a value cannot begin with '.'"},
        {"[tru]", "a value cannot begin with 't'"},
        {"[\"a\nb\"]", "a control character inside a string"},
        {"[\"\\x\"]", "unknown escape \\x"},
        {"[\"\\u12g4\"]", "four hexadecimal digits"},
        {"[\"\\udc00\"]", "second surrogate half without the first"},
        {"[\"\\ud800x\"]", "first surrogate half without the second"},
        {"[\"open]", "a string is not closed"},
        {"{} {}", "text after the JSON value"},
        {std::string("[\0]", 3), "a value cannot begin with the byte 0x00"},
    };
    for (const auto& [pszText, pszError] : cases)
        EXPECT_NE(ErrorOf(pszText).find(pszError), std::string::npos) << pszText << ": " << ErrorOf(pszText);
}

TEST(JsonReader, ReadsAnyDepthOfNesting)
{
    constexpr std::size_t DEPTH = 1000000;
    const std::string strDeep = std::string(DEPTH, '[') + std::string(DEPTH, ']');
    EXPECT_EQ(ErrorOf(strDeep), "");
    EXPECT_NE(ErrorOf(std::string(DEPTH, '[')).find("a value is missing at the end"), std::string::npos);
    EXPECT_NE(ErrorOf(std::string(DEPTH, '[') + "1").find("the text ends inside an array"), std::string::npos);
    EXPECT_NE(ErrorOf(std::string(DEPTH, '{')).find("must begin with its key"), std::string::npos);
}

// A reader may set the depth it takes; deeper nesting is refused where it
// goes past that depth, with the reason the reader gives.
TEST(JsonReader, RefusesNestingDeeperThanItsReaderTakes)
{
    const auto read = [](const std::string& strText) { ReadThrough(strText, 3, "; the reason"); };
    EXPECT_NO_THROW(read("[{\"a\":[]},\n[[1]]]"));
    try
    {
        read("[{\"a\":[]},\n[[[1]]]]");
        FAIL() << "not refused";
    }
    catch (const CCommandError& error)
    {
        EXPECT_STREQ(error.what(), "a.json:2: arrays and objects nested deeper than 3 levels; the reason");
    }
}

TEST(JsonReader, AgreesWithTheJsonLibraryOnMutatedDocuments)
{
    const std::string strValid =
        R"({"format":"vorlin-library","version":1,"root":{"name":"R \u00e4\"","materials":[)"
        R"({"type":"T","values":{"a":-0.5e+3,"b":0,"c":12,"d":1E-7}}],"children":[[],{},true,null]}})";
    ASSERT_EQ(ErrorOf(strValid), "");
    const std::string alphabet = "{}[],:\"\\-+.0123456789eEtrufalsn \n\tu\x01";
    std::mt19937 random(28);
    for (int n = 0; n < 20000; ++n)
    {
        std::string strText = strValid;
        for (int nEdits = 1 + static_cast<int>(random() % 3); nEdits > 0; --nEdits)
        {
            const std::size_t nPos = random() % (strText.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3)
            {
            case 0: strText.insert(nPos, 1, c); break;
            case 1: if (nPos < strText.size()) strText[nPos] = c; break;
            default: if (nPos < strText.size()) strText.erase(nPos, 1); break;
            }
        }
        EXPECT_EQ(ErrorOf(strText).empty(), LibraryAccepts(strText)) << strText << "\n" << ErrorOf(strText);
    }
}
