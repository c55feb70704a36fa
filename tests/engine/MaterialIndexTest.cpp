// Material indices: reading them, their values and units against
// hand-worked values, and ranking by them.

#include "MaterialIndexCases.h"

#include "selection/IndexRanking.h"
#include "selection/MaterialIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using Powers = std::map<std::size_t, std::pair<std::int64_t, std::int64_t>>;

// Keyed by property, so a comparison does not depend on the order in which the index lists its
// factors; the powers are kept as whole numerators and denominators, which compare exactly.
Powers PowersOf(const CMaterialIndex& index)
{
    Powers powers;
    for (const CMaterialIndex::CFactor& factor : index.Factors())
        powers[factor.nProperty] = {factor.power.nNumerator, factor.power.nDenominator};
    return powers;
}

// Values of the sample library's Ti-6Al-4V and 6061-T6, stored in SI.
const CPropertyValues TITANIUM = StoredValues(114e9, 830e6, 4430);
// Properties other than the three given stay 0, that is unset; the test of ValueOf relies on this
// for alpha.
const CPropertyValues ALUMINIUM = StoredValues(68.9e9, 276e6, 2700);
}  // namespace

TEST(MaterialIndexTest, ReadsProductsOfPowersByKeysOrShortNames)
{
    const std::size_t E = PROP_ELASTIC_MODULUS;
    const std::size_t RHO = PROP_MASS_DENSITY;
    const std::size_t SY = PROP_TENSILE_YIELD;
    // Powers come reduced, with the sign in the numerator: 0.5 is 1/2, and dividing by rho gives
    // -1/1. Powers of one property add up, so E*E becomes 2/1, and in E/E*sy the modulus cancels
    // and drops out. A power after parentheses multiplies those inside: (E/rho)^0.5 gives 1/2 and
    // -1/2. Short names read in either case.
    const std::pair<const char*, Powers> cases[] = {
        {"E^0.5/rho", {{E, {1, 2}}, {RHO, {-1, 1}}}},
        {"sy^(2/3)/rho", {{SY, {2, 3}}, {RHO, {-1, 1}}}},
        {" E / rho ", {{E, {1, 1}}, {RHO, {-1, 1}}}},
        {"elastic_modulus^(1/3) / mass_density", {{E, {1, 3}}, {RHO, {-1, 1}}}},
        {"(E/rho)^0.5", {{E, {1, 2}}, {RHO, {-1, 2}}}},
        {"E*E/rho", {{E, {2, 1}}, {RHO, {-1, 1}}}},
        {"E\u00b7rho^-1", {{E, {1, 1}}, {RHO, {-1, 1}}}},
        {"1/RHO", {{RHO, {-1, 1}}}},
        {"E/E*sy", {{SY, {1, 1}}}},
        {"nu*alpha^2/suc", {{PROP_POISSON_RATIO, {1, 1}}, {PROP_THERMAL_EXPANSION, {2, 1}},
                            {PROP_COMPRESSIVE_ULTIMATE, {-1, 1}}}},
    };
    for (const auto& [pszText, powers] : cases)
        EXPECT_EQ(PowersOf(ParsedIndex(pszText)), powers) << pszText;
    EXPECT_EQ(ParsedIndex("  E^0.5/rho ").Text(), "E^0.5/rho");

    // E/E is well formed but refused, since its powers cancel to 0 and no property remains. Long
    // powers and deep nesting are refused with messages of their own rather than read.
    const std::pair<const char*, const char*> refused[] = {
        {" ", "the index is empty"},
        {"E/E", "the index uses no property"},
        {"E^", "a power is missing after ^"},
        {"E/rhoo", "\"rhoo\" is not a property; the properties are E (elastic_modulus), alpha"},
        {"E^(1/0)", "a power divides by 0"},
        {"E^0.5/rho)", "\")\" is not understood"},
        {"(E/rho", "a \")\" is missing"},
        {"E^(1/2", "a \")\" is missing after the power"},
        {"E+rho", "\"+rho\" is not understood"},
        {"E^1234567", "a power has too many digits"},
        {"((((((((((((((((((E))))))))))))))))))", "the index nests too many parentheses"},
    };
    for (const auto& [pszText, pszReason] : refused)
    {
        CMaterialIndex index;
        std::string strError;
        EXPECT_FALSE(CMaterialIndex::Parse(pszText, index, strError)) << pszText;
        EXPECT_NE(strError.find(pszReason), std::string::npos) << pszText << ": " << strError;
    }
}

