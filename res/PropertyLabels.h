#pragma once

// The names of the eight properties as the property sheet labels them; the
// material list's columns and the printed report name them the same way.
namespace label
{

inline constexpr const char* MODULUS = "Modulus of elasticity";
inline constexpr const char* POISSON = "Poisson's Ratio";
inline constexpr const char* DENSITY = "Mass Density";
inline constexpr const char* EXPANSION = "Coefficient of thermal expansion";
inline constexpr const char* TENSILE_YIELD = "Tensile yield strength";
inline constexpr const char* COMPRESSIVE_YIELD = "Compressive yield strength";
inline constexpr const char* TENSILE_ULTIMATE = "Tensile ultimate strength";
inline constexpr const char* COMPRESSIVE_ULTIMATE = "Compressive ultimate strength";

} // namespace label
