#pragma once

// Units written as text, as people and the program's labels write them:
// "GPa", "kg/m^3", "g/cm3", "lbm/in³", "1/C", "(kg)/(m)(m)(m)". A unit is
// a product of terms over a product of terms; a term is a unit name with an
// optional whole power ("m^3", "m3", "m³"). The names are those of the unit
// catalogue, with or without their brackets, and a few more in everyday use
// (GPa, kPa, ksi, K, s, °C, °F). Sizes come from the catalogue's factors,
// so a value typed in "psi" means what the program shows in "(psi)".

#include <string>
#include <string_view>

// The size in SI units of the unit written as text, when the unit measures
// the quantity of the slot (Stress, Density, Thermal Expansion, ...). An
// empty text (or "~" or "1") is the unit of a quantity without dimension.
// False with a reason for the user when the text is not a unit or measures
// something else.
bool ParseUnitText(std::string_view text, int nSlot, double& dFactor, std::string& strError);
