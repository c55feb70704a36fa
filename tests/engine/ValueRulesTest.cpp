/*
 * CheckValueRules is fed whole sets of material values, and the findings it returns are compared
 * one by one with a table. Most rows change a single property of a sound steel, so that a finding
 * can come only from that change. ExpectFindings checks the count, the order and each field of the
 * findings, which makes the order of the rules part of what is tested. Rows that sit exactly on a
 * limit expect no finding, and those past it expect one.
 */
#include "database/ValueRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A rule written as a plain comparison is false for this value, so only an explicit test for
// finiteness can catch it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Sound steel in SI, in the order of MATERIAL_PROPERTIES: modulus,
// expansion, Poisson's ratio, tensile and compressive yield, tensile and
// compressive ultimate, density.
constexpr CPropertyValues STEEL = {2.1e11, 1.2e-5, 0.3, 3.55e8, 3.55e8, 5.1e8, 5.1e8, 7850.0};

// Works on a copy, so rows built from STEEL do not affect each other.
CPropertyValues SteelWith(std::size_t nProperty, double dValue)
{
    CPropertyValues values = STEEL;
    values[nProperty] = dValue;
    return values;
}

struct Expected
{
    EValueRule rule;
    std::size_t nProperty;
    double dValue;
    // PROPERTY_COUNT is one past the last index and means that no second property is involved.
    // Only the yield rule names one: the ultimate strength that the yield was compared with.
    std::size_t nOther = PROPERTY_COUNT;
    // Stays 0 for rules that report no limit. For a yield finding it is the ultimate strength
    // itself, for instance 5.1e8 against a yield of 6e8.
    double dLimit = 0.0;
};

void ExpectFindings(const CPropertyValues& values, const std::vector<Expected>& expected, const char* pszCase)
{
    const std::vector<CValueFinding> findings = CheckValueRules(values);
    // Stops here on a different count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(findings.size(), expected.size()) << pszCase;
    for (std::size_t i = 0; i < findings.size(); ++i)
    {
        EXPECT_EQ(findings[i].rule, expected[i].rule) << pszCase << " #" << i;
        EXPECT_EQ(findings[i].nProperty, expected[i].nProperty) << pszCase << " #" << i;
        // A NaN is not equal even to itself, so EXPECT_EQ would fail on a correct finding.
        if (std::isnan(expected[i].dValue))
            EXPECT_TRUE(std::isnan(findings[i].dValue)) << pszCase << " #" << i;
        else
            EXPECT_EQ(findings[i].dValue, expected[i].dValue) << pszCase << " #" << i;
        EXPECT_EQ(findings[i].nOther, expected[i].nOther) << pszCase << " #" << i;
        EXPECT_EQ(findings[i].dLimit, expected[i].dLimit) << pszCase << " #" << i;
    }
}

