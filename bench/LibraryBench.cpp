// Speed and memory of opening, saving and compacting a large library,
// each next to the plain file operation it is measured against.
//
//   vorlin_bench --benchmark_counters_tabular=true
//
// The libraries are generated in a temporary folder on first use, or in the
// folder named by VORLIN_BENCH_DIR, which is then kept for later runs.

#include "database/ByteCodec.h"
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
constexpr int kCategories = 1000;
constexpr int kSharedTypes = 50000;
constexpr int kRecordSize = 10000;

std::filesystem::path BenchFolder()
{
    static const std::filesystem::path folder = [] {
        const char* pszKept = std::getenv("VORLIN_BENCH_DIR");
        auto path = pszKept ? std::filesystem::path(pszKept)
                            : std::filesystem::temp_directory_path() /
                                  ("vorlin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

struct Library
{
    std::string base;
    std::string index;
    std::string data;
    std::vector<std::int32_t> recordOffsets;
    std::int64_t nIndexBytes = 0;
};

// Writes the two files directly in their byte format: a root with 999
// children, nMaterials entries spread over them, every type used
// nMaterials / 50000 times, one 10000-byte record per type.
Library Generate(int nMaterials)
{
    Library lib;
    lib.base = (BenchFolder() / ("lib" + std::to_string(nMaterials))).string();
    lib.index = lib.base + ".idx";
    lib.data = lib.base + ".mat";
    for (int i = 0; i < kSharedTypes; ++i)
        lib.recordOffsets.push_back(i * kRecordSize);
    if (std::filesystem::exists(lib.index))
    {
        lib.nIndexBytes = static_cast<std::int64_t>(std::filesystem::file_size(lib.index));
        return lib;
    }

    {
        std::ofstream data(lib.data, std::ios::binary);
        std::vector<unsigned char> record(kRecordSize, 0);
        for (int i = 0; i < kSharedTypes; ++i)
        {
            ByteCodec::PutText(record.data(), 20, ("type-" + std::to_string(i)).c_str());
            ByteCodec::PutInt32(record.data() + 20 + 4 * 5, 126);
            ByteCodec::PutDouble(record.data() + 256, 2.0e11 + i);
            data.write(reinterpret_cast<const char*>(record.data()), kRecordSize);
        }
    }

    std::vector<unsigned char> index(32000, 0);
    ByteCodec::PutInt32(index.data() + 104, 1);
    ByteCodec::PutInt32(index.data() + 112, 300);
    auto category = [&index](const std::string& name, int nNext, int nChild, int nMaterials) {
        unsigned char record[32];
        ByteCodec::PutText(record, 20, name.c_str());
        ByteCodec::PutInt32(record + 20, nNext);
        ByteCodec::PutInt32(record + 24, nChild);
        ByteCodec::PutInt32(record + 28, nMaterials);
        index.insert(index.end(), record, record + 32);
    };
    int nNextMaterial = 0;
    auto materials = [&](int nCount) {
        for (int i = 0; i < nCount; ++i, ++nNextMaterial)
        {
            unsigned char record[116] = {};
            const int nType = nNextMaterial % kSharedTypes;
            ByteCodec::PutText(record, 20, ("type-" + std::to_string(nType)).c_str());
            ByteCodec::PutText(record + 20, 84, "generated material for the benchmark");
            ByteCodec::PutInt32(record + 104, 9744);
            ByteCodec::PutInt32(record + 108, nType * kRecordSize);
            record[112] = i + 1 < nCount ? 1 : 0;
            index.insert(index.end(), record, record + 116);
        }
    };
    const int nPerCategory = nMaterials / kCategories;
    category("Material Category", 0, 1, 1);
    materials(nMaterials - nPerCategory * (kCategories - 1));
    for (int c = 1; c < kCategories; ++c)
    {
        category("category-" + std::to_string(c), c + 1 < kCategories ? 1 : 0, 0, 1);
        materials(nPerCategory);
    }
    std::ofstream(lib.index, std::ios::binary)
        .write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
    lib.nIndexBytes = static_cast<std::int64_t>(index.size());
    return lib;
}

const Library& LibraryOf(int nMaterials)
{
    static std::map<int, Library> libraries;
    auto it = libraries.find(nMaterials);
    if (it == libraries.end())
        it = libraries.emplace(nMaterials, Generate(nMaterials)).first;
    return it->second;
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
    if (std::getenv("VORLIN_BENCH_DIR") == nullptr)
        std::filesystem::remove_all(BenchFolder());
    return 0;
}
