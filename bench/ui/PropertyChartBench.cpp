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
//
// BM_PropertyChartWithGuideLine times the same chart with a guide line of
// E^0.5/rho through the middle material (so that about half the points are
// ringed and listed) up to its first frame, and then one step of dragging
// the line (moved, its candidates listed again, drawn).

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"
#include "selection/MaterialFilter.h"
#include "document/VorlinDoc.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"
#include "selection/MaterialIndex.h"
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

// Waits for the next paint of the chart's view.
void WaitForPaint(CPropertyChartWnd& chart)
{
    PaintWatch watch;
    chart.View()->viewport()->installEventFilter(&watch);
    chart.View()->viewport()->update();
    while (!watch.m_bPainted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    chart.View()->viewport()->removeEventFilter(&watch);
}

// The point of the middle value of the index.
QPointF MiddlePoint(const CPropertyChartWnd& chart)
{
    const CGuideLine& guide = *chart.Guide();
    std::vector<std::pair<double, QPointF>> values;
    for (const CChartPoint& point : chart.Data().Points())
        values.emplace_back(guide.ValueAt(point.dX, point.dY), QPointF(point.dX, point.dY));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return values[values.size() / 2].second;
}

void BM_PropertyChartWithGuideLine(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    CMaterialIndex index;
    std::string error;
    CMaterialIndex::Parse("E^0.5/rho", index, error);
    std::vector<double> firstFrame;
    std::vector<double> dragStep;
    std::size_t nCandidates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto listed = std::make_unique<ListedLibrary>(lib.index);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CPropertyChartWnd* chart = listed->list->ShowChart();
        chart->SetGuide(index, 0.0, error);
        const QPointF middle = MiddlePoint(*chart);
        chart->DragGuideThrough(middle);
        chart->DropGuide();
        WaitForPaint(*chart);
        firstFrame.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        nCandidates = chart->CandidateItems().size();

        const auto dragStart = std::chrono::steady_clock::now();
        chart->DragGuideThrough(middle * 1.01);
        chart->DropGuide();
        WaitForPaint(*chart);
        dragStep.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - dragStart).count());
        state.PauseTiming();
        listed.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    std::sort(firstFrame.begin(), firstFrame.end());
    std::sort(dragStep.begin(), dragStep.end());
    state.counters["first_frame_ms"] = firstFrame[firstFrame.size() / 2] * 1e3;
    state.counters["worst_ms"] = firstFrame.back() * 1e3;
    state.counters["drag_step_ms"] = dragStep[dragStep.size() / 2] * 1e3;
    state.counters["candidates"] = static_cast<double>(nCandidates);
}
}  // namespace

BENCHMARK(BM_PropertyChartToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyChartWithGuideLine)->Iterations(7)->Unit(benchmark::kMillisecond);
