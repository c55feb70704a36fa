/*
 * Runs ParseUnitText over two tables: texts it has to accept for a given quantity, and texts it
 * has to refuse. An accepted text must give its factor exactly; a refused one must return false,
 * say why, and leave the unit passed in as it was.
 */
#include "units/UnitConversion.h"
#include "units/UnitText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct UnitCase
{
    const char* pszText;
    // Slot -1 takes no dimension: the empty text and "~" read there with factor 1, while "kg/m^3"
    // is refused as a Poisson's Ratio.
    int nSlot;
    double dFactor;
};

// The reading itself is CUnitExpression's; these are what conditions use.
const UnitCase UNIT_CASES[] = {
    {"GPa", QUANTITY_STRESS, 1.0e9},
    {"(psi)", QUANTITY_STRESS, 6894.755},
    {"kg/m^3", QUANTITY_DENSITY, 1.0},
    {"lbm/in^3", QUANTITY_DENSITY, 27657.590157700004},
    {"1/\u00b0F", QUANTITY_THERMAL_EXPANSION, 1.7999998560000114},
    {"", -1, 1.0},
    {"~", -1, 1.0},
};

struct RefusedCase
{
    const char* pszText;
    int nSlot;
    // Only a part of the message, looked up with find, so the wording around it is free to change.
    const char* pszReason;
};

const RefusedCase REFUSED_CASES[] = {
    {"kg/m^2", QUANTITY_DENSITY, "\"kg/m^2\" is not a unit of Density"},
    {"GPa", QUANTITY_DENSITY, "is not a unit of Density"},
    {"kg", QUANTITY_STRESS, "is not a unit of Stress"},
    {"furlong", QUANTITY_STRESS, "\"furlong\" is not understood as a unit"},
    {"gpa", QUANTITY_STRESS, "\"gpa\" is not understood as a unit"},
    {"m^", QUANTITY_DENSITY, "\"m^\" is not understood as a unit"},
        {"(kg", QUANTITY_DENSITY, "\"(kg\" is not understood as a unit"},
    {"kg/m^3", -1, "is not a unit of Poisson's Ratio"},
    {"#", QUANTITY_STRESS, "\"#\" is not understood as a unit"},
};
}  // namespace

TEST(UnitTextTest, ReadsUnitsAsTheCatalogueSizesThem)
{
    for (const UnitCase& c : UNIT_CASES)
    {
        CUnitExpression unit;
        std::string strError;
        EXPECT_TRUE(ParseUnitText(c.pszText, c.nSlot, unit, strError)) << c.pszText << ": " << strError;
        EXPECT_EQ(unit.m_dFactor, c.dFactor) << c.pszText;
    }
}

TEST(UnitTextTest, RefusesWhatIsNoUnitOfTheQuantity)
{
    for (const RefusedCase& c : REFUSED_CASES)
    {
        CUnitExpression unit;
        // Gives the unit a known factor, 1.0e6, so the last check can tell that a refusal wrote
        // nothing: "GPa" refused as a density must not leave 1.0e9 here.
        unit.Parse("MPa");
        std::string strError;
        EXPECT_FALSE(ParseUnitText(c.pszText, c.nSlot, unit, strError)) << c.pszText;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << c.pszText << ": " << strError;
        EXPECT_EQ(unit.m_dFactor, 1.0e6) << c.pszText;
    }
}
