// The property chart of 100,000 materials: from View > "Property Chart..."
// on a list of every material of the benchmark's library to the chart's
// first frame drawn on the screen (target <= 1 s). Run under a real X
// server for the figure:
//
//   xvfb-run -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb
//       vorlin_ui_bench --benchmark_filter=PropertyChart    (one line)
//
// Each iteration opens a new library window and chart window; only the
// command and the drawing are timed. The counters are medians.

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"
#include "selection/MaterialFilter.h"
#include "document/VorlinDoc.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"
#include "views/PropertyChartWnd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QSplitter>
#include <QtCharts/QChartView>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int kMaterials = 100000;

// Notes the first paint of a widget.
class PaintWatch final : public QObject
{
public:
    bool m_bPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_bPainted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct ListedLibrary
{
    explicit ListedLibrary(const std::string& indexFile)
    {
        tree = new CMatTreeView(&window);  // owned by the window
        list = new CMatListView(&window);
        document.AddView(*tree);
        document.AddView(*list);
        window.resize(900, 600);
        window.show();
        tree->OnInitialUpdate();
        list->OnInitialUpdate();
        document.LoadDatabase(indexFile);
        list->FillFindResult(MaterialsInTreeOrder(document.GetDatabase()->GetRoot()));
        QApplication::processEvents();
    }
    ~ListedLibrary()
    {
        document.RemoveView(tree);
        document.RemoveView(list);
    }

    CVorlinDoc document;
    QSplitter window;
    CMatTreeView* tree = nullptr;
    CMatListView* list = nullptr;
};

void BM_PropertyChartToFirstFrame(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    std::vector<double> seconds;
    std::size_t nPoints = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto listed = std::make_unique<ListedLibrary>(lib.index);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CPropertyChartWnd* chart = listed->list->ShowChart();
        PaintWatch watch;
        chart->View()->viewport()->installEventFilter(&watch);
        while (!watch.m_bPainted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        nPoints = chart->Data().Points().size();
        chart->View()->viewport()->removeEventFilter(&watch);
        state.PauseTiming();
        listed.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["first_frame_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["worst_ms"] = seconds.back() * 1e3;
    state.counters["points"] = static_cast<double>(nPoints);
}
}  // namespace

BENCHMARK(BM_PropertyChartToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);
