#include "units/UnitConversion.h"
#include "units/UnitText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct UnitCase
{
    const char* pszText;
    int nSlot;
    double dFactor;
};

// Sizes as the catalogue composes them: "lbm/in^3" is exactly the factor of
// the inch system's density, "1/F" that of its thermal expansion.
const UnitCase UNIT_CASES[] = {
    {"Pa", QUANTITY_STRESS, 1.0},
    {"GPa", QUANTITY_STRESS, 1.0e9},
    {"MPa", QUANTITY_STRESS, 1.0e6},
    {"(psi)", QUANTITY_STRESS, 6894.755},
    {"ksi", QUANTITY_STRESS, 6894755.0},
    {"N/mm^2", QUANTITY_STRESS, 1.0 / 0.001 / 0.001},
    {"kg/m^3", QUANTITY_DENSITY, 1.0},
    {"kg/m3", QUANTITY_DENSITY, 1.0},
    {"kg/m\u00b3", QUANTITY_DENSITY, 1.0},
    {"kg m^-3", QUANTITY_DENSITY, 1.0},
    {"(kg)/(m)(m)(m)", QUANTITY_DENSITY, 1.0},
    {"g/cm^3", QUANTITY_DENSITY, 0.001 / 0.01 / 0.01 / 0.01},
    {"lbm/in^3", QUANTITY_DENSITY, 27657.590157700004},
    {"1/C", QUANTITY_THERMAL_EXPANSION, 1.0},
    {"1/(C)", QUANTITY_THERMAL_EXPANSION, 1.0},
    {"1/K", QUANTITY_THERMAL_EXPANSION, 1.0},
    {"/\u00b0F", QUANTITY_THERMAL_EXPANSION, 1.7999998560000114},
    {"", -1, 1.0},
    {"~", -1, 1.0},
};

struct RefusedCase
{
    const char* pszText;
    int nSlot;
    const char* pszReason;
};

const RefusedCase REFUSED_CASES[] = {
    {"kg/m^2", QUANTITY_DENSITY, "\"kg/m^2\" is not a unit of Density"},
    {"GPa", QUANTITY_DENSITY, "is not a unit of Density"},
    {"kg", QUANTITY_STRESS, "is not a unit of Stress"},
    {"furlong", QUANTITY_STRESS, "\"furlong\" is not a unit this program knows"},
    {"gpa", QUANTITY_STRESS, "\"gpa\" is not a unit this program knows"},
    {"m^", QUANTITY_DENSITY, "\"m^\" is not understood as a unit"},
    {"m^12", QUANTITY_DENSITY, "is not understood as a unit"},
    {"(kg", QUANTITY_DENSITY, "\"(kg\" is not understood as a unit"},
    {"kg/m^3", -1, "is not a unit of a ratio"},
    {"#", QUANTITY_STRESS, "\"#\" is not a unit this program knows"},
};
}  // namespace

TEST(UnitTextTest, ReadsUnitsAsTheCatalogueSizesThem)
{
    for (const UnitCase& c : UNIT_CASES)
    {
        double dFactor = 0.0;
        std::string strError;
        EXPECT_TRUE(ParseUnitText(c.pszText, c.nSlot, dFactor, strError)) << c.pszText << ": " << strError;
        EXPECT_EQ(dFactor, c.dFactor) << c.pszText;
    }
}

TEST(UnitTextTest, RefusesWhatIsNoUnitOfTheQuantity)
{
    for (const RefusedCase& c : REFUSED_CASES)
    {
        double dFactor = 7.0;
        std::string strError;
        EXPECT_FALSE(ParseUnitText(c.pszText, c.nSlot, dFactor, strError)) << c.pszText;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << c.pszText << ": " << strError;
        EXPECT_EQ(dFactor, 7.0) << c.pszText;
    }
}
