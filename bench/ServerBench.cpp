// Publishing to and pulling from PostgreSQL on the generated libraries,
// each next to what it is held to:
//   publish of 100,000 materials   <= 3 x export --format csv of the same library
//   pull of 100,000 materials       <= 3 x Open + Save As of the same library
//   pull of 1,000,000 materials     <= 12 x pull of 100,000
// Needs a server: run under scripts/with-postgres.sh, for example
//   scripts/with-postgres.sh build-bench/vorlin_bench --benchmark_filter='Publish|Pull|OpenAndSaveAs|ExportCsvFile'
// Without one the server benchmarks report an error and the rest run.

#include "bench/BenchLibrary.h"
#include "bench/BenchServer.h"
#include "database/MatDatabase.h"
#include "server/LibraryPublisher.h"
#include "server/LibraryPuller.h"
#include "server/ServerConnection.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace
{
std::string LibraryName(int nMaterials)
{
    return "bench-" + std::to_string(nMaterials);
}

std::unique_ptr<CMatDatabase> OpenForReading(const std::string& strBase)
{
    auto pDatabase = std::make_unique<CMatDatabase>(strBase.c_str());
    if (!pDatabase->Open(strBase.c_str(), CMatDatabase::OpenMode::ReadOnly))
        return nullptr;
    return pDatabase;
}

// What `vorlin-tool publish` does: open the library, connect, publish.
void PublishOnce(int nMaterials)
{
    const auto pDatabase = OpenForReading(BenchLibrary::Of(nMaterials).base);
    CServerConnection connection{CServerAddress(BenchServer::Uri())};
    CLibraryPublisher(connection, *pDatabase).Publish(LibraryName(nMaterials));
}

// Each library is published once before it is pulled.
void EnsurePublished(int nMaterials)
{
    static std::set<int> s_published;
    if (s_published.insert(nMaterials).second)
        PublishOnce(nMaterials);
}

void RemoveLibrary(const std::string& strBase)
{
    std::filesystem::remove(strBase + ".idx");
    std::filesystem::remove(strBase + ".mat");
}

void BM_Publish(benchmark::State& state)
{
    if (!BenchServer::Needed(state))
        return;
    const int nMaterials = static_cast<int>(state.range(0));
    BenchLibrary::Of(nMaterials);
    for (auto _ : state)
        PublishOnce(nMaterials);
}

void BM_ExportCsvFile(benchmark::State& state)
{
    const int nMaterials = static_cast<int>(state.range(0));
    const std::string strLibrary = BenchLibrary::Of(nMaterials).base;
    const std::string strOut = (BenchLibrary::Folder() / "server-bench.csv").string();
    for (auto _ : state)
    {
        CExportSource source(strLibrary, 0);
        std::ofstream out(strOut, std::ios::binary | std::ios::trunc);
        WriteCsvExport(source, out);
    }
    std::filesystem::remove(strOut);
}

void BM_Pull(benchmark::State& state)
{
    if (!BenchServer::Needed(state))
        return;
    const int nMaterials = static_cast<int>(state.range(0));
    BenchLibrary::Of(nMaterials);
    EnsurePublished(nMaterials);
    const std::string strOut = (BenchLibrary::Folder() / "pulled").string();
    for (auto _ : state)
    {
        state.PauseTiming();
        RemoveLibrary(strOut);
        state.ResumeTiming();
        CServerConnection connection{CServerAddress(BenchServer::Uri())};
        CLibraryPuller(connection).Pull(LibraryName(nMaterials), 0, strOut);
    }
    RemoveLibrary(strOut);
}

void BM_OpenAndSaveAs(benchmark::State& state)
{
    const int nMaterials = static_cast<int>(state.range(0));
    const std::string strLibrary = BenchLibrary::Of(nMaterials).base;
    const std::string strOut = (BenchLibrary::Folder() / "saved-as").string();
    for (auto _ : state)
    {
        state.PauseTiming();
        RemoveLibrary(strOut);
        state.ResumeTiming();
        const auto pDatabase = OpenForReading(strLibrary);
        if (!pDatabase || !pDatabase->SaveAs(strOut.c_str()))
            state.SkipWithError("Save As failed");
    }
    RemoveLibrary(strOut);
}
}  // namespace

BENCHMARK(BM_Publish)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsvFile)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pull)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveAs)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
