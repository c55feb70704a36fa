// The import's JSON reader: values with their lines and texts as written,
// errors with their lines, any depth of nesting, and the same verdict as
// the JSON library on every text of a seeded mutation loop.

#include "formats/CommandError.h"
#include "formats/ImportFileStream.h"
#include "formats/JsonDocument.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace
{
using Kind = CJsonDocument::Kind;

// The error a text is refused with, or "" when it reads.
std::string ErrorOf(const std::string& strText)
{
    try
    {
        // Only the constructor matters here: a refused text throws CCommandError, and the document
        // is dropped at once. Callers read "" as acceptance.
        CJsonDocument document(strText, "a.json");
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

TEST(JsonDocument, KeepsEachValueWithItsLineAndItsTextAsWritten)
{
    const std::string strText =
        "{\"a\": [1, -0, 2.50e-3,\r\n true, false, null],\n"
        "\"s\": \"x\\n\\u00e4\\ud83d\\ude00\\/\",\r"
        "\"o\": {}, \"a\": \"again\"}";
    const CJsonDocument document(strText, "a.json");
    const CJsonDocument::CValue& root = document.Root();
    ASSERT_EQ(root.kind, Kind::Object);
    // Both members named "a" are kept as children, so a repeated key still counts here and shifts
    // no index.
    ASSERT_EQ(root.nChildren, 4u);
    EXPECT_EQ(document.Key(root, 1), "s");
    const CJsonDocument::CValue& array = document.Child(root, 0);
    ASSERT_EQ(array.kind, Kind::Array);
    ASSERT_EQ(array.nChildren, 6u);
    // Numbers are compared as text, since converting them would lose the sign of -0 and the
    // trailing zero of 2.50e-3.
    const std::pair<Kind, const char*> elements[] = {{Kind::Number, "1"},      {Kind::Number, "-0"},
                                                     {Kind::Number, "2.50e-3"}, {Kind::Boolean, "true"},
                                                     {Kind::Boolean, "false"},  {Kind::Null, "null"}};
    for (std::size_t n = 0; n < 6; ++n)
    {
        EXPECT_EQ(document.Child(array, n).kind, elements[n].first) << n;
        EXPECT_EQ(document.Child(array, n).text, elements[n].second) << n;
        EXPECT_EQ(document.Child(array, n).nLine, n < 3 ? 1u : 2u) << n;
    }
    const CJsonDocument::CValue& string = document.Child(root, 1);
    EXPECT_EQ(string.text, "x\n\xC3\xA4\xF0\x9F\x98\x80/");
    EXPECT_EQ(string.nLine, 3u);
    EXPECT_EQ(document.Child(root, 2).nLine, 4u);  // after a CR alone
    EXPECT_EQ(document.Child(root, 2).nChildren, 0u);
    // The last of two members of one key counts.
    ASSERT_NE(document.Member(root, "a"), nullptr);
    EXPECT_EQ(document.Member(root, "a")->text, "again");
    EXPECT_EQ(document.Member(root, "none"), nullptr);
    // Asking an array for a member gives null, just as a missing key does.
    EXPECT_EQ(document.Member(array, "a"), nullptr);
}

TEST(JsonDocument, RefusesWhatIsNotJsonNamingTheLine)
{
    // The first six cases pin the whole message with its line; the later ones pin only a telling
    // part. The texts are std::string so that the last one can hold a zero byte, which needs its
    // length of 3 given. In [01] the number ends after the 0, so the complaint is about the 1 that
    // follows.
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
    // An accepted text makes ErrorOf return "", in which no expected message is found, so wrong
    // acceptance fails here too.
    for (const auto& [pszText, pszError] : cases)
        EXPECT_NE(ErrorOf(pszText).find(pszError), std::string::npos) << pszText << ": " << ErrorOf(pszText);
}

TEST(JsonDocument, ReadsAnyDepthOfNesting)
{
    // A million levels would be likely to exhaust the stack if reading or destroying the document
    // took a nested call for each level.
    constexpr std::size_t DEPTH = 1000000;
    const std::string strDeep = std::string(DEPTH, '[') + std::string(DEPTH, ']');
    const CJsonDocument document(strDeep, "a.json");
    // nChildren counts direct children only, so the root has one despite all the levels below it.
    EXPECT_EQ(document.Root().nChildren, 1u);
    // After the last '[' a value is still due. With a 1 added, as in the next check, that value is
    // there and the unclosed array is reported instead.
    EXPECT_NE(ErrorOf(std::string(DEPTH, '[')).find("a value is missing at the end"), std::string::npos);
    EXPECT_NE(ErrorOf(std::string(DEPTH, '[') + "1").find("the text ends inside an array"), std::string::npos);
    // The second '{' already stands where a key must, so this text is refused near its start and
    // not for its depth.
    EXPECT_NE(ErrorOf(std::string(DEPTH, '{')).find("must begin with its key"), std::string::npos);
}

// A reader may set the depth it takes; deeper nesting is refused where it
// goes past that depth, with the reason the reader gives.
TEST(JsonDocument, RefusesNestingDeeperThanItsReaderTakes)
{
    const auto read = [](const std::string& strText) {
        CImportFileStream input(strText, "a.json", "");
        const CJsonDocument document(input, 3, "; the reason");
    };
    // Exactly 3 levels pass: array, object, array on the first line, then three arrays on the
    // second. Closing a value gives its level back, and the 1 inside adds none.
    EXPECT_NO_THROW(read("[{\"a\":[]},\n[[1]]]"));
    try
    {
        read("[{\"a\":[]},\n[[[1]]]]");
        FAIL() << "not refused";
    }
    catch (const CCommandError& error)
    {
        // The reason is appended as given, so its caller supplies the leading "; ".
        EXPECT_STREQ(error.what(), "a.json:2: arrays and objects nested deeper than 3 levels; the reason");
    }
}

TEST(JsonDocument, AgreesWithTheJsonLibraryOnMutatedDocuments)
{
    const std::string strValid =
        R"({"format":"vorlin-library","version":1,"root":{"name":"R \u00e4\"","materials":[)"
        R"({"type":"T","values":{"a":-0.5e+3,"b":0,"c":12,"d":1E-7}}],"children":[[],{},true,null]}})";
    // The starting text must read, or the loop would compare little but refusals.
    ASSERT_EQ(ErrorOf(strValid), "");
    // Drawing from JSON's own punctuation, digits, literal letters and white space, plus one
    // control character, keeps many edited texts close to valid.
    const std::string alphabet = "{}[],:\"\\-+.0123456789eEtrufalsn \n\tu\x01";
    // The standard fixes this generator's sequence for a given seed, and plain remainders avoid
    // the library's own distributions, so a failing text comes up again on the next run.
    std::mt19937 random(28);
    for (int n = 0; n < 20000; ++n)
    {
        std::string strText = strValid;
        // Each text gets one to three edits, always starting from the valid one, so damage does
        // not build up over the loop.
        for (int nEdits = 1 + static_cast<int>(random() % 3); nEdits > 0; --nEdits)
        {
            // The position may be one past the end, where an insertion appends. Replacing and
            // erasing have no character there and leave the text as it is.
            const std::size_t nPos = random() % (strText.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3)
            {
            case 0: strText.insert(nPos, 1, c); break;
            case 1: if (nPos < strText.size()) strText[nPos] = c; break;
            default: if (nPos < strText.size()) strText.erase(nPos, 1); break;
            }
        }
        // Only the verdicts are compared, not the messages; an edited text that is still valid
        // must be accepted by both.
        EXPECT_EQ(ErrorOf(strText).empty(), LibraryAccepts(strText)) << strText << "\n" << ErrorOf(strText);
    }
}
