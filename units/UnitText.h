#pragma once

// Threads: any; pure functions and constants.

// The unit of a condition or a value typed by a user, read as
// CUnitExpression reads units ("GPa", "kg/m^3", "1/°F", "(kg)/(m)(m)(m)"),
// with a reason the user can act on when it is not one.

#include "units/UnitExpression.h"

#include <string>
#include <string_view>

// The unit written as text, with its size in SI units, when the unit
// measures the quantity of the slot (Stress, Density, Thermal Expansion,
// ...). An empty text (or "~" or "1") is the unit of a quantity without
// dimension. False with a reason for the user when the text is not a unit
// or measures something else. A slot without a quantity (-1) is a ratio.
bool ParseUnitText(std::string_view text, int nSlot, CUnitExpression& unit, std::string& strError);
