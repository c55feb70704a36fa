// The catalogue against a real server: every page and API call on the
// published sample library, the same data as vorlin-tool gives, the
// downloads byte for byte, the changes between versions, long lists.

#include "tests/web/CatalogueFixture.h"
#include "web/WebText.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <fstream>
#include <map>
#include <sstream>

namespace
{
using Json = nlohmann::json;

// Binary mode keeps line ends as they are, which the byte comparisons below need. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t CountOf(const std::string& strText, const std::string& strPart)
{
    std::size_t nCount = 0;
    for (std::size_t n = strText.find(strPart); n != std::string::npos; n = strText.find(strPart, n + 1))
        ++nCount;
    return nCount;
}

// The entries of a zip archive by name.
std::map<std::string, std::string> ZipEntries(const std::string& strBytes)
{
    std::map<std::string, std::string> entries;
    zip_error_t error;
    zip_error_init(&error);
    // With 0 for the free flag libzip reads the caller's buffer and does not release it, so
    // strBytes has to outlive the archive.
    zip_source_t* pSource = zip_source_buffer_create(strBytes.data(), strBytes.size(), 0, &error);
    zip_t* pArchive = zip_open_from_source(pSource, ZIP_RDONLY, &error);
    if (pArchive == nullptr)
    {
        // A failed open leaves the source with the caller, who has to free it; after a successful
        // open it belongs to the archive. The empty map then makes the callers' tests for single
        // entries fail.
        zip_source_free(pSource);
        return entries;
    }
    for (zip_int64_t n = 0; n < zip_get_num_entries(pArchive, 0); ++n)
    {
        zip_stat_t stat;
        zip_stat_index(pArchive, static_cast<zip_uint64_t>(n), 0, &stat);
        // stat.size is the unpacked size, so one read into a string of that length takes the whole
        // entry.
        std::string strData(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* pFile = zip_fopen_index(pArchive, static_cast<zip_uint64_t>(n), 0);
        zip_fread(pFile, strData.data(), strData.size());
        zip_fclose(pFile);
        entries[stat.name] = strData;
    }
    // Closes the archive without writing anything and frees the source with it.
    zip_discard(pArchive);
    return entries;
}

// Starts each test with the sample library published as version 1 of "sample" and the server
// already running. Tests that publish more do so while it serves.
class CataloguePagesTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // This runs before the test body, so the check in the test comes too late to protect
        // Publish, which needs the database that the base class did not make.
        if (!TestServer::Available())
            return;
        Publish(SampleLibrary(), "sample");
        Serve();
    }

    // Uses EXPECT throughout because the ASSERT macros return without a value and so do not
    // compile in a function that returns one. With no answer at all the caller gets a null value;
    // a body that is not JSON makes parse throw, which fails the test.
    Json GetJson(const std::string& strPath) const
    {
        const httplib::Result result = Get(strPath);
        EXPECT_TRUE(result) << strPath;
        if (!result)
            return Json();
        EXPECT_EQ(result->status, 200) << strPath << ": " << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        return Json::parse(result->body);
    }
};

