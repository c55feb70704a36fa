/*
 * Checks the reading of unit text into a factor to SI and a set of dimensions. Parse comes first
 * and reports whether the text is a unit at all; Measures then tells whether its dimensions fit a
 * quantity slot, and m_dFactor holds the size in SI units. The last test ties the parser to the
 * unit systems, whose labels must give back their own factors.
 */
#include "units/UnitExpression.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct CUnitCase
{
    const char* pszText;
    int nSlot;
    double dFactor;  // size in SI units
};

TEST(UnitExpression, ReadsTheUnitsEngineersWrite)
{
    // These must equal the catalogue's values digit for digit; a more precise constant would miss
    // the 1e-15 tolerance below.
    const double PSI = 6894.755;  // the catalogue's
    const double LBM = 0.4532267;
    // Powers may be written as 2, ^2 or the UTF-8 superscript, and terms after one slash all
    // divide, as in (kg)/(m)(m)(m). A prefix is raised along with its unit: t/mm^3 is 1000 kg over
    // 1e-9 cubic meters, or 1.0e12. The degree literals are split before C and F because a hex
    // escape would otherwise swallow those letters as further digits.
    const CUnitCase cases[] = {
        {"Pa", QUANTITY_STRESS, 1.0},
        {"kPa", QUANTITY_STRESS, 1.0e3},
        {"MPa", QUANTITY_STRESS, 1.0e6},
        {"GPa", QUANTITY_STRESS, 1.0e9},
        {"psi", QUANTITY_STRESS, PSI},
        {"ksi", QUANTITY_STRESS, 1000.0 * PSI},
        {"N/mm2", QUANTITY_STRESS, 1.0e6},
        {"N/mm^2", QUANTITY_STRESS, 1.0e6},
        {"N/mm\xC2\xB2", QUANTITY_STRESS, 1.0e6},
        {"kg/m3", QUANTITY_DENSITY, 1.0},
        {"kg/m^3", QUANTITY_DENSITY, 1.0},
        {"g/cm3", QUANTITY_DENSITY, 1000.0},
        {"g/cm^3", QUANTITY_DENSITY, 1000.0},
        {"t/mm^3", QUANTITY_DENSITY, 1.0e12},
        {"lb/in3", QUANTITY_DENSITY, LBM / 0.0254 / 0.0254 / 0.0254},
        {"lbf*s^2/in^4", QUANTITY_DENSITY, 4.44822 / 0.0254 / 0.0254 / 0.0254 / 0.0254},
        {"1/K", QUANTITY_THERMAL_EXPANSION, 1.0},
        {"1/\xC2\xB0" "C", QUANTITY_THERMAL_EXPANSION, 1.0},
        {"\xC2\xB5m/m/K", QUANTITY_THERMAL_EXPANSION, 1.0e-6},
        {"um/(m K)", QUANTITY_THERMAL_EXPANSION, 1.0e-6},
        {"ppm/K", QUANTITY_THERMAL_EXPANSION, 1.0e-6},
        {"m/m/K", QUANTITY_THERMAL_EXPANSION, 1.0},
        {"K^-1", QUANTITY_THERMAL_EXPANSION, 1.0},
        {"1/\xC2\xB0" "F", QUANTITY_THERMAL_EXPANSION, 1.0 / 0.5555556},
        {"", QUANTITY_POISSONS_RATIO, 1.0},
        {"~", QUANTITY_POISSONS_RATIO, 1.0},
        {"(kg)/(m)(m)(m)", QUANTITY_DENSITY, 1.0},
        {"(dyne)/(cm)(cm)", QUANTITY_STRESS, 1.0e-5 / 0.01 / 0.01},
    };
    for (const CUnitCase& test : cases)
    {
        CUnitExpression unit;
        ASSERT_EQ(unit.Parse(test.pszText), 1) << test.pszText;
        EXPECT_EQ(unit.Measures(test.nSlot), 1) << test.pszText;
        // Comparing the ratio with 1 makes the tolerance relative, so it suits factors from 1e-6
        // to 1e12 alike.
        EXPECT_NEAR(unit.m_dFactor / test.dFactor, 1.0, 1e-15) << test.pszText;
    }
}

TEST(UnitExpression, RefusesWhatIsNotAUnitOrNotOfTheQuantity)
{
    // "MPa/" and "kg//m3" lack an operand, the parentheses do not pair up, and "ms" is refused
    // rather than split into m and s.
    for (const char* pszText : {"MPa/", "furlong", "m^", "(m", "m)", "ms", "kg//m3", "**"})
    {
        CUnitExpression unit;
        EXPECT_EQ(unit.Parse(pszText), 0) << pszText;
        // A refused text leaves the neutral factor, even when a valid part such as MPa was read
        // first.
        EXPECT_EQ(unit.m_dFactor, 1.0) << pszText;
    }
    CUnitExpression unit;
    // A well-formed unit can still fit no slot: density needs one more division by length, and
    // stress needs time.
    ASSERT_EQ(unit.Parse("kg/m^2"), 1);
    EXPECT_EQ(unit.Measures(QUANTITY_DENSITY), 0);
    EXPECT_EQ(unit.Measures(QUANTITY_STRESS), 0);
    EXPECT_EQ(unit.Measures(QUANTITY_TEMPERATURE), 0);
}

// Every unit system's own label reads as exactly that system's factor, so
// a value written with a label reads back bit for bit.
TEST(UnitExpression, ReadsEachSystemsLabelsAsItsFactors)
{
    CUnitSystemSet systems;
    for (int nSystem = 0; nSystem < UNIT_SYSTEM_COUNT; ++nSystem)
        for (const int nSlot : {QUANTITY_STRESS, QUANTITY_DENSITY, QUANTITY_THERMAL_EXPANSION})
        {
            CQuantity& quantity = *systems.Get(nSystem)->GetQuantity(nSlot);
            CUnitExpression unit;
            ASSERT_EQ(unit.Parse(quantity.GetLabel()), 1) << quantity.GetLabel();
            EXPECT_EQ(unit.Measures(nSlot), 1) << quantity.GetLabel();
            // Exact equality needs the parser to combine the terms with the same rounding as the
            // system's own factor.
            EXPECT_EQ(unit.m_dFactor, quantity.m_dFactor) << quantity.GetLabel();
        }
}
}  // namespace
