// Speed and memory of opening, saving and compacting a large library,
// each next to the plain file operation it is measured against, on a
// library whose records lie in traversal order and on one whose records lie
// in shuffled order in the data file.
//
//   vorlin_bench --benchmark_counters_tabular=true
//
// Compaction flushes its files to disk; the copy it is held to is flushed
// too. Resident memory is measured in a fresh process (the benchmark runs
// itself again with --rss-probe), since a process that has opened and
// closed libraries before keeps its heap.

#include "bench/BenchLibrary.h"
#include "database/BinaryFile.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
using BenchLibrary::RecordOrder;

const char* g_pszSelf = nullptr;

const Library& LibraryOf(const benchmark::State& state)
{
    return BenchLibrary::Of(static_cast<int>(state.range(0)),
                            state.range(1) != 0 ? RecordOrder::Shuffled : RecordOrder::Traversal);
}

std::int64_t StatusBytes(const char* pszField)
{
    std::ifstream status("/proc/self/status");
    const std::size_t nField = std::strlen(pszField);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, nField, pszField) == 0)
            return std::stoll(line.substr(nField)) * 1024;
    return -1;
}

// Every 997th entry must show the value its type was generated with.
bool ValuesAreIntact(CMatDatabase& db)
{
    CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
    std::size_t nEntry = 0;
    bool bIntact = true;
    WalkCategories(db.GetRoot(), [&](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry && bIntact; pEntry = pEntry->GetNext())
        {
            if (nEntry++ % 997 != 0)
                continue;
            const int nType = std::atoi(pEntry->GetType() + 5);
            bIntact = pEntry->LoadData(file) &&
                      pEntry->GetValue(ROW_ELASTIC_MODULUS) == BenchLibrary::ModulusOf(nType);
            pEntry->FreeData();
        }
        return bIntact;
    });
    return bIntact && nEntry > 0;
}

void BM_Open(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
    for (auto _ : state)
    {
        auto db = std::make_unique<CMatDatabase>(lib.base.c_str());
        if (!db->Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
            state.SkipWithError("open failed");
        // Closing is not part of opening.
        state.PauseTiming();
        if (state.iterations() == 0 && !ValuesAreIntact(*db))
            state.SkipWithError("values differ after open");
        db.reset();
        state.ResumeTiming();
    }
}

// The same index bytes and the 50,000 record headers, read with plain calls.
void BM_PlainReadIndexAndHeaders(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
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

// Resident memory of a fresh process before and after opening the library.
void BM_OpenResidentMemory(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
    double dBefore = 0;
    double dAfter = 0;
    for (auto _ : state)
    {
        const std::string command = std::string(g_pszSelf) + " --rss-probe=" + lib.base;
        FILE* pProbe = ::popen(command.c_str(), "r");
        if (pProbe == nullptr || std::fscanf(pProbe, "%lf %lf", &dBefore, &dAfter) != 2)
            state.SkipWithError("probe failed");
        if (pProbe != nullptr)
            ::pclose(pProbe);
    }
    state.counters["rss_before_MB"] = dBefore / (1024 * 1024);
    state.counters["rss_after_open_MB"] = dAfter / (1024 * 1024);
    state.counters["rss_growth_MB"] = (dAfter - dBefore) / (1024 * 1024);
}

void BM_Save(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
    CMatDatabase db(lib.base.c_str());
    if (!db.Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
        state.SkipWithError("open failed");
    for (auto _ : state)
        if (!db.Save())
            state.SkipWithError("save failed");
    if (!ValuesAreIntact(db))
        state.SkipWithError("values differ after save");
    state.SetBytesProcessed(state.iterations() * lib.nIndexBytes);
}

// Writing the same number of bytes in one call, flushed to disk as a save is.
void BM_PlainWriteIndexBytes(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
    std::vector<char> bytes(static_cast<std::size_t>(lib.nIndexBytes), 1);
    const std::string path = lib.base + ".plain";
    for (auto _ : state)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * lib.nIndexBytes);
}

// Each pass compacts a fresh copy of the library, so that the shuffled one
// stays shuffled; the copy is not timed.
void BM_Compact(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
    const std::string work = lib.base + "-work";
    bool bIntact = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::copy_file(lib.index, work + ".idx", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(lib.data, work + ".mat", std::filesystem::copy_options::overwrite_existing);
        auto db = std::make_unique<CMatDatabase>(work.c_str());
        if (!db->Open(work.c_str(), CMatDatabase::OpenMode::ReadOnly))
            state.SkipWithError("open failed");
        state.ResumeTiming();
        if (!db->Compact())
            state.SkipWithError("compact failed");
        state.PauseTiming();
        bIntact = bIntact && ValuesAreIntact(*db);
        db.reset();
        state.ResumeTiming();
    }
    if (!bIntact)
        state.SkipWithError("values differ after compaction");
    std::filesystem::remove(work + ".idx");
    std::filesystem::remove(work + ".mat");
    state.SetBytesProcessed(state.iterations() * kSharedTypes * std::int64_t{kRecordSize});
}

// Copying the data file and flushing the copy, as a compaction flushes.
void BM_CopyDataFileFlushed(benchmark::State& state)
{
    const Library& lib = LibraryOf(state);
    const std::string copy = lib.base + ".copy";
    for (auto _ : state)
    {
        std::filesystem::copy_file(lib.data, copy, std::filesystem::copy_options::overwrite_existing);
        const int fd = ::open(copy.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::remove(copy);
    state.SetBytesProcessed(state.iterations() * kSharedTypes * std::int64_t{kRecordSize});
}

// Run as a fresh process: prints the resident bytes before and after one open.
int ProbeResidentMemory(const char* pszBase)
{
    const std::int64_t nBefore = StatusBytes("VmRSS:");
    CMatDatabase db(pszBase);
    if (!db.Open(pszBase, CMatDatabase::OpenMode::ReadOnly))
        return 1;
    std::printf("%lld %lld\n", static_cast<long long>(nBefore),
                static_cast<long long>(StatusBytes("VmRSS:")));
    return 0;
}
}  // namespace

// Arguments: materials, record order (0 traversal, 1 shuffled).
BENCHMARK(BM_Open)->Args({100000, 0})->Args({100000, 1})->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadIndexAndHeaders)->Args({100000, 0})->Args({100000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResidentMemory)->Args({100000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Args({100000, 0})->Args({100000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteIndexBytes)->Args({100000, 0})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compact)->Args({100000, 0})->Args({100000, 1})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDataFileFlushed)->Args({100000, 0})->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    constexpr char kProbe[] = "--rss-probe=";
    if (argc == 2 && std::strncmp(argv[1], kProbe, sizeof kProbe - 1) == 0)
        return ProbeResidentMemory(argv[1] + sizeof kProbe - 1);
    g_pszSelf = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchLibrary::RemoveUnlessKept();
    return 0;
}
