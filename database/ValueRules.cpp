/*
 * Runs one material's values through the rules in turn and collects a finding for each one broken,
 * so a single value can appear several times. The values are only read, and an empty result means
 * that no rule was broken.
 */
#include "database/ValueRules.h"

#include <cmath>

namespace
{

// Poisson's ratio and thermal expansion are absent, as both can properly be negative.
constexpr std::size_t NOT_NEGATIVE[] = {PROP_ELASTIC_MODULUS,  PROP_MASS_DENSITY,
                                        PROP_TENSILE_YIELD,    PROP_COMPRESSIVE_YIELD,
                                        PROP_TENSILE_ULTIMATE, PROP_COMPRESSIVE_ULTIMATE};

void CheckYield(const CPropertyValues& values, std::size_t nYield, std::size_t nUltimate,
                std::vector<CValueFinding>& findings)
{
    // An unset strength (0) has nothing to compare with.
    if (values[nYield] != 0.0 && values[nUltimate] != 0.0 && values[nYield] > values[nUltimate])
        findings.push_back({EValueRule::YieldAboveUltimate, nYield, values[nYield], nUltimate, values[nUltimate]});
}

} // namespace

std::vector<CValueFinding> CheckValueRules(const CPropertyValues& values)
{
    std::vector<CValueFinding> findings;
    // NaN is caught only here, since it compares false in the rules below. An infinity can break a
    // later rule as well: an infinite density is also too large.
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (!std::isfinite(values[i]))
            findings.push_back({EValueRule::NotFinite, i, values[i]});
    for (const std::size_t nProperty : NOT_NEGATIVE)
        if (values[nProperty] < 0.0)
            findings.push_back({EValueRule::Negative, nProperty, values[nProperty]});
    const double dPoisson = values[PROP_POISSON_RATIO];
    // Both limits themselves pass: 0.5 is accepted, 0.51 is reported.
    if (dPoisson < MIN_POISSON_RATIO || dPoisson > MAX_POISSON_RATIO)
        findings.push_back({EValueRule::PoissonOutOfRange, PROP_POISSON_RATIO, dPoisson});
    CheckYield(values, PROP_TENSILE_YIELD, PROP_TENSILE_ULTIMATE, findings);
    CheckYield(values, PROP_COMPRESSIVE_YIELD, PROP_COMPRESSIVE_ULTIMATE, findings);

    const double dModulus = values[PROP_ELASTIC_MODULUS];
    // Zero means unset and a negative modulus is already reported above. A steel modulus typed as
    // 210 falls below 1e5 and is reported; 2.1e11 passes.
    if (dModulus > 0.0 && dModulus < MIN_PLAUSIBLE_MODULUS)
        findings.push_back(
            {EValueRule::ModulusTooSmall, PROP_ELASTIC_MODULUS, dModulus, PROPERTY_COUNT, MIN_PLAUSIBLE_MODULUS});
    const double dDensity = values[PROP_MASS_DENSITY];
    if (dDensity > MAX_PLAUSIBLE_DENSITY)
        findings.push_back(
            {EValueRule::DensityTooLarge, PROP_MASS_DENSITY, dDensity, PROPERTY_COUNT, MAX_PLAUSIBLE_DENSITY});
    const double dExpansion = values[PROP_THERMAL_EXPANSION];
    // Taken without its sign, as a material may shrink when heated: -0.002 is reported just like
    // 0.002.
    if (std::fabs(dExpansion) > MAX_PLAUSIBLE_EXPANSION)
        findings.push_back({EValueRule::ExpansionTooLarge, PROP_THERMAL_EXPANSION, dExpansion, PROPERTY_COUNT,
                            MAX_PLAUSIBLE_EXPANSION});
    return findings;
}
