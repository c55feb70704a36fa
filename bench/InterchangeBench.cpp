// Speed and memory of vorlin-tool's export and import on the generated
// 100,000-material library, each next to the plain operations it is
// measured against: export against opening the library and writing the
// same number of bytes; import against opening the result, saving it and
// writing its records' bytes with one fsync.
//
//   vorlin_bench --benchmark_filter='Export|Import|OpenAndWrite|OpenAndSave'
//
// BM_ImportCsvInSystem imports the export of each of three unit systems,
// whose columns take the three ways of exact conversion.

#include "bench/BenchLibrary.h"
#include "database/MatDatabase.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "tool/ImportCommand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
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
    if (!database.CreateFiles(strBase.c_str()))
        throw std::runtime_error("cannot create the library " + strBase);
}

// Imports a file into a new, empty library on each turn.
void TimeImportsOf(benchmark::State& state, const std::string& strFile)
{
    CImportArgs args;
    args.strLibrary = ImportedBase();
    args.strFile = strFile;
    CNullBuffer nothing;
    std::ostream report(&nothing);
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeEmptyLibrary(args.strLibrary);
        state.ResumeTiming();
        RunImport(args, report);
    }
}

// Import of the CSV export into a new library.
void BM_ImportCsv(benchmark::State& state)
{
    TimeImportsOf(state, CsvOfRows(static_cast<int>(state.range(0))));
}

// The CSV export of the whole library in a unit system, each value in the
// unit of its column: 0 SI (factor 1), 2 millimetres (MPa, kg/mm^3:
// powers of ten), 4 inches (psi, lb/in^3, 1/F: neither).
std::string CsvInSystem(int nSystem)
{
    if (nSystem == 0)
        return CsvOfRows(kMaterials);
    const std::string strFile =
        (BenchLibrary::Folder() / ("export-system" + std::to_string(nSystem) + ".csv")).string();
    if (!std::filesystem::exists(strFile))
    {
        CExportSource source(BenchLibrary::Of(kMaterials).base, nSystem);
        std::ofstream out(strFile, std::ios::binary | std::ios::trunc);
        WriteCsvExport(source, out);
    }
    return strFile;
}

// Import of the 100,000-row CSV export of a unit system into a new library:
// what reading each value as the nearest double to its exact value costs.
void BM_ImportCsvInSystem(benchmark::State& state)
{
    TimeImportsOf(state, CsvInSystem(static_cast<int>(state.range(0))));
}

// Memory of an import: the growth of the peak resident size over the size
// before it, measured in a child process so that no memory this process
// has kept from earlier benchmarks is reused unseen.
void BM_ImportCsvMemory(benchmark::State& state)
{
    const int nRows = static_cast<int>(state.range(0));
    CImportArgs args;
    args.strLibrary = ImportedBase();
    args.strFile = CsvOfRows(nRows);
    std::int64_t nGrowthKb = 0;
    for (auto _ : state)
    {
        MakeEmptyLibrary(args.strLibrary);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            state.SkipWithError("no pipe");
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::malloc_trim(0);
            ResetPeakResident();
            const std::int64_t nBeforeKb = StatusKilobytes("VmRSS:");
            CNullBuffer nothing;
            std::ostream report(&nothing);
            RunImport(args, report);
            const std::int64_t nGrowth = StatusKilobytes("VmHWM:") - nBeforeKb;
            benchmark::DoNotOptimize(::write(pipeEnds[1], &nGrowth, sizeof nGrowth));
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        benchmark::DoNotOptimize(::read(pipeEnds[0], &nGrowthKb, sizeof nGrowthKb));
        ::close(pipeEnds[0]);
        ::waitpid(child, nullptr, 0);
    }
    state.counters["peak_growth_MB"] = static_cast<double>(nGrowthKb) / 1024;
    state.counters["bytes_per_row"] = static_cast<double>(nGrowthKb) * 1024 / nRows;
}

void ImportOnce(const std::string& strBase)
{
    CImportArgs args;
    args.strLibrary = strBase;
    args.strFile = CsvOfRows(kMaterials);
    MakeEmptyLibrary(strBase);
    CNullBuffer nothing;
    std::ostream report(&nothing);
    RunImport(args, report);
}

// Opening the imported library and saving it.
void BM_OpenAndSaveImported(benchmark::State& state)
{
    const std::string strBase = ImportedBase();
    ImportOnce(strBase);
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

// The reference an import is held to: opening the imported library and
// saving it, plus writing as many bytes as its data file holds with plain
// calls and one fsync (as dd conv=fsync does); an import has to write and
// flush every record, which a save does not. Returns the seconds taken.
double ReferenceSeconds(const std::string& strBase, std::int64_t nDataBytes)
{
    static const std::vector<char> chunk(1 << 20, 'x');
    const std::string strFile = (BenchLibrary::Folder() / "plain-records.out").string();
    const auto start = std::chrono::steady_clock::now();
    auto pDatabase = std::make_unique<CMatDatabase>(strBase.c_str());
    if (!pDatabase->Open(strBase.c_str(), CMatDatabase::OpenMode::ReadOnly) || !pDatabase->Save())
        return -1.0;
    const int fd = ::open(strFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::int64_t nDone = 0; nDone < nDataBytes; nDone += static_cast<std::int64_t>(chunk.size()))
        benchmark::DoNotOptimize(::write(fd, chunk.data(), chunk.size()));
    benchmark::DoNotOptimize(::fsync(fd));
    ::close(fd);
    const auto end = std::chrono::steady_clock::now();
    pDatabase.reset();
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The import of the 100,000-row CSV into a new library and its reference,
// in turn, pair by pair: ratio is the median of import / reference, the
// target at most 1.5.
void BM_ImportCsvAgainstReference(benchmark::State& state)
{
    CImportArgs args;
    args.strLibrary = ImportedBase();
    args.strFile = CsvOfRows(kMaterials);
    CNullBuffer nothing;
    std::ostream report(&nothing);
    std::vector<double> imports;
    std::vector<double> references;
    std::vector<double> ratios;
    for (auto _ : state)
    {
        MakeEmptyLibrary(args.strLibrary);
        const auto start = std::chrono::steady_clock::now();
        RunImport(args, report);
        const double dImport =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto nDataBytes =
            static_cast<std::int64_t>(std::filesystem::file_size(args.strLibrary + ".mat"));
        const double dReference = ReferenceSeconds(args.strLibrary, nDataBytes);
        if (dReference <= 0.0)
            state.SkipWithError("open or save failed");
        imports.push_back(dImport);
        references.push_back(dReference);
        ratios.push_back(dImport / dReference);
        state.SetIterationTime(dImport + dReference);
        state.counters["data_MB"] = static_cast<double>(nDataBytes) / (1024 * 1024);
    }
    state.counters["import_ms"] = Median(imports) * 1000;
    state.counters["reference_ms"] = Median(references) * 1000;
    state.counters["ratio"] = Median(ratios);
}
}  // namespace

BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOpenAndWriteJsonBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOpenAndWriteCsvBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportCsvInSystem)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndSaveImported)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvAgainstReference)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ImportCsvMemory)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1);
