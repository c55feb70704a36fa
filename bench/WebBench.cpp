// The web catalogue on the generated 100,000-material library, published
// to a server of the benchmark's own, each figure next to what it is held to:
//   the version page with its tree of 1,000 categories and a category's
//   list with its values                        <= 1 s (warm: version pulled)
//   a find by property as a page, and as JSON  <= 200 ms, and <= 2 x
//   `vorlin-tool find` of the same query on the library file, in one run
//   the first page of a version not yet pulled (the pull included)
// Needs a server: run under scripts/with-postgres.sh, for example
//   scripts/with-postgres.sh build-bench/vorlin_bench --benchmark_filter=Web
// bench/web-page-in-browser.mjs times the same page in Chromium.

#include "bench/BenchLibrary.h"
#include "bench/BenchServer.h"
#include "database/MatDatabase.h"
#include "server/LibraryPublisher.h"
#include "server/ServerAddress.h"
#include "server/ServerConnection.h"
#include "web/CatalogueServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kMaterials = 100000;
constexpr char kName[] = "bench-web";
constexpr char kPage[] = "/libraries/bench-web/versions/1?category=500&values=1";
// 5% of the materials: 5,000 found, the page shows its first 500 rows.
constexpr char kFindQuery[] = "where=mass_density%3C2000%20kg%2Fm%5E3&where=elastic_modulus%3E%3D200%20GPa";
constexpr char kFindCondition1[] = "mass_density<2000 kg/m^3";
constexpr char kFindCondition2[] = "elastic_modulus>=200 GPa";

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double SecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The catalogue served in this process, the library published once.
class CBenchCatalogue
{
public:
    CBenchCatalogue()
    {
        static bool s_bPublished = false;
        if (!s_bPublished)
        {
            CMatDatabase database(BenchLibrary::Of(kMaterials).base.c_str());
            if (!database.Open(BenchLibrary::Of(kMaterials).base.c_str(), CMatDatabase::OpenMode::ReadOnly))
                throw std::runtime_error("cannot open the bench library");
            CServerConnection connection{CServerAddress(BenchServer::Uri())};
            CLibraryPublisher(connection, database).Publish(kName);
            s_bPublished = true;
        }
        m_cache = BenchLibrary::Folder() / ("web-cache-" + std::to_string(++s_nServers));
        std::filesystem::create_directories(m_cache);
        CCatalogueSettings settings;
        settings.cacheFolder = m_cache;
        m_pServer = std::make_unique<CCatalogueServer>(CServerAddress(BenchServer::Uri()), std::move(settings));
        m_nPort = m_pServer->Bind("127.0.0.1", 0);
        m_serving = std::thread([this] { m_pServer->Listen(); });
        m_pClient = std::make_unique<httplib::Client>("127.0.0.1", m_nPort);
        m_pClient->set_read_timeout(120);
    }
    ~CBenchCatalogue()
    {
        m_pServer->Stop();
        m_serving.join();
        m_pServer.reset();
        std::filesystem::remove_all(m_cache);
    }

    // The body's size, or -1 when the answer was not 200.
    long long Get(const std::string& strPath)
    {
        const httplib::Result result = m_pClient->Get(strPath);
        return result && result->status == 200 ? static_cast<long long>(result->body.size()) : -1;
    }

private:
    static inline int s_nServers = 0;
    std::filesystem::path m_cache;
    std::unique_ptr<CCatalogueServer> m_pServer;
    std::thread m_serving;
    int m_nPort = -1;
    std::unique_ptr<httplib::Client> m_pClient;
};

void BM_WebVersionPage(benchmark::State& state)
{
    if (!BenchServer::Needed(state))
        return;
    CBenchCatalogue catalogue;
    long long nBytes = catalogue.Get(kPage);  // pulled once
    std::vector<double> times;
    for (auto _ : state)
    {
        const double dSeconds = SecondsOf([&] { nBytes = catalogue.Get(kPage); });
        if (nBytes < 0)
            state.SkipWithError("the page did not answer 200");
        times.push_back(dSeconds);
        state.SetIterationTime(dSeconds);
    }
    state.counters["page_ms"] = Median(times) * 1e3;
    state.counters["page_kb"] = static_cast<double>(nBytes) / 1024.0;
}

void BM_WebFirstPageOfAVersion(benchmark::State& state)
{
    if (!BenchServer::Needed(state))
        return;
    std::vector<double> times;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pCatalogue = std::make_unique<CBenchCatalogue>();
        state.ResumeTiming();
        const double dSeconds = SecondsOf([&] {
            if (pCatalogue->Get(kPage) < 0)
                state.SkipWithError("the page did not answer 200");
        });
        times.push_back(dSeconds);
        state.SetIterationTime(dSeconds);
        state.PauseTiming();
        pCatalogue.reset();
        state.ResumeTiming();
    }
    state.counters["first_page_ms"] = Median(times) * 1e3;
}

// A find in the catalogue and the same find by `vorlin-tool find` on the
// library file, in turns.
void BM_WebFindBesideVorlinToolFind(benchmark::State& state)
{
    if (!BenchServer::Needed(state))
        return;
    CBenchCatalogue catalogue;
    const std::string strPage = std::string("/libraries/bench-web/versions/1?") + kFindQuery;
    const std::string strApi = std::string("/api/libraries/bench-web/versions/1/materials?limit=10000&") + kFindQuery;
    catalogue.Get(strPage);
    const std::filesystem::path tool = std::filesystem::path(VORLIN_BENCH_TOOL_PATH);
    const std::string strTool = tool.string() + " find " + BenchLibrary::Of(kMaterials).base + " --where '" +
                                kFindCondition1 + "' --where '" + kFindCondition2 + "' >/dev/null";
    std::vector<double> pages;
    std::vector<double> apis;
    std::vector<double> tools;
    for (auto _ : state)
    {
        const double dPage = SecondsOf([&] {
            if (catalogue.Get(strPage) < 0)
                state.SkipWithError("the find page did not answer 200");
        });
        const double dApi = SecondsOf([&] {
            if (catalogue.Get(strApi) < 0)
                state.SkipWithError("the find did not answer 200");
        });
        const double dTool = SecondsOf([&] {
            if (std::system(strTool.c_str()) != 0)
                state.SkipWithError("vorlin-tool find failed");
        });
        pages.push_back(dPage);
        apis.push_back(dApi);
        tools.push_back(dTool);
        state.SetIterationTime(dPage);
    }
    state.counters["page_ms"] = Median(pages) * 1e3;
    state.counters["api_ms"] = Median(apis) * 1e3;
    state.counters["tool_find_ms"] = Median(tools) * 1e3;
    state.counters["page_ratio"] = Median(pages) / Median(tools);
    state.counters["api_ratio"] = Median(apis) / Median(tools);
}
}  // namespace

BENCHMARK(BM_WebVersionPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WebFirstPageOfAVersion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WebFindBesideVorlinToolFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
