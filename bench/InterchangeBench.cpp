// Speed and memory of vorlin-tool's export and import on the generated
// 100,000-material library, each next to the plain operations it is
// measured against: export against opening the library and writing the
// same number of bytes; import against opening the result and saving it.
//
//   vorlin_bench --benchmark_filter='Export|Import|Plain.*Export|OpenAndSave'

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"
#include "tool/ExportFormats.h"
#include "tool/ExportSource.h"
#include "tool/ImportCommand.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int kMaterials = 100000;

using StreamWriter = void (*)(CExportSource&, std::ostream&);

std::int64_t StatusKilobytes(const char* pszField)
{
    std::ifstream status("/proc/self/status");
    const std::string strField = pszField;
    for (std::string line; std::getline(status, line);)
        if (line.rfind(strField, 0) == 0)
            return std::stoll(line.substr(strField.size()));
    return -1;
}

// Lets the peak resident size start again from the current one.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string ExportPath(const char* pszFormat)
{
    return (BenchLibrary::Folder() / ("export." + std::string(pszFormat))).string();
}

std::int64_t WriteExport(StreamWriter write, const std::string& strFile,
                         benchmark::State* pState = nullptr)
{
    auto pSource = std::make_unique<CExportSource>(BenchLibrary::Of(kMaterials).base, 0);
    std::ofstream out(strFile, std::ios::binary | std::ios::trunc);
    write(*pSource, out);
    out.close();
    // Closing the library is not part of the export, as on the plain side.
    if (pState)
        pState->PauseTiming();
    pSource.reset();
    if (pState)
        pState->ResumeTiming();
    return static_cast<std::int64_t>(std::filesystem::file_size(strFile));
}

// The size of each export, written once so that the plain side knows how
// many bytes to write and the import has a file to read.
std::int64_t ExportSize(const char* pszFormat, StreamWriter write)
{
    static std::map<std::string, std::int64_t> sizes;
    auto found = sizes.find(pszFormat);
    if (found == sizes.end())
        found = sizes.emplace(pszFormat, WriteExport(write, ExportPath(pszFormat))).first;
    return found->second;
}

void ExportBenchmark(benchmark::State& state, const char* pszFormat, StreamWriter write)
{
    const std::int64_t nBytes = ExportSize(pszFormat, write);
    const std::string strFile = ExportPath(pszFormat) + ".again";
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteExport(write, strFile, &state));
    state.SetBytesProcessed(state.iterations() * nBytes);
    state.counters["MB"] = static_cast<double>(nBytes) / (1024 * 1024);
}

void BM_ExportJson(benchmark::State& state) { ExportBenchmark(state, "json", WriteJsonExport); }
void BM_ExportCsv(benchmark::State& state) { ExportBenchmark(state, "csv", WriteCsvExport); }

// Opening the library and writing as many bytes with one plain call.
void PlainBenchmark(benchmark::State& state, std::int64_t nBytes)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    const std::vector<char> bytes(static_cast<std::size_t>(nBytes), 'x');
    const std::string strFile = (BenchLibrary::Folder() / "plain.out").string();
    for (auto _ : state)
    {
        auto pDatabase = std::make_unique<CMatDatabase>(lib.base.c_str());
        if (!pDatabase->Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
            state.SkipWithError("open failed");
        const int fd = ::open(strFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
        state.PauseTiming();
        pDatabase.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nBytes);
}

void BM_PlainOpenAndWriteJsonBytes(benchmark::State& state)
{
    PlainBenchmark(state, ExportSize("json", WriteJsonExport));
}

void BM_PlainOpenAndWriteCsvBytes(benchmark::State& state)
{
    PlainBenchmark(state, ExportSize("csv", WriteCsvExport));
}

// Throws away the import's report.
class CNullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The first nRows rows of the CSV export, for the memory comparison.
std::string CsvOfRows(int nRows)
{
    const std::string strAll = ExportPath("csv");
    ExportSize("csv", WriteCsvExport);
    if (nRows >= kMaterials)
        return strAll;
    const std::string strPart =
        (BenchLibrary::Folder() / ("export-" + std::to_string(nRows) + ".csv")).string();
    std::ifstream in(strAll, std::ios::binary);
    std::ofstream out(strPart, std::ios::binary | std::ios::trunc);
    std::string line;
    for (int n = 0; n <= nRows && std::getline(in, line); ++n)
        out << line << '\n';
    return strPart;
}

std::string ImportedBase()
{
    return (BenchLibrary::Folder() / "imported").string();
}

void MakeEmptyLibrary(const std::string& strBase)
{
    std::filesystem::remove(strBase + ".idx");
    std::filesystem::remove(strBase + ".mat");
    CMatDatabase database("Untitled", "Material Category");
    database.CreateFiles(strBase.c_str());
}

// Import of the CSV export into a new library. Memory: the peak resident
// size during the import over the size before it, per row imported.
void BM_ImportCsv(benchmark::State& state)
{
    const int nRows = static_cast<int>(state.range(0));
    CImportArgs args;
    args.strLibrary = ImportedBase();
    args.strFile = CsvOfRows(nRows);
    CNullBuffer nothing;
    std::ostream report(&nothing);
    std::int64_t nGrowthKb = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeEmptyLibrary(args.strLibrary);
        ResetPeakResident();
        const std::int64_t nBeforeKb = StatusKilobytes("VmRSS:");
        state.ResumeTiming();
        RunImport(args, report);
        state.PauseTiming();
        nGrowthKb = StatusKilobytes("VmHWM:") - nBeforeKb;
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = static_cast<double>(nGrowthKb) / 1024;
    state.counters["bytes_per_row"] = static_cast<double>(nGrowthKb) * 1024 / nRows;
}

// Opening the imported library and saving it.
void BM_OpenAndSaveImported(benchmark::State& state)
{
    const std::string strBase = ImportedBase();
    {
        CImportArgs args;
        args.strLibrary = strBase;
        args.strFile = CsvOfRows(kMaterials);
        MakeEmptyLibrary(strBase);
        CNullBuffer nothing;
        std::ostream report(&nothing);
        RunImport(args, report);
    }
    for (auto _ : state)
    {
        auto pDatabase = std::make_unique<CMatDatabase>(strBase.c_str());
        if (!pDatabase->Open(strBase.c_str(), CMatDatabase::OpenMode::ReadOnly) ||
            !pDatabase->Save())
            state.SkipWithError("open or save failed");
        state.PauseTiming();
        pDatabase.reset();
        state.ResumeTiming();
    }
}
}  // namespace

BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOpenAndWriteJsonBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOpenAndWriteCsvBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndSaveImported)->Unit(benchmark::kMillisecond);
