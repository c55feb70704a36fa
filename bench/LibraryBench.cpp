// Speed and memory of opening, saving and compacting a large library,
// each next to the plain file operation it is measured against.
//
//   vorlin_bench --benchmark_counters_tabular=true
//
// The libraries are generated in a temporary folder on first use, or in the
// folder named by VORLIN_BENCH_DIR, which is then kept for later runs.

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{
using BenchLibrary::kRecordSize;
using BenchLibrary::kSharedTypes;
using BenchLibrary::Library;

const Library& LibraryOf(int nMaterials)
{
    return BenchLibrary::Of(nMaterials);
}

std::int64_t ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

void BM_Open(benchmark::State& state)
{
    const Library& lib = LibraryOf(static_cast<int>(state.range(0)));
    std::int64_t nResidentBefore = ResidentBytes();
    std::int64_t nResidentAfter = 0;
    for (auto _ : state)
    {
        auto db = std::make_unique<CMatDatabase>(lib.base.c_str());
        if (!db->Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
            state.SkipWithError("open failed");
        // Closing is not part of opening.
        state.PauseTiming();
        nResidentAfter = ResidentBytes();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = static_cast<double>(nResidentAfter) / (1024 * 1024);
    state.counters["rss_growth_MB"] = static_cast<double>(nResidentAfter - nResidentBefore) / (1024 * 1024);
}

// The same index bytes and the 50,000 record headers, read with plain calls.
void BM_PlainReadIndexAndHeaders(benchmark::State& state)
{
    const Library& lib = LibraryOf(static_cast<int>(state.range(0)));
    std::vector<char> buffer(static_cast<std::size_t>(lib.nIndexBytes));
    char header[256];
    for (auto _ : state)
    {
        const int fdIndex = ::open(lib.index.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fdIndex, buffer.data(), buffer.size()));
        ::close(fdIndex);
        const int fdData = ::open(lib.data.c_str(), O_RDONLY);
        for (std::int32_t nOffset : lib.recordOffsets)
            benchmark::DoNotOptimize(::pread(fdData, header, sizeof header, nOffset));
        ::close(fdData);
    }
}

void BM_Save(benchmark::State& state)
{
    const Library& lib = LibraryOf(static_cast<int>(state.range(0)));
    CMatDatabase db(lib.base.c_str());
    db.Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly);
    for (auto _ : state)
        if (!db.Save())
            state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * lib.nIndexBytes);
}

// Writing the same number of bytes in one call, flushed to disk as a save is.
void BM_PlainWriteIndexBytes(benchmark::State& state)
{
    const Library& lib = LibraryOf(static_cast<int>(state.range(0)));
    std::vector<char> bytes(static_cast<std::size_t>(lib.nIndexBytes), 1);
    const std::string path = lib.base + ".plain";
    for (auto _ : state)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * lib.nIndexBytes);
}

void BM_Compact(benchmark::State& state)
{
    const Library& lib = LibraryOf(static_cast<int>(state.range(0)));
    CMatDatabase db(lib.base.c_str());
    db.Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly);
    db.Compact();  // both sides start from a data file in the page cache
    for (auto _ : state)
        if (!db.Compact())
            state.SkipWithError("compact failed");
    state.SetBytesProcessed(state.iterations() * kSharedTypes * std::int64_t{kRecordSize});
}

void BM_CopyDataFile(benchmark::State& state)
{
    const Library& lib = LibraryOf(static_cast<int>(state.range(0)));
    const std::string copy = lib.base + ".copy";
    std::filesystem::copy_file(lib.data, copy, std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state)
        std::filesystem::copy_file(lib.data, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(copy);
    state.SetBytesProcessed(state.iterations() * kSharedTypes * std::int64_t{kRecordSize});
}
}  // namespace

BENCHMARK(BM_Open)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadIndexAndHeaders)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteIndexBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compact)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDataFile)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchLibrary::RemoveUnlessKept();
    return 0;
}
