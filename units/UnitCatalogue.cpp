/*
 * Holds the constant table of unit terms and looks terms up by label. Both functions hand out the
 * table's own entries, which live as long as the program; a quantity that needs a term as a chain
 * link clones it.
 */
#include "units/UnitCatalogue.h"

namespace
{

// Kinds are the slots of the quantities that the terms measure.
constexpr CUnit UNIT_CATALOGUE[UNIT_CATALOGUE_SIZE] = {
    CUnit(15, "(m)", 1.0),
    CUnit(15, "(cm)", 0.01),
    CUnit(15, "(mm)", 0.001),
    CUnit(15, "(ft)", 0.3048),
    CUnit(15, "(in)", 0.0254),
    CUnit(16, "(kg)", 1.0),
    CUnit(16, "(g)", 0.001),
    CUnit(16, "(lbm)", 0.4532267),
    CUnit(31, "(sec)", 1.0),
    CUnit(1, "(rad)", 1.0),
    CUnit(11, "(Hz)", 1.0),
    CUnit(9, "(N)", 1.0),
    CUnit(9, "(dyne)", 0.00001),
    CUnit(9, "(lbf)", 4.44822),
    CUnit(7, "(J)", 1.0),
    CUnit(7, "(BTU)", 1055.06),
    CUnit(20, "(W)", 1.0),
    CUnit(27, "(Pa)", 1.0),
    CUnit(27, "(MPa)", 1000000.0),
    CUnit(27, "(psf)", 47.88024),
    CUnit(27, "(psi)", 6894.755),
    CUnit(30, "(C)", CELSIUS_STEP_FACTOR),
    CUnit(30, "(F)", FAHRENHEIT_STEP_FACTOR),
    CUnit(19, "~", 1.0),
};

} // namespace

std::span<const CUnit, UNIT_CATALOGUE_SIZE> GetUnitCatalogue()
{
    return UNIT_CATALOGUE;
}

const CUnit* FindUnitTerm(std::string_view label)
{
    for (const CUnit& term : UNIT_CATALOGUE)
    {
        // The whole label must match, parentheses included: "(cm)" finds the term of 0.01, "cm"
        // finds nothing.
        if (label == term.m_szLabel)
            return &term;
    }
    return nullptr;
}
