// Opening a library in the desktop program against the engine's own Open of
// the same library (100,000 materials in 1,000 categories): the document's
// LoadDatabase, which reads the files and fills the category tree of a
// shown window, laid out and drawn. The ratio counter divides the first by
// Open measured beside it in the same iterations; the target is <= 1.3.
// Runs in vorlin_ui_bench, whose main is the list benchmark's.

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSplitter>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace
{

constexpr int kMaterials = 100000;

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadDatabaseAndFillTree(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    // A library window's two panes on one document, shown.
    QSplitter window;
    auto* tree = new CMatTreeView(&window); // owned by the window
    auto* list = new CMatListView(&window);
    auto document = std::make_unique<CVorlinDoc>();
    document->AddView(*tree);
    document->AddView(*list);
    window.resize(900, 600);
    window.show();
    tree->OnInitialUpdate();
    list->OnInitialUpdate();
    QApplication::processEvents();

    double loading = 0;
    double opening = 0;
    for (auto _ : state)
    {
        const double seconds = SecondsOf([&] {
            if (!document->LoadDatabase(lib.index))
                state.SkipWithError("LoadDatabase failed");
            QApplication::processEvents(); // laid out and drawn
        });
        state.SetIterationTime(seconds);
        loading += seconds;
        state.PauseTiming();
        opening += SecondsOf([&] {
            CMatDatabase alone(lib.base.c_str());
            if (!alone.Open(lib.index.c_str()))
                state.SkipWithError("Open failed");
        });
        state.ResumeTiming();
    }
    int items = 0;
    for (QTreeWidgetItemIterator it(tree->TreeCtrl()); *it != nullptr; ++it)
        ++items;
    state.counters["tree_items"] = items;
    state.counters["open_ms"] = state.iterations() > 0 ? opening * 1000 / static_cast<double>(state.iterations()) : 0;
    state.counters["ratio"] = opening > 0 ? loading / opening : 0;
    document->RemoveView(tree);
    document->RemoveView(list);
}

} // namespace

BENCHMARK(BM_LoadDatabaseAndFillTree)->UseManualTime()->Unit(benchmark::kMillisecond);
