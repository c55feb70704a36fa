#pragma once

// Threads: any; pure functions and constants.

// Simple rules of physics and of units that the eight values of one
// material should meet. A value that breaks one is kept as it is: the rules
// only say what looks wrong, for the user to confirm or correct.

#include "database/MaterialProperty.h"

#include <cstddef>
#include <vector>

enum class EValueRule
{
    NotFinite,          // infinite or not a number
    Negative,           // a modulus, density or strength below 0
    PoissonOutOfRange,  // outside MIN_POISSON_RATIO to MAX_POISSON_RATIO
    YieldAboveUltimate, // a yield strength above its ultimate strength
    ModulusTooSmall,    // a modulus under MIN_PLAUSIBLE_MODULUS
    DensityTooLarge,    // a density over MAX_PLAUSIBLE_DENSITY
    ExpansionTooLarge,  // an expansion coefficient beyond +-MAX_PLAUSIBLE_EXPANSION
};

inline constexpr double MIN_POISSON_RATIO = -1.0;
inline constexpr double MAX_POISSON_RATIO = 0.5;
// Below this modulus, above this density or expansion coefficient a value is
// far outside any engineering material in SI: most likely typed in MPa or
// GPa, g/cm3 or microstrain per degree.
inline constexpr double MIN_PLAUSIBLE_MODULUS = 1e5;    // Pa
inline constexpr double MAX_PLAUSIBLE_DENSITY = 1e5;    // kg/m3
inline constexpr double MAX_PLAUSIBLE_EXPANSION = 1e-3; // per degree C

struct CValueFinding
{
    EValueRule rule;
    std::size_t nProperty; // index into MATERIAL_PROPERTIES
    double dValue;         // the value that breaks the rule, in SI
    // YieldAboveUltimate: the ultimate strength it exceeds. The unit rules:
    // the limit, in SI. Otherwise PROPERTY_COUNT and 0.
    std::size_t nOther = PROPERTY_COUNT;
    double dLimit = 0.0;
};

// The rules one material's values break, in a fixed order: every value that
// is not finite, the negative ones, Poisson's ratio, the two yield
// strengths, then the three unit rules. Values are in SI (unit system 0);
// an unset value is 0 and breaks no rule.
std::vector<CValueFinding> CheckValueRules(const CPropertyValues& values);
