#pragma once

#include <cstddef>
#include <string>

// Threads: any; each object is used by one thread at a time.

// A unit a chart's axis or a material index shows a property in, as
// engineers write it ("GPa", "Mg/m³", "µm/(m·K)", "ksi"), and its size in
// SI units. Unit systems 0 to 2 take SI units, 3 and 4 the U.S. customary
// ones (pounds per cubic foot in 3, per cubic inch in 4).
class CAxisUnit
{
public:
    std::string strText;   // "" for Poisson's ratio
    double dFactor = 1.0;  // SI units in one of this unit

    // The unit that suits values from dLow to dHigh (SI): the largest of the
    // property's units in which the middle of the range (the geometric middle
    // on a logarithmic axis, the end farther from 0 on a linear one) is at
    // least 1, or the smallest of them.
    static CAxisUnit ForRange(std::size_t nProperty, int nSystem, double dLow, double dHigh, bool bLog);
    // The unit a material index takes the property in, whatever the values:
    // GPa for the modulus, MPa for strengths, Mg/m³, µm/(m·K); Msi, ksi,
    // lbm/ft³ or lbm/in³, µin/(in·°F).
    static CAxisUnit ForIndex(std::size_t nProperty, int nSystem);

    // The value in this unit of a value in SI units, and back.
    double FromSi(double dSi) const { return dSi / dFactor; }
    double ToSi(double dValue) const { return dValue * dFactor; }
};
