// Opening a library against loading the same rows from SQLite into plain
// structs, in the same run, on a library whose records lie in traversal
// order and on one whose records lie in shuffled order.
//
// In process (Release build; VORLIN_BENCH_DIR keeps the generated files):
//   cmake -S . -B build-peer -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIN_WINDOWS=OFF
//   cmake --build build-peer --target vorlin_bench vorlin-tool vorlin_sqlite_peer
//   VORLIN_BENCH_DIR=/tmp/vorlin-bench build-peer/vorlin_bench
//       --benchmark_filter='BM_OpenForPeer|BM_SqlitePeerLoad|BM_PlainReadIndexAndHeaders/100000/'
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true   (one line)
// Open reads on threads of its own: compare the Time column, not CPU.
//
// BM_SqliteBestLoad loads the same rows the fastest way we know
// (bench/sqlite-peer/SqliteBestLoader.h).
//
// Whole processes, info against both loaders in turns, with medians, peak
// memory and bytes per material:
//   bench/compare-info-with-sqlite.sh build-peer

#include "bench/BenchLibrary.h"
#include "bench/SqlitePeer.h"
#include "bench/SqlitePeerDatabase.h"
#include "bench/sqlite-peer/SqliteBestLoader.h"
#include "database/MatDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
using BenchLibrary::RecordOrder;

RecordOrder OrderOf(const benchmark::State& state)
{
    return state.range(1) != 0 ? RecordOrder::Shuffled : RecordOrder::Traversal;
}

bool HasTheGeneratedRows(const SqlitePeer::Library& library, int nMaterials)
{
    if (library.categories.size() != BenchLibrary::kCategories ||
        library.records.size() != BenchLibrary::kSharedTypes ||
        library.materials.size() != static_cast<std::size_t>(nMaterials) ||
        library.categories[0].children.size() != BenchLibrary::kCategories - 1)
        return false;
    const SqlitePeer::Material& last = library.materials.back();
    const SqlitePeer::SharedRecord& record = library.records[last.record];
    const int nType = (nMaterials - 1) % BenchLibrary::kSharedTypes;
    return std::string(last.type) == "type-" + std::to_string(nType) && std::string(record.type) == last.type &&
           record.values[0] == BenchLibrary::ModulusOf(nType);
}

template <SqlitePeer::Library (*Loader)(const std::string&)>
void LoadRows(benchmark::State& state)
{
    const int nMaterials = static_cast<int>(state.range(0));
    const std::string path = SqlitePeerDatabase::Of(nMaterials, OrderOf(state));
    for (auto _ : state)
    {
        std::optional<SqlitePeer::Library> library;
        try
        {
            library = Loader(path);
        }
        catch (const std::runtime_error& error)
        {
            state.SkipWithError(error.what());
            break;
        }
        // Freeing is not part of loading, as closing is not part of opening.
        state.PauseTiming();
        if (state.iterations() == 0 && !HasTheGeneratedRows(*library, nMaterials))
            state.SkipWithError("rows differ from the generated library");
        library.reset();
        state.ResumeTiming();
    }
}

void BM_SqlitePeerLoad(benchmark::State& state)
{
    LoadRows<SqlitePeer::Load>(state);
}

SqlitePeer::Library LoadBest(const std::string& path)
{
    return SqliteBestLoader::Load(path);
}

void BM_SqliteBestLoad(benchmark::State& state)
{
    LoadRows<LoadBest>(state);
}

// Open of the same library, measured in the same run as the peer.
void BM_OpenForPeer(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(static_cast<int>(state.range(0)), OrderOf(state));
    for (auto _ : state)
    {
        auto db = std::make_unique<CMatDatabase>(lib.base.c_str());
        if (!db->Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
            state.SkipWithError("open failed");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
}  // namespace

// Arguments: materials, record order (0 traversal, 1 shuffled).
BENCHMARK(BM_OpenForPeer)->Args({100000, 0})->Args({100000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePeerLoad)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteBestLoad)->Args({100000, 0})->Args({100000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
