// Escaping for each place a text goes, and the listen address.

#include "web/ListenAddress.h"
#include "web/WebText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Each row is also decoded back from its URL form and must give the raw text byte for byte, broken
// UTF-8 and a zero byte included. The HTML form cannot be reversed, since different bad bytes end
// as the same U+FFFD.
TEST(WebText, EachTextIsEscapedForWhereItGoes)
{
    const struct
    {
        std::string strText;
        std::string strHtml;
        std::string strUrl;
    } cases[] = {
        {"S355", "S355", "S355"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;", "%3Cscript%3Ealert%281%29%3C%2Fscript%3E"},
        {"a \"b\" & 'c'", "a &quot;b&quot; &amp; &#39;c&#39;", "a%20%22b%22%20%26%20%27c%27"},
        {"~\\Root\\Metals\\", "~\\Root\\Metals\\", "~%5CRoot%5CMetals%5C"},
        {"x/y?z#w+1%", "x/y?z#w+1%", "x%2Fy%3Fz%23w%2B1%25"},
        {"Stahl \xC3\xA4", "Stahl \xC3\xA4", "Stahl%20%C3%A4"},
        // A byte that begins no UTF-8 sequence, a cut sequence, an overlong
        // form and control characters become U+FFFD in text; a URL keeps bytes.
        {"caf\xE9", "caf\xEF\xBF\xBD", "caf%E9"},
        {"\xC3", "\xEF\xBF\xBD", "%C3"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "%C0%AF"},
        {std::string("a\0b\x1B\x7F", 5), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD", "a%00b%1B%7F"},
        {"tab\tline\n", "tab\tline\n", "tab%09line%0A"},
    };
    for (const auto& item : cases)
    {
        EXPECT_EQ(HtmlText(item.strText), item.strHtml) << item.strText;
        EXPECT_EQ(UrlComponent(item.strText), item.strUrl) << item.strText;
        std::string strDecoded;
        // False leaves a plus sign alone, which suits UrlComponent: it writes a space as %20 and a
        // plus as %2B. A refusal stops the test, as there is then no decoded text to compare.
        ASSERT_TRUE(DecodeUrlComponent(item.strUrl, false, strDecoded));
        EXPECT_EQ(strDecoded, item.strText);
    }
}

TEST(WebText, DecodingRefusesAPercentWithoutTwoHexDigits)
{
    std::string strDecoded;
    // With true a bare plus becomes a space while %2b still gives a real plus, so pluses must not
    // be replaced after the escapes are decoded.
    EXPECT_TRUE(DecodeUrlComponent("a+b%2b", true, strDecoded));
    EXPECT_EQ(strDecoded, "a b+");
    EXPECT_TRUE(DecodeUrlComponent("a+b", false, strDecoded));
    EXPECT_EQ(strDecoded, "a+b");
    for (const char* pszBad : {"%", "%4", "a%zz", "%%41", "abc%2"})
        EXPECT_FALSE(DecodeUrlComponent(pszBad, false, strDecoded)) << pszBad;
}

TEST(WebText, ADownloadNameKeepsOnlyPlainBytes)
{
    EXPECT_EQ(DownloadName("steel-2.v1_x"), "steel-2.v1_x");
    // Each refused byte gives one underscore, so the two-byte letter at the end gives two; with
    // the quote, CR and LF before it that makes the five after c.
    EXPECT_EQ(DownloadName("a b/\"c\"\r\n\xC3\xA4"), "a_b__c_____");
    EXPECT_EQ(DownloadName(""), "library");
}

TEST(ListenAddress, OnlyLoopbackAddressesNeedNoSignIn)
{
    const struct
    {
        const char* pszText;
        const char* pszHost;
        int nPort;
        bool bLoopback;
    } cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080, true},  {"127.1.2.3:80", "127.1.2.3", 80, true},
        {"localhost:9000", "localhost", 9000, true},  {"[::1]:8080", "::1", 8080, true},
        {"0.0.0.0:8080", "0.0.0.0", 8080, false},     {"192.168.1.5:8080", "192.168.1.5", 8080, false},
        {"[::]:8080", "::", 8080, false},             {"catalogue.example.org:80", "catalogue.example.org", 80, false},
        {"128.0.0.1:1", "128.0.0.1", 1, false},       {"127.0.0.1:0", "127.0.0.1", 0, true},
    };
    for (const auto& item : cases)
    {
        const CListenAddress address = CListenAddress::Parse(item.pszText);
        EXPECT_EQ(address.strHost, item.pszHost);
        EXPECT_EQ(address.nPort, item.nPort);
        EXPECT_EQ(address.IsLoopback(), item.bLoopback) << item.pszText;
    }
    for (const char* pszBad : {"8080", ":8080", "127.0.0.1:", "127.0.0.1:x", "127.0.0.1:70000", "127.0.0.1:-1"})
        EXPECT_THROW(CListenAddress::Parse(pszBad), std::invalid_argument) << pszBad;
}
}  // namespace
