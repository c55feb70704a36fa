// The workbook export of the 100,000-material library: its time, and how
// many of its values libxlsxwriter's 16 significant digits cannot hold.
//
//   vorlin_bench --benchmark_filter=Xlsx

#include "bench/BenchLibrary.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr int kMaterials = 100000;

// The export in unit system range(0); values_losing_last_bit counts the
// written values that need 17 significant digits, written_MB the file.
void BM_ExportXlsx(benchmark::State& state)
{
    const int nSystem = static_cast<int>(state.range(0));
    const std::filesystem::path file =
        BenchLibrary::Folder() / ("export-system" + std::to_string(nSystem) + ".xlsx");
    std::size_t nLosing = 0;
    for (auto _ : state)
    {
        auto pSource = std::make_unique<CExportSource>(BenchLibrary::Of(kMaterials).base, nSystem);
        nLosing = WriteXlsxExport(*pSource, file);
        state.PauseTiming();
        pSource.reset();
        state.ResumeTiming();
    }
    state.counters["values_losing_last_bit"] = static_cast<double>(nLosing);
    state.counters["written_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
}
}  // namespace

BENCHMARK(BM_ExportXlsx)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
