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

// A library window's two panes on a new document, shown, as File Open makes them.
struct LibraryWindow
{
    LibraryWindow()
    {
        tree = new CMatTreeView(&window); // owned by the window
        list = new CMatListView(&window);
        document.AddView(*tree);
        document.AddView(*list);
        window.resize(900, 600);
        window.show();
        tree->OnInitialUpdate();
        list->OnInitialUpdate();
        QApplication::processEvents();
    }
    ~LibraryWindow()
    {
        document.RemoveView(tree);
        document.RemoveView(list);
    }

    CVorlinDoc document;
    QSplitter window;
    CMatTreeView* tree = nullptr;
    CMatListView* list = nullptr;
};

void BM_LoadDatabaseAndFillTree(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    double loading = 0;
    double opening = 0;
    double drawing = 0;
    int items = 0;
    for (auto _ : state)
    {
        // Making the window and closing the library afterwards are not part of opening.
        auto shown = std::make_unique<LibraryWindow>();
        const double load = SecondsOf([&] {
            if (!shown->document.LoadDatabase(lib.index))
                state.SkipWithError("LoadDatabase failed");
        });
        const double draw = SecondsOf([] { QApplication::processEvents(); }); // laid out and drawn
        const double seconds = load + draw;
        drawing += draw;
        state.SetIterationTime(seconds);
        loading += seconds;
        items = 0;
        for (QTreeWidgetItemIterator it(shown->tree->TreeCtrl()); *it != nullptr; ++it)
            ++items;
        shown.reset();

        auto alone = std::make_unique<CMatDatabase>(lib.base.c_str());
        opening += SecondsOf([&] {
            if (!alone->Open(lib.index.c_str()))
                state.SkipWithError("Open failed");
        });
        alone.reset();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["tree_items"] = items;
    state.counters["open_ms"] = iterations > 0 ? opening * 1000 / iterations : 0;
    state.counters["draw_ms"] = iterations > 0 ? drawing * 1000 / iterations : 0;
    state.counters["ratio"] = opening > 0 ? loading / opening : 0;
}

} // namespace

BENCHMARK(BM_LoadDatabaseAndFillTree)->UseManualTime()->Unit(benchmark::kMillisecond);
