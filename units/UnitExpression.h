#pragma once

// Threads: any; each object is used by one thread at a time.

// A unit written as engineers write it ("MPa", "kg/m^3", "g/cm3",
// "lbf*s^2/in^4", "µm/m/K", "1/°F", also the unit systems' own labels such
// as "(kg)/(m)(m)(m)"), read into its size in SI units and its dimension.
// Terms the unit catalogue holds take their factor from it, so a value
// written in a unit system's unit reads back as that system converts it.

#include "units/ExactFactor.h"

#include <array>
#include <string_view>

class CUnitExpression
{
public:
    // Powers of length, mass, time and temperature step.
    enum Dimension { LENGTH, MASS, TIME, TEMPERATURE, DIMENSION_COUNT };

    // Reads the whole text; 1 on success, 0 for text that is not a unit
    // (the expression is then as it was). An empty text is a ratio.
    int Parse(std::string_view text);

    // 1 when the unit measures the quantity of the slot: Density (5),
    // Poisson's Ratio (19), Pressure (21), Stress (27), Strength (28) and
    // Thermal Expansion (29); 0 for any other unit or slot.
    int Measures(int nSlot) const;

    // The size as the unit systems compose theirs, rounded term by term,
    // and exactly, from the catalogue's decimal values.
    double m_dFactor = 1.0;
    CExactFactor m_exactFactor;
    std::array<int, DIMENSION_COUNT> m_nPowers{};
};
