#include "selection/AxisUnit.h"

#include "database/MaterialProperty.h"
#include "units/UnitConversion.h"
#include "units/UnitExpression.h"

#include <cmath>
#include <span>

namespace
{
// A unit as shown, the expression its size is read from (so that psi and
// pounds are sized as the unit systems size them) and a multiple of it.
struct CUnitText
{
    const char* pszText;
    const char* pszExpression;
    double dScale;
};

enum class Family
{
    Si,
    UsFeet,
    UsInch,
};

// Each list from the smallest unit to the largest; the index's unit is marked by its place.
constexpr CUnitText SI_STRESS[] = {
    {"Pa", "Pa", 1.0}, {"kPa", "kPa", 1.0}, {"MPa", "MPa", 1.0}, {"GPa", "GPa", 1.0}};
constexpr CUnitText US_STRESS[] = {{"psi", "psi", 1.0}, {"ksi", "ksi", 1.0}, {"Msi", "ksi", 1000.0}};
constexpr CUnitText SI_DENSITY[] = {{"kg/m\xC2\xB3", "kg/m^3", 1.0}, {"Mg/m\xC2\xB3", "t/m^3", 1.0}};
constexpr CUnitText FEET_DENSITY[] = {{"lbm/ft\xC2\xB3", "lbm/ft^3", 1.0}};
constexpr CUnitText INCH_DENSITY[] = {{"lbm/in\xC2\xB3", "lbm/in^3", 1.0}};
constexpr CUnitText SI_EXPANSION[] = {{"\xC2\xB5m/(m\xC2\xB7K)", "1/K", 1.0e-6}, {"1/K", "1/K", 1.0}};
constexpr CUnitText US_EXPANSION[] = {{"\xC2\xB5in/(in\xC2\xB7\xC2\xB0" "F)", "1/F", 1.0e-6},
                                      {"1/\xC2\xB0" "F", "1/F", 1.0}};

Family FamilyOf(int nSystem)
{
    if (nSystem == 3)
        return Family::UsFeet;
    return nSystem == 4 ? Family::UsInch : Family::Si;
}

// The property's units in the system, smallest first, and the place of the one an index takes.
std::span<const CUnitText> UnitsOf(std::size_t nProperty, int nSystem, std::size_t& nIndexUnit)
{
    const Family family = FamilyOf(nSystem);
    const int nSlot = nProperty < PROPERTY_COUNT ? MATERIAL_PROPERTIES[nProperty].nSlot : NO_QUANTITY;
    nIndexUnit = 0;
    switch (nSlot)
    {
    case QUANTITY_STRESS:
        // Moduli in the large unit, strengths in the one below.
        nIndexUnit = nProperty == PROP_ELASTIC_MODULUS ? 2 : 1;
        if (family == Family::Si)
            nIndexUnit = nProperty == PROP_ELASTIC_MODULUS ? 3 : 2;
        return family == Family::Si ? std::span<const CUnitText>(SI_STRESS) : US_STRESS;
    case QUANTITY_DENSITY:
        if (family == Family::Si)
        {
            nIndexUnit = 1;
            return SI_DENSITY;
        }
        return family == Family::UsFeet ? std::span<const CUnitText>(FEET_DENSITY) : INCH_DENSITY;
    case QUANTITY_THERMAL_EXPANSION:
        return family == Family::Si ? std::span<const CUnitText>(SI_EXPANSION) : US_EXPANSION;
    default:
        return {};
    }
}

CAxisUnit Made(const CUnitText& unit)
{
    CUnitExpression expression;
    expression.Parse(unit.pszExpression);
    return CAxisUnit{unit.pszText, expression.m_dFactor * unit.dScale};
}
}  // namespace

CAxisUnit CAxisUnit::ForRange(std::size_t nProperty, int nSystem, double dLow, double dHigh, bool bLog)
{
    std::size_t nIgnored = 0;
    const std::span<const CUnitText> units = UnitsOf(nProperty, nSystem, nIgnored);
    if (units.empty())
        return {};
    const double dMiddle = bLog ? std::sqrt(std::fabs(dLow) * std::fabs(dHigh))
                                : std::max(std::fabs(dLow), std::fabs(dHigh));
    CAxisUnit chosen = Made(units.front());
    for (const CUnitText& unit : units.subspan(1))
    {
        const CAxisUnit candidate = Made(unit);
        if (dMiddle / candidate.dFactor >= 1.0)
            chosen = candidate;
    }
    return chosen;
}

CAxisUnit CAxisUnit::ForIndex(std::size_t nProperty, int nSystem)
{
    std::size_t nIndexUnit = 0;
    const std::span<const CUnitText> units = UnitsOf(nProperty, nSystem, nIndexUnit);
    return units.empty() ? CAxisUnit{} : Made(units[nIndexUnit]);
}