TEST_F(CataloguePagesTest, EveryPageAndApiCallAnswersWithItsContent)
{
    REQUIRE_TEST_SERVER();
    struct CCase
    {
        const char* pszPath;
        const char* pszType;
        const char* pszShows;
    };
    // Each row pairs a request with its exact content type and a piece of text that only has to
    // occur somewhere in the body. Queries are percent-encoded: guide=E%5E0.5%2Frho reads
    // E^0.5/rho.
    const CCase cases[] = {
        {"/", "text/html; charset=utf-8", ">sample</a>"},
        {"/libraries/sample", "text/html; charset=utf-8", "Material Category"},
        {"/libraries/sample/versions/1?category=2&values=1", "text/html; charset=utf-8", "modulus of elasticity (Pa)"},
        {"/libraries/sample/versions/latest?q=peek", "text/html; charset=utf-8", "1 material found in"},
        {"/libraries/sample/versions/latest/materials/3?system=4", "text/html; charset=utf-8", "16534307.600487616"},
        {"/libraries/sample/versions/1/chart?category=1", "text/html; charset=utf-8", "<circle class=\"point\""},
        {"/libraries/sample/versions/1/chart.svg?x=mass_density&y=tensile_yield", "image/svg+xml", "tensile yield"},
        {"/libraries/sample/versions/1/chart?guide=E%5E0.5%2Frho", "text/html; charset=utf-8", "on or above the line"},
        {"/libraries/sample/diff", "text/html; charset=utf-8", "The two versions hold the same content."},
        {"/libraries/sample/versions/1/download/csv", "text/csv; charset=utf-8", "S355"},
        {"/api/libraries", "application/json", "\"name\":\"sample\""},
        {"/api/libraries/sample", "application/json", "\"published_by\""},
        {"/api/libraries/sample/versions/latest/tree", "application/json", "\"parent\":null"},
        {"/api/libraries/sample/versions/1/materials?q=aisi", "application/json", "AISI 304"},
        {"/api/libraries/sample/versions/1/materials/0", "application/json", "\"shared_with\":[]"},
        {"/assets/vorlin.css", "text/css; charset=utf-8", ":focus-visible"},
        {"/assets/vorlin.js", "text/javascript; charset=utf-8", "table.sortable"},
    };
    for (const CCase& item : cases)
    {
        const httplib::Result result = Get(item.pszPath);
        // Has to be an ASSERT, since the lines below dereference the result.
        ASSERT_TRUE(result) << item.pszPath;
        EXPECT_EQ(result->status, 200) << item.pszPath << ": " << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), item.pszType) << item.pszPath;
        // The header is required on the API answers and assets as well as on the pages.
        EXPECT_EQ(result->get_header_value("Content-Security-Policy"), "default-src 'self'") << item.pszPath;
        EXPECT_NE(result->body.find(item.pszShows), std::string::npos) << item.pszPath << " lacks " << item.pszShows;
    }
    // No page takes anything from elsewhere.
    for (const char* pszPage : {"/", "/libraries/sample", "/libraries/sample/versions/1/chart"})
    {
        const std::string strBody = Get(pszPage)->body;
        for (const char* pszOutside : {"src=\"http", "href=\"http", "src=\"//", "href=\"//"})
            EXPECT_EQ(strBody.find(pszOutside), std::string::npos) << pszPage;
        // The policy default-src 'self' makes browsers ignore inline styles, so a style attribute
        // or element would be lost without an error.
        EXPECT_EQ(strBody.find(" style="), std::string::npos) << pszPage;
        EXPECT_EQ(strBody.find("<style"), std::string::npos) << pszPage;
    }
    // HEAD has to answer with the status of the page but without its body.
    const httplib::Result head = Client()->Head("/libraries/sample");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
}

