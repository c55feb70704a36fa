/*
 * Holds the factors that turn stored SI values into each solver unit set by multiplication, and
 * finds a set by its name.
 */
#include "formats/CalculixUnits.h"

namespace
{
// Exact by definition.
constexpr double METRES_PER_INCH = 0.0254;
constexpr double NEWTONS_PER_POUND_FORCE = 4.4482216152605;
constexpr double KELVIN_PER_FAHRENHEIT = 5.0 / 9.0;

// 4.4482216152605 / 0.00064516 gives about 6894.757 Pa.
constexpr double PASCALS_PER_PSI = NEWTONS_PER_POUND_FORCE / (METRES_PER_INCH * METRES_PER_INCH);
// The mass that one lbf accelerates by one in/s^2, over a cubic inch.
constexpr double KG_PER_LBF_S2_PER_IN = NEWTONS_PER_POUND_FORCE / METRES_PER_INCH;
constexpr double KG_M3_PER_LBF_S2_PER_IN4 =
    KG_PER_LBF_S2_PER_IN / (METRES_PER_INCH * METRES_PER_INCH * METRES_PER_INCH);
}  // namespace

// Factors multiply the stored value: 7850 kg/m^3 becomes 7.85e-9 t/mm^3, or about 7.345e-4
// lbf*s^2/in^4.
const std::array<CCalculixUnits, 3> CALCULIX_UNITS = {{
    {"SI", "N, m, kg, s; Pa, kg/m^3, 1/K", 1.0, 1.0, 1.0},
    {"N-mm-t", "N, mm, t, s; MPa, t/mm^3, 1/K", 1.0e-6, 1.0e-12, 1.0},
    {"lbf-in-s", "lbf, in, lbf*s^2/in, s; psi, lbf*s^2/in^4, 1/F", 1.0 / PASCALS_PER_PSI,
     1.0 / KG_M3_PER_LBF_S2_PER_IN4, KELVIN_PER_FAHRENHEIT},
}};

const CCalculixUnits* FindCalculixUnits(const std::string& strName)
{
    // The comparison is case-sensitive: "SI" is found, "si" gives null.
    for (const CCalculixUnits& units : CALCULIX_UNITS)
        if (strName == units.pszName)
            return &units;
    return nullptr;
}
