/*
 * Turns doubles into the shortest decimal text that reads back as the same value. ShortestDigits
 * splits a number into its digits and the position of the decimal point, and the two public
 * functions lay these out differently. ShortestText marks whole numbers with ".0" and changes to
 * an exponent for very large or small values, while PlainDecimalText does neither.
 */
#include "tool/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace
{

// Fixed notation is used for decimal points from 10^-4 up to 10^15, as the
// JSON writer does; beyond, scientific notation with a two-digit exponent.
constexpr int SMALLEST_FIXED_POINT = -3;
constexpr int LARGEST_FIXED_POINT = 15;

// Pads to two digits: 5 gives "e+05", -123 gives "e-123".
std::string ExponentText(int nExponent)
{
    std::string text = nExponent < 0 ? "e-" : "e+";
    const int nMagnitude = std::abs(nExponent);
    if (nMagnitude < 10)
        text += '0';
    return text + std::to_string(nMagnitude);
}

// digits * 10^(nPoint - digits.size()), digits without leading zeros.
std::string FormatDigits(const std::string& digits, int nPoint)
{
    const int nDigits = static_cast<int>(digits.size());
    // Whole numbers: "15" with point 4 becomes "1500.0".
    if (nDigits <= nPoint && nPoint <= LARGEST_FIXED_POINT)
        return digits + std::string(static_cast<std::size_t>(nPoint - nDigits), '0') + ".0";
    if (0 < nPoint && nPoint <= LARGEST_FIXED_POINT)
        return digits.substr(0, static_cast<std::size_t>(nPoint)) + "." + digits.substr(static_cast<std::size_t>(nPoint));
    // "15" with point -3 becomes "0.00015"; with point -4 it falls through to "1.5e-05".
    if (SMALLEST_FIXED_POINT <= nPoint && nPoint <= 0)
        return "0." + std::string(static_cast<std::size_t>(-nPoint), '0') + digits;
    const std::string mantissa = nDigits == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
    return mantissa + ExponentText(nPoint - 1);
}

} // namespace

// Shortest round-trip digits of |dValue| without leading zeros, and the
// position of the decimal point relative to the first digit.
static void ShortestDigits(double dValue, std::string& digits, int& nPoint)
{
    char szBuffer[64];
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, std::fabs(dValue),
                                      std::chars_format::scientific);
    const std::string scientific(szBuffer, result.ptr);
    const std::size_t nE = scientific.find('e');
    digits = scientific.substr(0, nE);
    // Drops the decimal point: 1500 arrives as "1.5e+03" and leaves as digits "15" with point 4. A
    // single digit has no point to drop.
    if (digits.size() > 1)
        digits.erase(1, 1);
    nPoint = std::atoi(scientific.c_str() + nE + 1) + 1;
}

std::string ShortestText(double dValue)
{
    // Infinities and NaN have no digits and exponent to split, so they are written directly.
    if (!std::isfinite(dValue))
    {
        char szBuffer[64];
        const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dValue);
        return std::string(szBuffer, result.ptr);
    }
    std::string digits;
    int nPoint = 0;
    ShortestDigits(dValue, digits, nPoint);
    // signbit also sees the sign of negative zero, which becomes "-0.0".
    return (std::signbit(dValue) ? "-" : "") + FormatDigits(digits, nPoint);
}

std::string PlainDecimalText(double dValue)
{
    if (!std::isfinite(dValue))
        return ShortestText(dValue);
    // Both zeros give "0", without a sign.
    if (dValue == 0.0)
        return "0";
    std::string digits;
    int nPoint = 0;
    ShortestDigits(dValue, digits, nPoint);
    const int nDigits = static_cast<int>(digits.size());
    std::string text;
    // 0.00001 has digit "1" and point -4, so four zeros go in between; 1500 becomes "1500", and
    // 1e20 is written out with all its zeros.
    if (nPoint <= 0)
        text = "0." + std::string(static_cast<std::size_t>(-nPoint), '0') + digits;
    else if (nPoint >= nDigits)
        text = digits + std::string(static_cast<std::size_t>(nPoint - nDigits), '0');
    else
        text = digits.substr(0, static_cast<std::size_t>(nPoint)) + "." +
               digits.substr(static_cast<std::size_t>(nPoint));
    return (std::signbit(dValue) ? "-" : "") + text;
}
