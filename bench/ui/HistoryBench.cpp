// Undo and redo of a Paste of 100,000 materials in one library window's
// document, its tree and list shown: the undo takes the 100,000 entries out
// (the list, which showed them, empties), the redo puts them back on the
// records the paste appended, with their stamps (the list shows them
// again). Target: at most 1 s each. The history's memory is given after the
// paste and after the undo, beside the bytes of the values it does not hold.
//
//   QT_QPA_PLATFORM=offscreen vorlin_ui_bench --benchmark_filter=History --benchmark_counters_tabular=true

#include "bench/BenchLibrary.h"
#include "database/DataFormat.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/LibraryServices.h"
#include "document/MatClipboard.h"
#include "document/VorlinDoc.h"
#include "units/UnitSystemSet.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kPasted = 100000;

// What the program shares with a document: here the edit buffer and the
// unit systems only.
class CBenchServices final : public CLibraryServices
{
public:
    CMatClipboard& Clipboard() override { return m_clipboard; }
    CUnitSystem* GetUnitSystem(int index) override { return m_systems.Get(index); }
    bool PropertyColumnsShown() const override { return false; }

private:
    CMatClipboard m_clipboard;
    CUnitSystemSet m_systems;
};

double MillisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    QApplication::processEvents(); // the views drawn
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int MaterialsIn(const CMatCategory& category)
{
    int count = 0;
    for (const CMaterial* entry = category.GetFirstMaterial(); entry != nullptr; entry = entry->GetNext())
        ++count;
    return count;
}

void BM_HistoryUndoRedoOfAPasteOf100000(benchmark::State& state)
{
    const std::string base = (BenchLibrary::Folder() / "history-target").string();
    std::filesystem::remove(base + ".idx");
    std::filesystem::remove(base + ".mat");
    {
        CMatDatabase target(base.c_str(), "Material Category");
        if (!target.CreateFiles(base.c_str()))
        {
            state.SkipWithError("no target library");
            return;
        }
    }
    // The buffer: copies of 100,000 types the library has not, each with its values.
    CBenchServices services;
    for (int i = 0; i < kPasted; ++i)
    {
        auto copy = std::make_unique<CMaterial>(("T" + std::to_string(i)).c_str(), "pasted");
        copy->m_pData = AllocDataBlock();
        copy->SetValue(ROW_ELASTIC_MODULUS, 1.0e9 + i);
        services.Clipboard().AddFront(std::move(copy));
    }
    services.Clipboard().SetKind(CMatClipboard::KIND_COPY);

    CVorlinDoc document(&services);
    CMatTreeView tree;
    CMatListView list;
    document.AddView(tree);
    document.AddView(list);
    tree.resize(250, 500);
    list.resize(700, 500);
    tree.show();
    list.show();
    if (!document.LoadDatabase(base))
    {
        state.SkipWithError("open failed");
        return;
    }
    QApplication::processEvents();
    const double pasteMs = MillisecondsOf([&] { document.PasteMaterials(); });
    CMatCategory& root = *document.GetDatabase()->GetRoot();
    if (MaterialsIn(root) != kPasted || list.GetItemCount() != kPasted)
    {
        state.SkipWithError("the paste did not place every copy");
        return;
    }
    const double pastedBytes = static_cast<double>(document.History().MemoryBytes());
    double undoneBytes = 0;

    std::vector<double> undoTimes;
    std::vector<double> redoTimes;
    for (auto _ : state)
    {
        undoTimes.push_back(MillisecondsOf([&] { document.UndoEdit(); }));
        undoneBytes = static_cast<double>(document.History().MemoryBytes());
        if (MaterialsIn(root) != 0 || list.GetItemCount() != 0)
            state.SkipWithError("the undo left materials");
        redoTimes.push_back(MillisecondsOf([&] { document.RedoEdit(); }));
        if (MaterialsIn(root) != kPasted || list.GetItemCount() != kPasted)
            state.SkipWithError("the redo did not put every material back");
    }
    state.counters["paste_ms"] = pasteMs;
    state.counters["undo_ms"] = Median(undoTimes);
    state.counters["redo_ms"] = Median(redoTimes);
    state.counters["history_MB_pasted"] = pastedBytes / (1024 * 1024);
    state.counters["history_MB_undone"] = undoneBytes / (1024 * 1024);
    state.counters["values_MB"] = static_cast<double>(kPasted) * DATA_BLOCK_SIZE / (1024 * 1024);
    document.RemoveView(&tree);
    document.RemoveView(&list);
    document.SetChanged(false);
}

} // namespace

BENCHMARK(BM_HistoryUndoRedoOfAPasteOf100000)->Iterations(5)->Unit(benchmark::kMillisecond);