TEST_F(CataloguePagesTest, TheApiGivesWhatVorlinToolFindsAndShows)
{
    REQUIRE_TEST_SERVER();
    const Json tree = GetJson("/api/libraries/sample/versions/latest/tree");
    ASSERT_EQ(tree["categories"].size(), 11u);
    EXPECT_EQ(tree["version"], 1);
    // Category numbers are positions in this list, and the queries use the same ones: parent 1 is
    // Metals, which the chart test names both as category=1 and as Material Category/Metals.
    EXPECT_EQ(tree["categories"][2]["path"], "~\\Material Category\\Metals\\Steels\\");
    EXPECT_EQ(tree["categories"][2]["parent"], 1);
    EXPECT_EQ(tree["categories"][2]["materials"], 2);

    // The same conditions and values as vorlin-tool find, in every system.
    const struct
    {
        const char* pszQuery;
        std::vector<std::string> findArgs;
    } finds[] = {
        {"where=elastic_modulus%3E%3D100%20GPa&system=0", {"--where", "elastic_modulus>=100 GPa", "--system", "0"}},
        {"where=mass_density%20between%202000%20and%205000%20kg%2Fm%5E3&where=poisson_ratio%3E0&system=2",
         {"--where", "mass_density between 2000 and 5000 kg/m^3", "--where", "poisson_ratio>0", "--system", "2"}},
        {"q=TI&system=4", {"--name", "TI", "--system", "4"}},
        {"category=7&where=tensile_yield%3E1000%20psi&system=3", {"--in", "Material Category/Polymers", "--where",
                                                                  "tensile_yield>1000 psi", "--system", "3"}},
    };
    for (const auto& find : finds)
    {
        const Json api = GetJson(std::string("/api/libraries/sample/versions/1/materials?") + find.pszQuery);
        std::vector<std::string> args = {"find", SampleLibrary(), "--json"};
        args.insert(args.end(), find.findArgs.begin(), find.findArgs.end());
        const CToolRun run = Run(args);
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        const Json tool = Json::parse(run.strOut);
        // Equal sizes are required before the loop, which indexes both lists with one counter.
        ASSERT_EQ(api["materials"].size(), tool.size()) << find.pszQuery;
        // Two empty results would agree without proving anything, so each query has to find
        // something.
        ASSERT_FALSE(tool.empty()) << find.pszQuery;
        EXPECT_EQ(api["count"], tool.size());
        // Materials are compared place by place, so the API has to keep the tool's order as well
        // as its content.
        for (std::size_t i = 0; i < tool.size(); ++i)
        {
            EXPECT_EQ(api["materials"][i]["type"], tool[i]["type"]) << find.pszQuery;
            EXPECT_EQ(api["materials"][i]["path"], tool[i]["path"]);
            EXPECT_EQ(api["materials"][i]["values"], tool[i]["values"]) << find.pszQuery;
            EXPECT_EQ(api["labels"], tool[i]["labels"]);
        }
    }
    const Json material = GetJson("/api/libraries/sample/versions/1/materials/3?system=4");
    EXPECT_EQ(material["material"]["type"], "Ti-6Al-4V");
    // Compared exactly, not within a tolerance. The value is 114 GPa in psi: 114e9 Pa divided by
    // about 6894.757 Pa per psi.
    EXPECT_EQ(material["material"]["values"]["elastic_modulus"], 16534307.600487616);
    EXPECT_EQ(material["labels"]["elastic_modulus"], "(psi)");
}