TEST(MaterialIndexTest, ValuesAndUnitsAgainstHandWorkedValues)
{
    // Ti-6Al-4V: E = 114 GPa, sy = 830 MPa, rho = 4.43 Mg/m³; 6061-T6: 68.9 GPa, 276 MPa, 2.7 Mg/m³.
    const struct
    {
        const char* pszIndex;
        const CPropertyValues& values;
        int nSystem;
        // Worked out in the unit named beside it, not in SI: for E^0.5/rho, the root of 114 GPa
        // over 4.43 Mg/m³ is 10.677078 / 4.43 = 2.410.
        double dExpected;
        const char* pszUnit;
    } cases[] = {
        {"E^0.5/rho", TITANIUM, 0, 10.677078 / 4.43, "GPa^0.5/(Mg/m\u00b3)"},  // sqrt(114) = 10.677078
        {"E^0.5/rho", ALUMINIUM, 2, 8.3006024 / 2.7, "GPa^0.5/(Mg/m\u00b3)"},  // sqrt(68.9)
        {"E/rho", TITANIUM, 0, 114 / 4.43, "GPa/(Mg/m\u00b3)"},
        {"sy/rho", TITANIUM, 1, 830 / 4.43, "MPa/(Mg/m\u00b3)"},
        {"sy^(2/3)/rho", TITANIUM, 0, 88.322 / 4.43, "MPa^(2/3)/(Mg/m\u00b3)"},  // 830^(2/3) = 88.322
        {"E^(1/3)/rho", TITANIUM, 0, 4.8488 / 4.43, "GPa^(1/3)/(Mg/m\u00b3)"},   // cube root of 114
        {"sy^0.5/rho", ALUMINIUM, 0, 16.613248 / 2.7, "MPa^0.5/(Mg/m\u00b3)"},   // sqrt(276)
        {"E*rho", ALUMINIUM, 0, 68.9 * 2.7, "GPa\u00b7Mg/m\u00b3"},
        {"1/rho", ALUMINIUM, 0, 1 / 2.7, "1/(Mg/m\u00b3)"},
        // U.S. units, as the program sizes them: 16.5344 Msi, 0.160173 lbm/in³.
        {"E/rho", TITANIUM, 4, (114e9 / 6894.755e6) / (4430 / (0.4532267 / std::pow(0.0254, 3))),
         "Msi/(lbm/in\u00b3)"},
        {"sy/E", TITANIUM, 4, (830e6 / 6894.755e3) / (114e9 / 6894.755e6), "ksi/Msi"},
    };
    for (const auto& c : cases)
    {
        const CMaterialIndex index = ParsedIndex(c.pszIndex);
        double dValue = 0.0;
        ASSERT_EQ(index.ValueOf(c.values, c.nSystem, dValue), CMaterialIndex::Outcome::Value) << c.pszIndex;
        // The hand-worked figures carry about five digits, as in 88.322, so the quotient is held
        // to 1 within 1e-4; this tolerance is relative and serves large and small values alike.
        EXPECT_NEAR(dValue / c.dExpected, 1.0, 1e-4) << c.pszIndex << " in " << c.nSystem;
        EXPECT_EQ(index.UnitText(c.nSystem), c.pszUnit) << c.pszIndex;
    }
    EXPECT_EQ(ParsedIndex("nu").UnitText(0), "");
    double dValue = 0.0;
    // TITANIUM has no thermal expansion, so the outcome is a missing value instead of a division
    // by 0. A negative value is a different outcome, which the ranking counts separately.
    EXPECT_EQ(ParsedIndex("E/alpha").ValueOf(TITANIUM, 0, dValue), CMaterialIndex::Outcome::NoValue);
    CPropertyValues negative = TITANIUM;
    negative[PROP_THERMAL_EXPANSION] = -1e-6;
    EXPECT_EQ(ParsedIndex("E/alpha").ValueOf(negative, 0, dValue), CMaterialIndex::Outcome::NotPositive);
}

TEST(MaterialIndexTest, PowersAreWrittenAsTheyAreRead)
{
    // A fraction whose decimal ends is written as a decimal, 1/1024 as 0.0009765625; thirds have
    // no such decimal and stay fractions in parentheses, a form the parser accepts after ^.
    const std::pair<CMaterialIndex::CPower, const char*> powers[] = {
        {{1, 2}, "0.5"}, {{2, 3}, "(2/3)"}, {{3, 2}, "1.5"}, {{-1, 2}, "-0.5"},
        {{2, 1}, "2"},   {{-1, 1}, "-1"},   {{1, 1024}, "0.0009765625"}, {{1, 3}, "(1/3)"},
    };
    for (const auto& [power, pszText] : powers)
        EXPECT_EQ(power.Text(), pszText);
}

TEST(MaterialIndexTest, RankingIsHighestFirstAndCountsThoseWithoutAValue)
{
    std::vector<CFoundMaterial> found;
    const auto* ti = reinterpret_cast<CMaterial*>(std::uintptr_t{0x10});  // compared, never read
    const auto* al = reinterpret_cast<CMaterial*>(std::uintptr_t{0x20});
    const auto* blank = reinterpret_cast<CMaterial*>(std::uintptr_t{0x30});
    const auto* twin = reinterpret_cast<CMaterial*>(std::uintptr_t{0x40});
    CPropertyValues negative = ALUMINIUM;
    negative[PROP_MASS_DENSITY] = -1.0;
    // The entries are added out of rank order, so the result has to come from sorting: sqrt(68.9)
    // / 2.7 = 3.074 moves al from third place to the front, and ti stays ahead of twin, which has
    // the same values.
    found.push_back({const_cast<CMaterial*>(ti), TITANIUM});
    found.push_back({const_cast<CMaterial*>(blank), CPropertyValues{}});
    found.push_back({const_cast<CMaterial*>(al), ALUMINIUM});
    found.push_back({const_cast<CMaterial*>(twin), TITANIUM});
    found.push_back({const_cast<CMaterial*>(blank), negative});
    CIndexRanking ranking(ParsedIndex("E^0.5/rho"), 0);
    ranking.Rank(found);
    std::vector<const CMaterial*> order;
    for (const CRankedMaterial& material : ranking.Ranked())
        order.push_back(material.pEntry);
    // 6061-T6 (3.074) before Ti-6Al-4V (2.410); those of one value in the order given.
    EXPECT_EQ(order, (std::vector<const CMaterial*>{al, ti, twin}));
    // The entry with zeros is left out as unset, the one with the negative density as not
    // positive; with the three ranked this accounts for the five found.
    EXPECT_EQ(ranking.LeftOutUnset(), 1u);
    EXPECT_EQ(ranking.LeftOutNotPositive(), 1u);
}

