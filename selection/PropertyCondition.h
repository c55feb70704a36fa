#pragma once

#include "database/MaterialProperty.h"

#include <string>
#include <string_view>

// Threads: any; each object is used by one thread at a time.

// One condition of a find by property: "property op value [unit]", with op
// one of <, <=, >, >=, = or "between a and b". Its bounds are held in the
// storage system's SI units.
struct CPropertyCondition
{
    enum class Op
    {
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Equal,
        Between,  // both ends included
    };

    std::size_t nProperty = 0;
    Op op = Op::Equal;
    double dLow = 0.0;   // the one bound of all but Between
    double dHigh = 0.0;  // Between's upper bound

    // Reads a condition such as "elastic_modulus>=100 GPa" or
    // "poisson_ratio between 0.25 and 0.35". A value without a unit is in
    // the unit that unit system nSystem (0 to 4) shows the property in.
    // False with what was not understood.
    static bool Parse(std::string_view text, int nSystem, CPropertyCondition& condition, std::string& strError);

    // Whether a stored value meets the condition. An unset value (0.0)
    // meets it only when the condition asks for 0: an included bound of 0.
    bool Holds(double dValue) const;
    bool AsksForZero() const;
};