TEST_F(CataloguePagesTest, DownloadsAreTheBytesOfVorlinToolExport)
{
    REQUIRE_TEST_SERVER();
    const std::string strPulled = PathOf("pulled");
    // The tool exports from a pulled copy of the published version, so both sides start from what
    // the database holds.
    ASSERT_EQ(Run({"pull", m_pDatabase->Uri(), "sample", strPulled}).nExit, 0);
    // The first row gives the download system 0 and the tool no system at all, so it also fixes
    // system 0 as the tool's default. The calculix rows choose units by name instead of by system
    // number.
    const struct
    {
        const char* pszDownload;
        std::vector<std::string> exportArgs;
    } cases[] = {
        {"csv?system=0", {"--format", "csv"}},
        {"csv?system=3", {"--format", "csv", "--system", "3"}},
        {"json?system=4", {"--format", "json", "--system", "4"}},
        {"matml?system=1", {"--format", "matml", "--system", "1"}},
        {"calculix", {"--format", "calculix"}},
        {"calculix?units=N-mm-t", {"--format", "calculix", "--units", "N-mm-t"}},
    };
    for (const auto& item : cases)
    {
        std::vector<std::string> args = {"export", strPulled, "--output", PathOf("exported")};
        args.insert(args.end(), item.exportArgs.begin(), item.exportArgs.end());
        // All cases write to the same file. Stopping here on a failure keeps the comparison from
        // reading the export of the case before.
        ASSERT_EQ(Run(args).nExit, 0) << item.pszDownload;
        const httplib::Result result = Get(std::string("/libraries/sample/versions/1/download/") + item.pszDownload);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << item.pszDownload << ": " << result->body;
        EXPECT_EQ(result->body, ReadFile(PathOf("exported"))) << item.pszDownload;
        // The text has no closing quote because the rest of the file name differs from format to
        // format.
        EXPECT_NE(result->get_header_value("Content-Disposition").find("attachment; filename=\"sample-v1"),
                  std::string::npos);
    }
    // The workbook: its sheet and strings as the tool writes them (its
    // document properties carry the time of writing).
    ASSERT_EQ(Run({"export", strPulled, "--format", "xlsx", "--system", "2", "--output", PathOf("tool.xlsx")}).nExit, 0);
    const httplib::Result workbook = Get("/libraries/sample/versions/1/download/xlsx?system=2");
    ASSERT_TRUE(workbook);
    ASSERT_EQ(workbook->status, 200) << workbook->body;
    const std::map<std::string, std::string> sheets = ZipEntries(workbook->body);
    const std::map<std::string, std::string> toolSheets = ZipEntries(ReadFile(PathOf("tool.xlsx")));
    ASSERT_TRUE(sheets.contains("xl/worksheets/sheet1.xml"));
    // With equal counts, finding each of the tool's parts below also proves that the download has
    // no part of its own. The part with the document properties is counted but not compared.
    ASSERT_EQ(sheets.size(), toolSheets.size());
    for (const auto& [strPart, strBytes] : toolSheets)
        if (strPart != "docProps/core.xml")
        {
            ASSERT_TRUE(sheets.contains(strPart)) << strPart;
            EXPECT_EQ(sheets.at(strPart), strBytes) << strPart;
        }

    // The cards, as a zip of the files the tool writes.
    ASSERT_EQ(Run({"export", strPulled, "--format", "fcmat", "--output", PathOf("cards")}).nExit, 0);
    const httplib::Result cards = Get("/libraries/sample/versions/1/download/fcmat");
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->status, 200);
    EXPECT_EQ(cards->get_header_value("Content-Type"), "application/zip");
    const std::map<std::string, std::string> entries = ZipEntries(cards->body);
    std::size_t nCards = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(PathOf("cards")))
    {
        if (!item.is_regular_file())
            continue;
        ++nCards;
        // Zip entries are named by their path below the card folder with forward slashes, which
        // generic_string gives on every platform.
        const std::string strName = item.path().lexically_relative(PathOf("cards")).generic_string();
        ASSERT_TRUE(entries.contains(strName)) << strName;
        EXPECT_EQ(entries.at(strName), ReadFile(item.path())) << strName;
    }
    // Each card was found above, so equal counts mean that the zip holds nothing else.
    EXPECT_EQ(entries.size(), nCards);
    // A fixed number, so that an empty folder and an empty zip cannot pass as equal.
    EXPECT_EQ(nCards, 13u);
}

TEST_F(CataloguePagesTest, TheChartIsTheSvgOfVorlinToolChart)
{
    REQUIRE_TEST_SERVER();
    const std::string strPulled = PathOf("pulled");
    ASSERT_EQ(Run({"pull", m_pDatabase->Uri(), "sample", strPulled}).nExit, 0);
    // Each query and its tool arguments describe the same chart. The last guide decodes to
    // sy/rho=20, a guide with a value given, where E^0.5/rho has none.
    const struct
    {
        const char* pszQuery;
        std::vector<std::string> chartArgs;
    } cases[] = {
        {"", {}},
        {"?category=1&system=4", {"--in", "Material Category/Metals", "--system", "4"}},
        {"?x=tensile_yield&y=elastic_modulus&linear=1", {"--x", "tensile_yield", "--y", "elastic_modulus", "--linear"}},
        {"?guide=E%5E0.5%2Frho", {"--guide", "E^0.5/rho"}},
        {"?guide=sy%2Frho%3D20&x=mass_density&y=tensile_yield&system=2",
         {"--guide", "sy/rho=20", "--x", "mass_density", "--y", "tensile_yield", "--system", "2"}},
    };
    for (const auto& item : cases)
    {
        std::vector<std::string> args = {"chart", strPulled, "--output", PathOf("chart.svg")};
        args.insert(args.end(), item.chartArgs.begin(), item.chartArgs.end());
        const CToolRun run = Run(args);
        // Stops before the comparison, since a failed run could leave the chart of the previous
        // case in the file.
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        const httplib::Result svg = Get(std::string("/libraries/sample/versions/1/chart.svg") + item.pszQuery);
        ASSERT_TRUE(svg);
        ASSERT_EQ(svg->status, 200) << item.pszQuery << ": " << svg->body;
        EXPECT_EQ(svg->body, ReadFile(PathOf("chart.svg"))) << item.pszQuery;
        // The page for the same query only has to answer; its picture is compared through the SVG
        // above.
        const httplib::Result page = Get(std::string("/libraries/sample/versions/1/chart") + item.pszQuery);
        EXPECT_EQ(page->status, 200) << item.pszQuery;
    }
    // A guide the axes cannot show is refused with the reason.
    const httplib::Result misfit = Get("/libraries/sample/versions/1/chart?guide=alpha%2Fnu");
    EXPECT_EQ(misfit->status, 400);
    // The message repeats the guide in decoded form, with a slash where the request had %2F.
    EXPECT_NE(misfit->body.find("guide=alpha/nu: "), std::string::npos) << misfit->body;
    // The same guide is accepted above on the default axes, so it is linear=1 that makes it a bad
    // request.
    EXPECT_EQ(Get("/libraries/sample/versions/1/chart.svg?guide=E%5E0.5%2Frho&linear=1")->status, 400);
}

