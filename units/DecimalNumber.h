#pragma once

// Threads: any; each object is used by one thread at a time.

// A number as it is written in decimal, held exactly: its sign, its
// significant digits and a power of ten. Converting it into another unit
// from here rounds once, where reading it into a double first would round
// twice.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CDecimalNumber
{
public:
    // Reads the longest number at the start of the text: an optional sign,
    // digits with at most one decimal mark (cDecimalMark) and at least one
    // digit before or after it, then an optional exponent ("e-5", "E+3").
    // Returns the count of bytes taken; 0, the number unchanged, when the
    // text does not begin with a number. No spaces are skipped.
    std::size_t ReadPrefix(std::string_view text, char cDecimalMark = '.');
    // Reads the whole text as one number; false when it is not one (the
    // number then holds whatever its start read as).
    bool Read(std::string_view text, char cDecimalMark = '.');

    bool IsZero() const { return m_strDigits.empty(); }

    bool m_bNegative = false;
    // Without leading or trailing zeros; empty for zero.
    std::string m_strDigits;
    // The value is the digits times ten to this power; held within
    // +-2^40, far beyond what any double can reach.
    std::int64_t m_nExponent = 0;
};
