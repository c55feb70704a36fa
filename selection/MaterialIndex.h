#pragma once

#include "database/MaterialProperty.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Threads: any; each object is used by one thread at a time.

// A material index: a product of powers of a material's properties, such as
// E^0.5/rho for a light, stiff beam or sy/rho for a light, strong tie. The
// higher its value, the better the material for that use. Properties are
// named by their keys (elastic_modulus) or their short names: E, nu, rho,
// alpha, sy, syc, su, suc. Powers are written ^2, ^0.5, ^-1, ^(2/3);
// factors are joined by * (or ·) and /, and may be grouped in parentheses:
// (E/rho)^0.5.
class CMaterialIndex
{
public:
    // A power kept as a fraction, so that 2/3 stays 2/3 in texts and slopes.
    struct CPower
    {
        std::int64_t nNumerator = 0;
        std::int64_t nDenominator = 1;

        double Value() const { return static_cast<double>(nNumerator) / static_cast<double>(nDenominator); }
        // "2", "0.5", "(2/3)": as a power is written after ^.
        std::string Text() const;
    };
    struct CFactor
    {
        std::size_t nProperty;
        CPower power;  // never 0
    };

    // Reads an index; false with what was not understood.
    static bool Parse(std::string_view text, CMaterialIndex& index, std::string& strError);

    // The text it was read from, without blanks at its ends.
    const std::string& Text() const { return m_strText; }
    // Each property once, in the order of first mention; powers summed.
    const std::vector<CFactor>& Factors() const { return m_factors; }
    // The power of a property, 0 when the index does not use it.
    double PowerOf(std::size_t nProperty) const;

    enum class Outcome
    {
        Value,
        NoValue,      // a property it uses is unset (0)
        NotPositive,  // a property it uses is below 0
    };
    // The value for a record's stored (SI) values, with each property in the
    // unit CAxisUnit::ForIndex gives for unit system nSystem.
    Outcome ValueOf(const CPropertyValues& stored, int nSystem, double& dValue) const;
    // The unit of that value: "GPa^0.5/(Mg/m³)"; "" when it has none.
    std::string UnitText(int nSystem) const;

    // Short names, as help texts list them: "E", "nu", ...
    static const char* ShortName(std::size_t nProperty);

private:
    std::string m_strText;
    std::vector<CFactor> m_factors;
};
