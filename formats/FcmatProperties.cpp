/*
 * Holds the table that ties card keys to the library's properties, and the lookup that import uses
 * on it; the export walks the same table, so both directions agree on keys.
 */
#include "formats/FcmatProperties.h"

#include <string>

namespace
{
// One MPa is 10^6 pascal, the stored unit: a stored 210000000000 is written as 210000 MPa.
constexpr int MPA_POWER_OF_TEN = 6;
}  // namespace

// The card format has no key for compressive yield.
const std::array<CFcmatModel, 2> FCMAT_MODELS = {{
    {"LinearElastic",
     "7b561d1d-fb9b-44f6-9da9-56a4f74d7536",
     {{{"YoungsModulus", PROP_ELASTIC_MODULUS, "MPa", MPA_POWER_OF_TEN},
       {"PoissonRatio", PROP_POISSON_RATIO, "", 0},
       {"Density", PROP_MASS_DENSITY, "kg/m^3", 0},
       {"YieldStrength", PROP_TENSILE_YIELD, "MPa", MPA_POWER_OF_TEN},
       {"UltimateTensileStrength", PROP_TENSILE_ULTIMATE, "MPa", MPA_POWER_OF_TEN},
       {"CompressiveStrength", PROP_COMPRESSIVE_ULTIMATE, "MPa", MPA_POWER_OF_TEN}}},
     6},
    {"Thermal",
     "9959d007-a970-4ea7-bae4-3eb1b8b883c7",
     {{{"ThermalExpansionCoefficient", PROP_THERMAL_EXPANSION, "m/m/K", 0}}},
     1},
}};

const CFcmatProperty* FindFcmatProperty(const std::string& strKey)
{
    // The model is not considered and case matters. The bound is nProperties, since unused slots
    // of the array have a null key, which must not be compared.
    for (const CFcmatModel& model : FCMAT_MODELS)
        for (std::size_t n = 0; n < model.nProperties; ++n)
            if (strKey == model.properties[n].pszKey)
                return &model.properties[n];
    return nullptr;
}
