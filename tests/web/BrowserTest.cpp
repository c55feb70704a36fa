// The catalogue in headless Chromium, driven by puppeteer-core
// (tests/web/browser/catalogue.mjs): the tree expands, a search filters,
// the unit system changes the values and Back undoes it, headers sort,
// focus shows, the chart draws, a phone's width fits. The screenshots go
// to VORLIN_WEB_SCREENSHOTS when it names a folder.

#include "tests/web/CatalogueFixture.h"

#include <cstdlib>

namespace
{
std::string BrowserFolder()
{
    return std::string(VORLIN_SOURCE_DIR) + "/tests/web/browser";
}

// What the browser test needs that may be missing, or "".
std::string MissingForBrowser()
{
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        return "node (Debian nodejs) is not installed";
    const char* pszChromium = std::getenv("CHROMIUM");
    if (!std::filesystem::exists(pszChromium ? pszChromium : "/usr/bin/chromium"))
        return "Chromium (Debian chromium) is not installed";
    if (!std::filesystem::exists(BrowserFolder() + "/node_modules/puppeteer-core"))
        return "puppeteer-core is not installed: scripts/install-deps.sh runs npm ci in tests/web/browser";
    return "";
}

class BrowserTest : public CatalogueTest
{
};

TEST_F(BrowserTest, AnEngineerFindsComparesAndChartsInABrowser)
{
    REQUIRE_TEST_SERVER();
    const std::string strMissing = MissingForBrowser();
    if (!strMissing.empty())
        SKIP_OUTSIDE_CI(strMissing);
    Publish(SampleLibrary(), "sample");
    Serve();
    const char* pszShots = std::getenv("VORLIN_WEB_SCREENSHOTS");
    const std::string strShots = pszShots && *pszShots ? pszShots : m_folder.string();
    const CToolRun run = RunProgramWith(
        "node", {BrowserFolder() + "/catalogue.mjs", "http://127.0.0.1:" + std::to_string(m_nPort), strShots}, m_folder);
    EXPECT_EQ(run.nExit, 0) << run.strOut << run.strErr;
    for (const char* pszShot : {"library.png", "material.png", "chart.png", "phone.png"})
        EXPECT_GT(std::filesystem::file_size(std::filesystem::path(strShots) / pszShot), 10000u) << pszShot;
}
}  // namespace