TEST(ValueRulesTest, EachRuleAtAndBeyondItsBoundary)
{
    struct Case
    {
        const char* pszName;
        CPropertyValues values;
        std::vector<Expected> expected;
    };
    // Zero means not set: an all-zero set gives no finding, a modulus of 0 is not too small, and a
    // yield of 3.55e8 is not held against an ultimate of 0. A negative modulus breaks only the
    // negative rule, although -1e9 is also below 1e5. Expansion is judged by size, so -2e-3 is
    // reported against the limit 1e-3. In the last row the density finding precedes that for
    // Poisson's ratio, because findings are ordered by rule first and by property within a rule.
    const Case cases[] = {
        {"sound steel", STEEL, {}},
        {"nothing set", {}, {}},
        {"negative density", SteelWith(PROP_MASS_DENSITY, -5.0),
         {{EValueRule::Negative, PROP_MASS_DENSITY, -5.0}}},
        {"negative modulus", SteelWith(PROP_ELASTIC_MODULUS, -1e9),
         {{EValueRule::Negative, PROP_ELASTIC_MODULUS, -1e9}}},
        {"negative strength, its yield unset",
         {2.1e11, 1.2e-5, 0.3, 3.55e8, 0.0, 5.1e8, -2e6, 7850.0},
         {{EValueRule::Negative, PROP_COMPRESSIVE_ULTIMATE, -2e6}}},
        // A negative expansion coefficient is physical (some materials shrink when warmed).
        {"negative expansion", SteelWith(PROP_THERMAL_EXPANSION, -1e-6), {}},
        {"Poisson's ratio at 0.5", SteelWith(PROP_POISSON_RATIO, 0.5), {}},
        {"Poisson's ratio at -1", SteelWith(PROP_POISSON_RATIO, -1.0), {}},
        {"Poisson's ratio above 0.5", SteelWith(PROP_POISSON_RATIO, 0.6),
         {{EValueRule::PoissonOutOfRange, PROP_POISSON_RATIO, 0.6}}},
        {"Poisson's ratio below -1", SteelWith(PROP_POISSON_RATIO, -1.5),
         {{EValueRule::PoissonOutOfRange, PROP_POISSON_RATIO, -1.5}}},
        {"yield equal to ultimate", SteelWith(PROP_TENSILE_YIELD, 5.1e8), {}},
        {"tensile yield above ultimate", SteelWith(PROP_TENSILE_YIELD, 6e8),
         {{EValueRule::YieldAboveUltimate, PROP_TENSILE_YIELD, 6e8, PROP_TENSILE_ULTIMATE, 5.1e8}}},
        {"compressive yield above ultimate", SteelWith(PROP_COMPRESSIVE_YIELD, 6e8),
         {{EValueRule::YieldAboveUltimate, PROP_COMPRESSIVE_YIELD, 6e8, PROP_COMPRESSIVE_ULTIMATE, 5.1e8}}},
        {"yield above an unset ultimate", SteelWith(PROP_TENSILE_ULTIMATE, 0.0), {}},
        {"modulus at 1e5 Pa", SteelWith(PROP_ELASTIC_MODULUS, 1e5), {}},
        {"modulus in GPa", SteelWith(PROP_ELASTIC_MODULUS, 210.0),
         {{EValueRule::ModulusTooSmall, PROP_ELASTIC_MODULUS, 210.0, PROPERTY_COUNT, 1e5}}},
        {"density at 1e5 kg/m3", SteelWith(PROP_MASS_DENSITY, 1e5), {}},
        {"density in g/m3", SteelWith(PROP_MASS_DENSITY, 7.85e6),
         {{EValueRule::DensityTooLarge, PROP_MASS_DENSITY, 7.85e6, PROPERTY_COUNT, 1e5}}},
        {"expansion at -1e-3", SteelWith(PROP_THERMAL_EXPANSION, -1e-3), {}},
        {"expansion in ppm", SteelWith(PROP_THERMAL_EXPANSION, 12.0),
         {{EValueRule::ExpansionTooLarge, PROP_THERMAL_EXPANSION, 12.0, PROPERTY_COUNT, 1e-3}}},
        {"expansion below -1e-3", SteelWith(PROP_THERMAL_EXPANSION, -2e-3),
         {{EValueRule::ExpansionTooLarge, PROP_THERMAL_EXPANSION, -2e-3, PROPERTY_COUNT, 1e-3}}},
        {"not a number breaks only the finite rule", SteelWith(PROP_POISSON_RATIO, NaN),
         {{EValueRule::NotFinite, PROP_POISSON_RATIO, NaN}}},
        {"minus infinity is also below 0", SteelWith(PROP_MASS_DENSITY, -INF),
         {{EValueRule::NotFinite, PROP_MASS_DENSITY, -INF}, {EValueRule::Negative, PROP_MASS_DENSITY, -INF}}},
        {"several at once, in rule order",
         {-1e9, 12.0, 0.7, 6e8, 0.0, 5e8, 0.0, -5.0},
         {{EValueRule::Negative, PROP_ELASTIC_MODULUS, -1e9},
          {EValueRule::Negative, PROP_MASS_DENSITY, -5.0},
          {EValueRule::PoissonOutOfRange, PROP_POISSON_RATIO, 0.7},
          {EValueRule::YieldAboveUltimate, PROP_TENSILE_YIELD, 6e8, PROP_TENSILE_ULTIMATE, 5e8},
          {EValueRule::ExpansionTooLarge, PROP_THERMAL_EXPANSION, 12.0, PROPERTY_COUNT, 1e-3}}},
    };
    // The name goes into each failure message, as the loop itself does not show which row failed.
    for (const Case& test : cases)
        ExpectFindings(test.values, test.expected, test.pszName);
}

} // namespace
