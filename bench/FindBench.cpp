// Find by property over the 100,000-material library against the plain
// read it is held to: the value block of each of those materials' shared
// records read once, in file order, record by record. Both run in the same
// iterations, one after the other, so that both see the same state of the
// machine and of the system's file cache; the counters are medians and
// `ratio` is the find's median over the read's (target <= 1.5).
//
//   vorlin_bench --benchmark_filter=Find --benchmark_counters_tabular=true
//
// The find runs with 1 condition and with 8 (every property); its peak heap
// use beside the values it returns does not depend on how many there are.

#include "bench/BenchLibrary.h"
#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/MaterialFilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kMaterials = 100000;

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The records of the library's materials, each once, by offset.
std::vector<std::int32_t> RecordOffsets(const CMatDatabase& db)
{
    std::vector<std::int32_t> offsets;
    for (const CMatData* pRecord = db.GetDataList()->GetHead(); pRecord; pRecord = pRecord->m_pNext)
        offsets.push_back(pRecord->GetFirst()->m_nOffset);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// Reads each record's value block once, in file order; the sum keeps the
// reads from being left out.
double ReadValueBlocks(const char* pszDataFile, const std::vector<std::int32_t>& offsets)
{
    CBinaryFile file(pszDataFile, CBinaryFile::Mode::Read);
    std::vector<unsigned char> block(DATA_BLOCK_SIZE);
    double dSum = 0;
    for (const std::int32_t nOffset : offsets)
    {
        file.ReadAt(std::int64_t{nOffset} + DataFormat::OFFSET_BLOCK, block.data(), block.size());
        dSum += block[0];
    }
    return dSum;
}

const char* const kConditions[] = {
    "elastic_modulus>=200000 MPa",       "mass_density<5000 kg/m^3",   "poisson_ratio>=0",
    "thermal_expansion>=0",              "tensile_yield>=0",           "compressive_yield>=0",
    "tensile_ultimate>=0",               "compressive_ultimate>=0",
};

void BM_FindAgainstReadingTheValueBlocks(benchmark::State& state)
{
    const BenchLibrary::Library& lib = BenchLibrary::Of(kMaterials);
    CMatDatabase db(lib.base.c_str());
    if (!db.Open(lib.base.c_str(), CMatDatabase::OpenMode::ReadOnly))
    {
        state.SkipWithError("Open failed");
        return;
    }
    CMaterialFilter filter;
    for (int i = 0; i < state.range(0); ++i)
    {
        CPropertyCondition condition;
        std::string strError;
        CPropertyCondition::Parse(kConditions[i], 0, condition, strError);
        filter.AddCondition(condition);
    }
    const std::vector<std::int32_t> offsets = RecordOffsets(db);
    std::vector<double> finds;
    std::vector<double> reads;
    std::size_t nFound = 0;
    for (auto _ : state)
    {
        reads.push_back(SecondsOf([&] { benchmark::DoNotOptimize(ReadValueBlocks(db.GetDataFile(), offsets)); }));
        std::vector<CFoundMaterial> found;
        finds.push_back(SecondsOf([&] {
            if (!filter.Run(db, found))
                state.SkipWithError("find failed");
        }));
        nFound = found.size();
    }
    state.counters["find_ms"] = Median(finds) * 1e3;
    state.counters["blocks_ms"] = Median(reads) * 1e3;
    state.counters["ratio"] = Median(finds) / Median(reads);
    state.counters["found"] = static_cast<double>(nFound);
    state.counters["records"] = static_cast<double>(offsets.size());
}
}  // namespace

BENCHMARK(BM_FindAgainstReadingTheValueBlocks)->Arg(1)->Arg(2)->Arg(8)->Iterations(15)->Unit(benchmark::kMillisecond);
