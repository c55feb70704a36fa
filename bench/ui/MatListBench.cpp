// The material list against the engine's own Open of the same library: the
// list of one category holding all 100,000 materials of the benchmark's
// library, filled (rows sorted and laid out in a shown window) and filled
// again after a rename; the same filling with the eight property columns
// shown against it; and the resident memory of a process with the library
// open and listed against a process with the engine alone.
//
//   QT_QPA_PLATFORM=offscreen vorlin_ui_bench --benchmark_counters_tabular=true
//
// Memory is measured in fresh processes (the benchmark runs itself again
// with --rss-engine= or --rss-list=), since a process that has opened
// libraries before keeps its heap.

#include "app/VorlinApp.h"
#include "bench/BenchLibrary.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "res/Resources.h"
#include "units/UnitSystemSet.h"
#include "views/MatListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double MillisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The list of one category of 100,000 materials with the eight property
// columns shown (values read from the data file for the rows drawn, in the
// file's order, converted to the library's unit system) against the same
// list without them, in one library window's document. Measured in
// interleaved pairs, each pair in turned order; the medians and their
// ratio are the counters (target: ratio at most 1.5).
void BM_FillListWithPropertyColumns(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    CVorlinApp app({});
    app.m_pUnitSystem = std::make_unique<CUnitSystemSet>();
    CVorlinDoc document;
    auto plain = ShownList();
    auto columns = ShownList();
    document.AddView(*plain);
    document.AddView(*columns);
    if (!document.LoadDatabase(lib.base))
    {
        state.SkipWithError("open failed");
        return;
    }
    document.GetDatabase()->SetUnitSystem(4); // values converted, not only copied
    CMatCategory* all = GatherIntoRoot(*document.GetDatabase());
    columns->ShowPropertyColumns(true);
    std::vector<double> plainTimes;
    std::vector<double> columnTimes;
    bool plainFirst = true;
    for (auto _ : state)
    {
        const auto timePlain = [&] { plainTimes.push_back(MillisecondsOf([&] { FillAndShow(*plain, all); })); };
        const auto timeColumns = [&] { columnTimes.push_back(MillisecondsOf([&] { FillAndShow(*columns, all); })); };
        if (plainFirst)
            timePlain(), timeColumns();
        else
            timeColumns(), timePlain();
        plainFirst = !plainFirst;
        plain->DeleteAllItems();
        columns->DeleteAllItems();
        QApplication::processEvents();
    }
    FillAndShow(*columns, all);
    if (columns->GetItemCount() != kMaterials || columns->GetItemText(0, 3).empty())
        state.SkipWithError("no values shown");
    state.counters["plain_ms"] = Median(plainTimes);
    state.counters["columns_ms"] = Median(columnTimes);
    state.counters["ratio"] = Median(columnTimes) / std::max(Median(plainTimes), 1e-9);
    document.RemoveView(plain.get());
    document.RemoveView(columns.get());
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
BENCHMARK(BM_FillListWithPropertyColumns)->Iterations(21)->Unit(benchmark::kMillisecond);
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
