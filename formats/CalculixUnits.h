#pragma once

// Threads: any; pure functions and constants.

// The consistent unit sets a solver deck can be written in: force, length,
// mass and time chosen so that the solver's equations need no factors.

#include <array>
#include <string>

struct CCalculixUnits
{
    const char* pszName;         // as --units names it
    const char* pszDescription;  // the units of the set, for the deck's first line
    // Factors from the storage units (Pa, kg/m^3, 1/K) into the set's.
    double dStressPerPascal;
    double dDensityPerKgM3;
    double dExpansionPerPerKelvin;
};

extern const std::array<CCalculixUnits, 3> CALCULIX_UNITS;

// The set of that name, or null.
const CCalculixUnits* FindCalculixUnits(const std::string& strName);
