// The cost of reading a decimal into SI units with one rounding, next to
// the double arithmetic it replaced (from_chars, then a multiplication by
// the rounded factor), in one run: the 100,000 moduli of the generated
// library as the CSV export writes them in Pa, MPa and psi.
//
//   vorlin_bench --benchmark_filter=Decimal

#include "bench/BenchLibrary.h"
#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/NumberText.h"
#include "units/UnitExpression.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

namespace
{
constexpr int kValues = 100000;
const char* const kUnits[] = {"Pa", "MPa", "psi"};

// The texts of the moduli in the unit, as the export writes them.
const std::vector<std::string>& Texts(int nUnit)
{
    static std::vector<std::string> texts[3];
    if (texts[nUnit].empty())
    {
        CUnitExpression unit;
        unit.Parse(kUnits[nUnit]);
        for (int n = 0; n < kValues; ++n)
            texts[nUnit].push_back(ShortestText(BenchLibrary::ModulusOf(n) / unit.m_dFactor));
    }
    return texts[nUnit];
}

void BM_DecimalByRoundedFactor(benchmark::State& state)
{
    const int nUnit = static_cast<int>(state.range(0));
    CUnitExpression unit;
    unit.Parse(kUnits[nUnit]);
    const std::vector<std::string>& texts = Texts(nUnit);
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            double dValue = 0.0;
            std::from_chars(text.data(), text.data() + text.size(), dValue);
            benchmark::DoNotOptimize(dValue * unit.m_dFactor);
        }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetLabel(kUnits[nUnit]);
}

void BM_DecimalExactly(benchmark::State& state)
{
    const int nUnit = static_cast<int>(state.range(0));
    CUnitExpression unit;
    unit.Parse(kUnits[nUnit]);
    const CExactScale scale(unit.m_exactFactor);
    const std::vector<std::string>& texts = Texts(nUnit);
    CDecimalNumber number;
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            number.Read(text);
            benchmark::DoNotOptimize(scale.Apply(number));
        }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetLabel(kUnits[nUnit]);
}
}  // namespace

BENCHMARK(BM_DecimalByRoundedFactor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecimalExactly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