TEST_F(CataloguePagesTest, AFindResultDownloadsOnlyWhatTheFindTurnedUp)
{
    REQUIRE_TEST_SERVER();
    const Json found = GetJson("/api/libraries/sample/versions/1/materials?where=elastic_modulus%3E%3D100%20GPa");
    const httplib::Result csv = Get("/libraries/sample/versions/1/download/csv?where=elastic_modulus%3E%3D100%20GPa");
    ASSERT_TRUE(csv);
    ASSERT_EQ(csv->status, 200);
    // Each row ends in CRLF and the header adds one more, so n materials found make n + 1 line
    // ends.
    EXPECT_EQ(CountOf(csv->body, "\r\n"), 1 + found["materials"].size());
    for (const Json& material : found["materials"])
        EXPECT_NE(csv->body.find(material["type"].get<std::string>()), std::string::npos);
    // Matching the count and the names found could still hide a wrong row, so a material outside
    // the find is looked for too.
    EXPECT_EQ(csv->body.find("PEEK"), std::string::npos);
    EXPECT_NE(csv->get_header_value("Content-Disposition").find("-found.csv"), std::string::npos);

    // The JSON keeps the tree down to what was found, and reads back.
    const httplib::Result json = Get("/libraries/sample/versions/1/download/json?q=peek");
    ASSERT_TRUE(json);
    const Json document = Json::parse(json->body);
    // The root stays because the found material hangs below it, while branches without a find,
    // such as Metals, are dropped.
    EXPECT_EQ(document["root"]["name"], "Material Category");
    EXPECT_NE(json->body.find("PEEK"), std::string::npos);
    EXPECT_EQ(json->body.find("S355"), std::string::npos);
    EXPECT_EQ(json->body.find("Metals"), std::string::npos);
    const std::string strFile = PathOf("found.json");
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // import opens it.
    std::ofstream(strFile, std::ios::binary) << json->body;
    const std::string strLibrary = PathOf("found");
    // The import goes into a new library, so the reduced tree has to be enough by itself to build
    // one.
    ASSERT_EQ(Run({"new", strLibrary}).nExit, 0);
    const CToolRun imported = Run({"import", strLibrary, strFile});
    EXPECT_EQ(imported.nExit, 0) << imported.strErr;
}

