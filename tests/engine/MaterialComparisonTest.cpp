// Materials side by side: values in a unit system and their differences to
// the first material in per cent.

#include "selection/MaterialComparison.h"

#include <gtest/gtest.h>

namespace
{
// Values are in SI. Properties without a parameter stay 0 from the empty braces, and the
// comparison treats a 0 as unset.
CPropertyValues Stored(double dModulus, double dYield, double dDensity, double dPoisson)
{
    CPropertyValues values{};
    values[PROP_ELASTIC_MODULUS] = dModulus;
    values[PROP_TENSILE_YIELD] = dYield;
    values[PROP_MASS_DENSITY] = dDensity;
    values[PROP_POISSON_RATIO] = dPoisson;
    return values;
}
}  // namespace

TEST(MaterialComparisonTest, ValuesInTheUnitSystemWithTheirDifferencesToTheFirst)
{
    // The first material, S355, is the reference for the percentages. System 2 shows stresses in
    // MPa, so 210e9 Pa reads 210000.
    const CMaterialComparison comparison({{"S355", "~\\Root\\Steels\\", Stored(210e9, 355e6, 7850, 0.3)},
                                          {"AISI 304", "~\\Root\\Steels\\", Stored(193e9, 215e6, 8000, 0.3)},
                                          {"Blank", "~\\Root\\", CPropertyValues{}}},
                                         2);
    EXPECT_EQ(comparison.UnitLabel(PROP_ELASTIC_MODULUS), "(MPa)");
    EXPECT_EQ(comparison.UnitLabel(PROP_POISSON_RATIO), "");
    EXPECT_EQ(comparison.CellText(0, PROP_ELASTIC_MODULUS), "210000");
    EXPECT_EQ(comparison.CellText(1, PROP_ELASTIC_MODULUS), "193000 (-8.1 %)");
    // 8000 kg/m³ is 8e-06 kg/mm³, and (8000 - 7850) / 7850 is 1.9 %; a rise carries a plus sign,
    // while the equal ratios below read 0.0 without one.
    EXPECT_EQ(comparison.CellText(1, PROP_MASS_DENSITY), "8e-06 (+1.9 %)");  // kg/mm³
    EXPECT_EQ(comparison.CellText(1, PROP_POISSON_RATIO), "0.3 (0.0 %)");
    EXPECT_EQ(comparison.CellText(1, PROP_TENSILE_YIELD), "215 (-39.4 %)");
    // Unset values show empty and have no difference, either way round.
    EXPECT_EQ(comparison.CellText(2, PROP_ELASTIC_MODULUS), "");
    EXPECT_EQ(comparison.CellText(1, PROP_COMPRESSIVE_YIELD), "");
    double dPercent = 0.0;
    // The reference has no difference to itself: the call returns false, and its cell above has no
    // percentage.
    EXPECT_FALSE(comparison.Difference(0, PROP_ELASTIC_MODULUS, dPercent));
    EXPECT_TRUE(comparison.Difference(1, PROP_ELASTIC_MODULUS, dPercent));
    EXPECT_NEAR(dPercent, (193.0 - 210.0) / 210.0 * 100.0, 1e-9);
}
