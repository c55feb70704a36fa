// What the catalogue does with what it should not trust: names from a
// library that hold markup, requests that would write, names that do not
// exist, hostile query strings, a slow query beside a second client, and
// sign-in.

#include "tests/web/CatalogueFixture.h"
#include "web/UserFile.h"
#include "web/WebText.h"

#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <future>

namespace
{
using Json = nlohmann::json;

// Publishes libraries into a test database, serves them through the catalogue and judges it from
// outside, by the status, headers and body of its HTTP answers. Each test calls Publish before
// Serve and then sends its requests; where a request might have written, the tables are counted
// afterwards through m_pDatabase. Tests that need other limits or users fill a CCatalogueSettings
// first and hand it to Serve. The constants here and the two text helpers below supply names full
// of markup, CSV rows that hold them, and sign-in headers.
constexpr char HOSTILE_LIBRARY[] = "odd <&> \"lib\" 'x'";
constexpr char HOSTILE_CATEGORY[] = "<b>&\"cat'";
constexpr char HOSTILE_TYPE[] = "<script>alert(1)";
// The double quotes make Csv double them, and the second tag uses alert(2) so that it can be told
// from the alert(1) of the type.
constexpr char HOSTILE_DESCRIPTION[] = "\"quoted\" & <img src=x onerror=alert(2)>";

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit digits; one or two
// bytes left over are padded with '='. "alice" splits into "ali", which gives YWxp, and "ce",
// which gives Y2U=. Empty text gives empty text.
std::string Base64(const std::string& strText)
{
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size() because size() is unsigned: size() - 2 would wrap to a huge number
    // for a text of one byte.
    for (; i + 2 < strText.size(); i += 3)
    {
        // The casts matter for bytes above 127: a signed char would be extended with one bits and
        // spoil the digits of its neighbours.
        const unsigned n = (static_cast<unsigned char>(strText[i]) << 16) |
                           (static_cast<unsigned char>(strText[i + 1]) << 8) | static_cast<unsigned char>(strText[i + 2]);
        for (const int nShift : {18, 12, 6, 0})
            out += DIGITS[(n >> nShift) & 63];
    }
    if (i < strText.size())
    {
        unsigned n = static_cast<unsigned char>(strText[i]) << 16;
        if (i + 1 < strText.size())
            n |= static_cast<unsigned char>(strText[i + 1]) << 8;
        out += DIGITS[(n >> 18) & 63];
        out += DIGITS[(n >> 12) & 63];
        // One byte left over ends in two '=', as "a" gives YQ==; two bytes fill a third digit and
        // end in one.
        out += i + 1 < strText.size() ? DIGITS[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A CSV field, quoted.
std::string Csv(const std::string& strText)
{
    std::string out = "\"";
    // Inside a quoted field a quote is written twice, so a"b becomes "a""b"; commas and markup
    // pass unchanged.
    for (const char c : strText)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

class HostileRequestsTest : public CatalogueTest
{
protected:
    // Makes two records in the one hostile category. The first carries the hostile type and
    // description and is the one read back as material 0; the second has an ampersand and an
    // apostrophe but no comma or double quote, so its fields can stand unquoted.
    std::string HostileLibrary()
    {
        const std::string strPath = Csv(std::string("~\\Material Category\\") + HOSTILE_CATEGORY + "\\");
        return MakeLibrary("hostile", {strPath + "," + Csv(HOSTILE_TYPE) + "," + Csv(HOSTILE_DESCRIPTION) +
                                           ",200e9,0,0.3,0,0,0,0,7800",
                                       strPath + ",Plain & simple,it's,100e9,0,0.3,0,0,0,0,2700"});
    }
};

// Works in two halves: no page may hold a name raw, and then the escaped form must be present. The
// second half is needed because a page that simply left the names out would pass the first.
TEST_F(HostileRequestsTest, NamesFromTheLibraryAreEscapedWhereverTheyGo)
{
    REQUIRE_TEST_SERVER();
    Publish(HostileLibrary(), HOSTILE_LIBRARY);
    Serve();
    // The name holds spaces, '<', '&' and quotes, so it must be percent-encoded before it can
    // stand in a request path.
    const std::string strVersion = "/libraries/" + UrlComponent(HOSTILE_LIBRARY) + "/versions/1";
    const std::string pages[] = {"/", strVersion, strVersion + "?category=1&values=1", strVersion + "?q=script",
                                 strVersion + "/materials/0", strVersion + "/chart?category=1",
                                 "/libraries/" + UrlComponent(HOSTILE_LIBRARY) + "/diff"};
    for (const std::string& strPage : pages)
    {
        const httplib::Result result = Get(strPage);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << strPage << ": " << result->body;
        // Beside the whole names it looks for short pieces, which catch a text escaped only in
        // part. "alert(2)>" counts as raw because of its last character: escaped, it reads
        // alert(2)&gt;. A bare alert(1) is harmless text and is not searched for.
        for (const char* pszRaw : {HOSTILE_LIBRARY, HOSTILE_CATEGORY, HOSTILE_TYPE, "<img", "<b>", "alert(2)>"})
            EXPECT_EQ(result->body.find(pszRaw), std::string::npos) << strPage << " holds " << pszRaw;
    }
    const std::string strList = Get(strVersion + "?category=1")->body;
    // HtmlText comes from the program itself, so the literal strings further down pin what it has
    // to yield.
    EXPECT_NE(strList.find(HtmlText(HOSTILE_TYPE)), std::string::npos);
    EXPECT_NE(strList.find(HtmlText(HOSTILE_DESCRIPTION)), std::string::npos);
    EXPECT_NE(strList.find("&lt;script&gt;alert(1)"), std::string::npos);
    EXPECT_NE(Get("/")->body.find("odd &lt;&amp;&gt; &quot;lib&quot; &#39;x&#39;"), std::string::npos);
    // The links carry the name encoded, and lead to the library.
    EXPECT_NE(Get("/")->body.find("/libraries/odd%20%3C%26%3E%20%22lib%22%20%27x%27"), std::string::npos);
    EXPECT_NE(Get(strVersion + "/chart.svg?category=1")->body.find("&lt;script&gt;"), std::string::npos);

    // JSON carries the names exactly.
    const Json material = Json::parse(Get("/api" + strVersion + "/materials/0")->body);
    // Parsing undoes JSON's own escapes, so these compare with the raw constants; a name escaped
    // for HTML as well would fail here.
    EXPECT_EQ(material["library"], HOSTILE_LIBRARY);
    EXPECT_EQ(material["material"]["type"], HOSTILE_TYPE);
    EXPECT_EQ(material["material"]["description"], HOSTILE_DESCRIPTION);
    EXPECT_EQ(material["material"]["path"], std::string("~\\Material Category\\") + HOSTILE_CATEGORY + "\\");
}

// Sends five other methods to pages and to the API, expects the same refusal for each, and then
// counts the versions to see that nothing was written.
TEST_F(HostileRequestsTest, OnlyGetAndHeadAreAnswered)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    Serve();
    const auto pClient = Client();
    const httplib::Result results[] = {
        pClient->Post("/libraries/sample", "name=x", "application/x-www-form-urlencoded"),
        pClient->Put("/libraries/sample", "{}", "application/json"),
        pClient->Delete("/libraries/sample"),
        pClient->Patch("/api/libraries", "{}", "application/json"),
        pClient->Options("/"),
    };
    for (const httplib::Result& result : results)
    {
        // A Result is false when no answer came at all, so this must hold before its status is
        // read.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 405);
        EXPECT_EQ(result->get_header_value("Allow"), "GET, HEAD");
    }
    EXPECT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.versions"), "1");
    EXPECT_EQ(Get("/libraries/sample")->status, 200);
}

// A bad part of the path, such as version x or material 1x, is expected to be as absent as a
// version 9 that was never published: 404, not 400. So is category=11, a well-formed number that
// names nothing.
TEST_F(HostileRequestsTest, WhatDoesNotExistIsNotFound)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    Serve();
    for (const char* pszPath :
         {"/nothing", "/libraries/none", "/libraries/sample/versions/9", "/libraries/sample/versions/x",
          "/libraries/sample/versions/0", "/libraries/sample/versions/1?category=11",
          "/libraries/sample/versions/1/materials/13", "/libraries/sample/versions/1/materials/-1",
          "/libraries/sample/versions/1/materials/1x", "/libraries/sample/versions/1/materials/1/more",
          "/libraries/sample/versions/1/download/exe", "/libraries/%00", "/api/libraries/none/versions/1/tree",
          "/api/libraries/sample/versions/1/materials/99", "/api/nothing", "/assets/other.js"})
    {
        const httplib::Result result = Get(pszPath);
        ASSERT_TRUE(result) << pszPath;
        EXPECT_EQ(result->status, 404) << pszPath;
        // The prefix decides which form of error is due: JSON under /api/, an HTML page elsewhere.
        const bool bApi = std::string_view(pszPath).starts_with("/api/");
        EXPECT_EQ(result->get_header_value("Content-Type"), bApi ? "application/json" : "text/html; charset=utf-8");
        if (bApi)
        {
            // The JSON error repeats the status as a number in its body.
            EXPECT_EQ(Json::parse(result->body)["status"], 404) << pszPath;
        }
    }
}

// Each case pairs a path with the status it must get: 404 for a name nobody published, 400 for a
// parameter that cannot be read, 414 for an address that is too long, and 200 where the odd text
// is merely searched for or a condition is repeated.
TEST_F(HostileRequestsTest, HostileQueryStringsAreAnsweredCleanly)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    Serve();
    const std::string strList = "/libraries/sample/versions/1";
    struct CCase
    {
        std::string strPath;
        int nStatus;
    };
    // Holds 32 conditions, from poisson_ratio>=0.00 to poisson_ratio>=0.031, which is as many as
    // one request may carry. Adding >=0 makes a 33rd and gives 400; adding >=0.00 repeats the
    // first and still gives 200. So sameness goes by how the condition is written, since 0 and
    // 0.00 are equal as numbers.
    std::string strThirtyTwo;
    // Distinct conditions: the same one twice counts once.
    for (int n = 0; n < 32; ++n)
        strThirtyTwo += "&where=poisson_ratio%3E%3D0.0" + std::to_string(n);
    // Eight characters ten thousand times make 80,000, so the request is refused for its length,
    // although it repeats a single condition.
    std::string strTenThousand;
    for (int n = 0; n < 10000; ++n)
        strTenThousand += "&where=E";
    const CCase cases[] = {
        {"/libraries/x'%3B%20DROP%20TABLE%20vorlin.libraries%3B--", 404},
        {"/libraries/sample'%20OR%20'1'%3D'1", 404},
        {strList + "?q=x'%3B%20DELETE%20FROM%20vorlin.versions%3B--", 200},
        {strList + "?where=1%3B%20DROP%20TABLE%20vorlin.records", 400},
        {strList + "?system=9", 400},
        {strList + "?system=1&system=2", 400},
        {strList + "?category=abc", 400},
        {strList + "?page=0", 400},
        {strList + "?values=yes", 400},
        {"/libraries/sample/versions/1/chart?x=block", 400},
        {"/libraries/sample/versions/1/download/calculix?units=feet", 400},
        {"/libraries/sample/versions/1/download/csv?units=SI", 400},
        {"/libraries/sa%zzmple", 400},
        {strList + "?category=0" + strThirtyTwo, 200},
        {strList + "?category=0" + strThirtyTwo + "&where=poisson_ratio%3E%3D0", 400},
        {strList + "?category=0" + strThirtyTwo + "&where=poisson_ratio%3E%3D0.00", 200},
        {strList + "?category=0" + strTenThousand, 414},
        {"/" + std::string(1 << 20, 'a'), 414},
    };
    for (const CCase& item : cases)
    {
        const httplib::Result result = Get(item.strPath);
        // The path is cut to 80 characters because the longest case has over a million and would
        // drown the message.
        ASSERT_TRUE(result) << item.strPath.substr(0, 80);
        EXPECT_EQ(result->status, item.nStatus) << item.strPath.substr(0, 80) << ": " << result->body.substr(0, 300);
    }
    // The refusal has to name the unit it did not know, so that the reader can see what to
    // correct.
    EXPECT_NE(Get(strList + "?where=elastic_modulus%3E%3D1%20parsec")->body.find("parsec"), std::string::npos);
    // Nothing was dropped or deleted, and the server goes on serving.
    EXPECT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.libraries"), "1");
    EXPECT_EQ(m_pDatabase->Query("SELECT count(*) FROM vorlin.versions"), "1");
    EXPECT_EQ(Get(strList)->status, 200);
}

// A table lock stands in for a slow query. The slow request starts first and may wait 1500 ms; the
// second starts about 300 ms later and must finish within 1000 ms, so by about 1300 ms, while the
// first is still waiting.
TEST_F(HostileRequestsTest, ASlowQueryEndsIn503WhileASecondClientIsServed)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    Publish(SampleLibrary(), "other");
    CCatalogueSettings settings;
    settings.statementLimit = std::chrono::milliseconds(1500);
    Serve(std::move(settings));
    // This must come before the lock: with "sample" already pulled, the second client's page needs
    // nothing from the locked table.
    ASSERT_EQ(Get("/libraries/sample")->status, 200);  // pulled and kept

    // Another session holds the records, so that pulling "other" waits.
    PGconn* pHolder = PQconnectdb(m_pDatabase->Uri().c_str());
    ASSERT_EQ(PQstatus(pHolder), CONNECTION_OK);
    // A table lock lasts until its transaction ends, and PostgreSQL refuses LOCK TABLE outside a
    // transaction block.
    PQclear(PQexec(pHolder, "BEGIN"));
    // ACCESS EXCLUSIVE is the mode that blocks even a plain SELECT; a weaker one would let the
    // pull go through.
    PGresult* pLock = PQexec(pHolder, "LOCK TABLE vorlin.records IN ACCESS EXCLUSIVE MODE");
    ASSERT_EQ(PQresultStatus(pLock), PGRES_COMMAND_OK);
    PQclear(pLock);

    // Atomic because the slow request's thread writes it while the test's own thread reads it.
    std::atomic<bool> bSlowDone = false;
    // std::launch::async forces a thread of its own; the default policy might put the request off
    // until get(). A request without an answer comes back as -1.
    auto slow = std::async(std::launch::async, [&] {
        httplib::Result result = Get("/libraries/other");
        bSlowDone = true;
        return result ? result->status : -1;
    });
    // Gives the slow request time to reach the lock before the second one is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    const httplib::Result second = Get("/libraries/sample/versions/1/materials/3");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
    EXPECT_FALSE(bSlowDone) << "the second client waited for the slow one";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // get() waits for the slow answer, so it has to stand before the COMMIT: releasing the lock
    // earlier could let the pull succeed.
    EXPECT_EQ(slow.get(), 503);

    PQclear(PQexec(pHolder, "COMMIT"));
    PQfinish(pHolder);
    // The version that could not be pulled is pulled on the next request.
    EXPECT_EQ(Get("/libraries/other")->status, 200);
    const httplib::Result api = Get("/api/libraries/other/versions/1/tree");
    EXPECT_EQ(api->status, 200);
}

// Covers each way a sign-in can fail: no header, a wrong password, an unknown name, no colon,
// another scheme and text that is not Base64. All of them get 401.
TEST_F(HostileRequestsTest, SignInWithUsersAsksEveryRequestForAPassword)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    const std::string strUsers = PathOf("users");
    CUserFile::AddUser(strUsers, "alice", "correct horse");
    CCatalogueSettings settings;
    // Loading users into the settings is what makes this server ask for a password; the other
    // tests here leave them out and get their pages without one.
    settings.users = CUserFile::Load(strUsers);
    Serve(std::move(settings));
    const auto withCredentials = [&](const std::string& strCredentials) {
        return Get("/libraries/sample", {{"Authorization", "Basic " + Base64(strCredentials)}});
    };
    const httplib::Result none = Get("/libraries/sample");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 401);
    EXPECT_EQ(none->get_header_value("WWW-Authenticate"), "Basic realm=\"vorlin-web\", charset=\"UTF-8\"");
    // The refusal must not carry any of the page. The same words are looked for after a right
    // sign-in, which shows that they would be there.
    EXPECT_EQ(none->body.find("Material Category"), std::string::npos);
    EXPECT_EQ(withCredentials("alice:wrong")->status, 401);
    EXPECT_EQ(withCredentials("bob:correct horse")->status, 401);
    EXPECT_EQ(withCredentials("alice")->status, 401);
    EXPECT_EQ(Get("/api/libraries", {{"Authorization", "Bearer abc"}})->status, 401);
    EXPECT_EQ(Get("/", {{"Authorization", "Basic !!!"}})->status, 401);
    const httplib::Result right = withCredentials("alice:correct horse");
    EXPECT_EQ(right->status, 200);
    EXPECT_NE(right->body.find("Material Category"), std::string::npos);
    EXPECT_EQ(withCredentials("alice:correct horse")->status, 200);
    // Asked after two successes, so it would show an earlier sign-in letting a near miss through;
    // only the case of the last letter differs.
    EXPECT_EQ(withCredentials("alice:correct horsE")->status, 401);
    // Signing in does not open the other methods: the right password still gets 405 for a POST.
    const httplib::Result post = Client()->Post("/", {{"Authorization", "Basic " + Base64("alice:correct horse")}},
                                                "", "text/plain");
    EXPECT_EQ(post->status, 405);
}
}  // namespace