TEST_F(CataloguePagesTest, ChangesBetweenVersionsAreWhatVorlinToolDiffSays)
{
    REQUIRE_TEST_SERVER();
    std::vector<std::string> rows = SampleRows();
    const std::string strRemoved = rows[1];
    rows.erase(rows.begin() + 1);
    // 16 is the length of "Structural steel". The new text holds <, & and > so that the test also
    // covers how the page escapes a changed value.
    rows[0].replace(rows[0].find("Structural steel"), 16, "Structural steel <&> grade");
    // The Nickel category is new as well, so this one row adds both a category and a material.
    rows.push_back("~\\Material Category\\Metals\\Nickel\\,Inconel 718,Nickel superalloy,200e9,13e-6,0.29,1034e6,0,"
                   "1241e6,0,8190");
    // The name already has a version, so this becomes version 2, published while the server is
    // running.
    Publish(MakeLibrary("second", rows), "sample");
    const CToolRun diff = Run({"diff", "--server", m_pDatabase->Uri(), "sample", "1", "2"});
    // Exit code 1 is the wanted result here: the tool uses it when the versions differ.
    ASSERT_EQ(diff.nExit, 1) << diff.strErr;
    const httplib::Result page = Get("/libraries/sample/diff?from=1&to=2&system=0");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200) << page->body;
    std::istringstream lines(diff.strOut);
    std::string strLine;
    std::size_t nLines = 0;
    while (std::getline(lines, strLine))
    {
        // The tool's indentation is dropped and the rest put through HtmlText, as the page holds
        // the escaped form of <&>. A line needs some character other than a space, because substr
        // throws when none is found.
        const std::string strShown = HtmlText(strLine.substr(strLine.find_first_not_of(' ')));
        EXPECT_NE(page->body.find(strShown), std::string::npos) << strShown;
        ++nLines;
    }
    // Keeps a short or empty diff from passing with hardly a line compared.
    EXPECT_GE(nLines, 4u);
    EXPECT_NE(page->body.find("added Inconel 718"), std::string::npos);
    // The latest version against the one before it, by default.
    EXPECT_NE(Get("/libraries/sample/diff")->body.find("added category"), std::string::npos);
    // Only versions 1 and 2 exist, so asking for 7 is answered as not found.
    EXPECT_EQ(Get("/libraries/sample/diff?from=1&to=7")->status, 404);
}

TEST_F(CataloguePagesTest, ALongListComesInPages)
{
    REQUIRE_TEST_SERVER();
    std::vector<std::string> rows;
    // 1200 rows fill two pages of 500 and leave 200 for the third. The number n is part of each
    // name and modulus, so every row is distinct and its place can be told from its name.
    for (int n = 0; n < 1200; ++n)
        rows.push_back("~\\Material Category\\Bulk\\,M" + std::to_string(n) + ",row " + std::to_string(n) + "," +
                       std::to_string(1e9 + n) + ",0,0.3,0,0,0,0,7800");
    Publish(MakeLibrary("bulk", rows), "bulk");
    // Counts rows by the start of their markup, so a change to how the page writes its table rows
    // has to be followed here.
    const auto rowsOn = [&](const std::string& strQuery) {
        const httplib::Result page = Get("/libraries/bulk/versions/1?category=1" + strQuery);
        EXPECT_EQ(page->status, 200);
        return CountOf(page->body, "<tr><td>");
    };
    EXPECT_EQ(rowsOn(""), 500u);
    EXPECT_EQ(rowsOn("&page=3"), 200u);
    // A page past the end is no error: it answers 200 with an empty list.
    EXPECT_EQ(rowsOn("&page=9"), 0u);
    EXPECT_NE(Get("/libraries/bulk/versions/1?category=1")->body.find("Rows 1 to 500 of 1200"), std::string::npos);
    // From offset 1190 only 10 of the 1200 rows are left, so the limit of 50 is not reached. The
    // count still gives the whole list, and offsets start at 0, which puts M1190 first.
    const Json stretch = GetJson("/api/libraries/bulk/versions/1/materials?category=1&offset=1190&limit=50");
    EXPECT_EQ(stretch["count"], 1200);
    EXPECT_EQ(stretch["materials"].size(), 10u);
    EXPECT_EQ(stretch["materials"][0]["type"], "M1190");
    // A limit that is too large is refused and not silently cut down, so a client cannot mistake a
    // shortened list for the whole.
    EXPECT_EQ(Get("/api/libraries/bulk/versions/1/materials?limit=10001")->status, 400);
}
}  // namespace
