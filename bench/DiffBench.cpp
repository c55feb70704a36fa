// The diff of the 100,000-material library against its copy with 1% of its
// records changed (the elastic modulus of every 100th type), held to
// opening both, one after the other: the diff opens both, reads each one's
// tree and the values of its 50,000 shared records, and compares them, as
// `vorlin-tool diff` does before printing (the first one's values are read
// while the second opens, the second one's while the trees are paired).
// Both run in the same iterations, one after the other, so
// that both see the same state of the machine and of the file cache;
// closing is part of neither. The counters are medians and `ratio` is the
// diff's over opening's (target <= 2).
//
//   vorlin_bench --benchmark_filter=Diff --benchmark_counters_tabular=true

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"
#include "selection/LibraryDiff.h"
#include "selection/LibrarySnapshot.h"
#include "tool/DiffCommand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kMaterials = 100000;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::unique_ptr<CMatDatabase> Open(const BenchLibrary::Library& lib, benchmark::State& state)
{
    auto pDatabase = std::make_unique<CMatDatabase>(lib.base.c_str());
    if (!pDatabase->Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
        state.SkipWithError("open failed");
    return pDatabase;
}

void BM_DiffAgainstOpeningBoth(benchmark::State& state)
{
    const BenchLibrary::Library& original = BenchLibrary::Of(kMaterials);
    const BenchLibrary::Library& changed = BenchLibrary::ChangedOf(kMaterials);
    std::vector<double> opens;
    std::vector<double> diffs;
    std::size_t nChanged = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        auto pOld = Open(original, state);
        auto pNew = Open(changed, state);
        opens.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        pOld.reset();
        pNew.reset();

        start = Clock::now();
        std::pair<COpenedSnapshot, COpenedSnapshot> opened;
        const CLibraryDiff diff = DiffLibraryFiles(original.base, changed.base, opened);
        diffs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        opened.first.pDatabase.reset();
        opened.second.pDatabase.reset();
        nChanged = diff.m_changed.size();
        if (!diff.m_addedMaterials.empty() || !diff.m_removedMaterials.empty() || !diff.m_moved.empty())
            state.SkipWithError("the copy differs in more than values");
    }
    if (nChanged != BenchLibrary::kSharedTypes / BenchLibrary::kChangedEvery)
        state.SkipWithError("the diff did not find each changed record once");
    state.counters["diff_ms"] = Median(diffs) * 1e3;
    state.counters["open_both_ms"] = Median(opens) * 1e3;
    state.counters["ratio"] = Median(diffs) / Median(opens);
    state.counters["changed_records"] = static_cast<double>(nChanged);
}
}  // namespace

BENCHMARK(BM_DiffAgainstOpeningBoth)->Iterations(15)->Unit(benchmark::kMillisecond);
