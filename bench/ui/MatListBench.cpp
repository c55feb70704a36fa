// The material list against the engine's own Open of the same library: the
// list of one category holding all 100,000 materials of the benchmark's
// library, filled (rows sorted and laid out in a shown window) and filled
// again after a rename; and the resident memory of a process with the
// library open and listed against a process with the engine alone.
//
//   QT_QPA_PLATFORM=offscreen vorlin_ui_bench --benchmark_counters_tabular=true
//
// Memory is measured in fresh processes (the benchmark runs itself again
// with --rss-engine= or --rss-list=), since a process that has opened
// libraries before keeps its heap.

#include "bench/BenchLibrary.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "res/Resources.h"
#include "views/MatListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kMaterials = 100000;
const char* g_pszSelf = nullptr;

std::int64_t ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

std::unique_ptr<CMatDatabase> OpenLibrary(const std::string& base)
{
    auto db = std::make_unique<CMatDatabase>(base.c_str());
    if (!db->Open(base.c_str(), CMatDatabase::OpenMode::ReadOnly))
        return nullptr;
    return db;
}

// Moves every material of the library into the root category, in
// traversal order, so that one category holds all of them.
CMatCategory* GatherIntoRoot(CMatDatabase& db)
{
    std::vector<CMaterial*> all;
    WalkCategories(db.GetRoot(), [&all](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry != nullptr; pEntry = pEntry->m_pNext)
            all.push_back(pEntry);
        pCategory->m_pFirstMaterial = nullptr;
        return true;
    });
    CMatCategory* root = db.GetRoot();
    CMaterial* previous = nullptr;
    for (CMaterial* entry : all)
    {
        entry->m_pCategory = root;
        entry->m_pPrev = previous;
        entry->m_pNext = nullptr;
        if (previous != nullptr)
            previous->m_pNext = entry;
        else
            root->m_pFirstMaterial = entry;
        previous = entry;
    }
    return root;
}

// A list view in a shown window, as in a library window.
std::unique_ptr<CMatListView> ShownList()
{
    auto list = std::make_unique<CMatListView>();
    list->resize(700, 500);
    list->show();
    QApplication::processEvents();
    return list;
}

void FillAndShow(CMatListView& list, CMatCategory* category)
{
    list.FillList(category);
    QApplication::processEvents(); // laid out and drawn
}

void BM_Open(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    for (auto _ : state)
    {
        auto db = OpenLibrary(lib.base);
        if (!db)
            state.SkipWithError("open failed");
        state.PauseTiming();
        db.reset(); // closing is not part of opening
        state.ResumeTiming();
    }
}

void BM_FillListOfOneCategory(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    auto db = OpenLibrary(lib.base);
    CMatCategory* all = GatherIntoRoot(*db);
    auto list = ShownList();
    for (auto _ : state)
    {
        FillAndShow(*list, all);
        state.PauseTiming();
        list->DeleteAllItems();
        state.ResumeTiming();
    }
    if (list->GetItemCount() != 0 || (FillAndShow(*list, all), list->GetItemCount() != kMaterials))
        state.SkipWithError("wrong number of rows");
    state.counters["rows"] = list->GetItemCount();
}

// After a rename the list is filled again from the category and sorted anew.
void BM_FillAgainAfterRename(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    auto db = OpenLibrary(lib.base);
    CMatCategory* all = GatherIntoRoot(*db);
    auto list = ShownList();
    FillAndShow(*list, all);
    CMaterial* renamed = all->m_pFirstMaterial;
    for (int i = 0; i < kMaterials / 2; ++i)
        renamed = renamed->m_pNext;
    const std::string original = renamed->GetType();
    bool toFront = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        renamed->SetType(toFront ? "AAA first" : original.c_str());
        toFront = !toFront;
        state.ResumeTiming();
        FillAndShow(*list, all);
    }
    renamed->SetType(original.c_str());
}

// Resident memory of a fresh process with the library open, by the engine
// alone and with its largest list shown.
void BM_ResidentMemory(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    double engine = 0;
    double listed = 0;
    for (auto _ : state)
    {
        for (auto [flag, result] : {std::pair{"--rss-engine=", &engine}, std::pair{"--rss-list=", &listed}})
        {
            const std::string command = std::string(g_pszSelf) + " " + flag + lib.base;
            FILE* probe = ::popen(command.c_str(), "r");
            if (probe == nullptr || std::fscanf(probe, "%lf", result) != 1)
                state.SkipWithError("probe failed");
            if (probe != nullptr)
                ::pclose(probe);
        }
    }
    state.counters["engine_rss_MB"] = engine / (1024 * 1024);
    state.counters["listed_rss_MB"] = listed / (1024 * 1024);
    state.counters["ratio"] = engine > 0 ? listed / engine : 0;
}

int ProbeEngine(const char* base)
{
    auto db = OpenLibrary(base);
    if (!db)
        return 1;
    std::printf("%lld\n", static_cast<long long>(ResidentBytes()));
    return 0;
}

int ProbeList(int argc, char** argv, const char* base)
{
    QApplication app(argc, argv);
    InstallResources();
    auto db = OpenLibrary(base);
    if (!db)
        return 1;
    auto list = ShownList();
    FillAndShow(*list, GatherIntoRoot(*db));
    std::printf("%lld\n", static_cast<long long>(ResidentBytes()));
    return 0;
}

} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillListOfOneCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAgainAfterRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    constexpr char kEngine[] = "--rss-engine=";
    constexpr char kList[] = "--rss-list=";
    if (argc == 2 && std::strncmp(argv[1], kEngine, sizeof kEngine - 1) == 0)
        return ProbeEngine(argv[1] + sizeof kEngine - 1);
    if (argc == 2 && std::strncmp(argv[1], kList, sizeof kList - 1) == 0)
        return ProbeList(argc, argv, argv[1] + sizeof kList - 1);
    g_pszSelf = argv[0];
    QApplication app(argc, argv);
    InstallResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchLibrary::RemoveUnlessKept();
    return 0;
}
