/*
 * Turns floating-point values into text with std::to_chars, so the locale has no influence. Apart
 * from FloatText, a value is first split into its significant digits and the place of its decimal
 * point, and each writer then lays the digits out in plain or scientific notation by its own rule.
 * The digits are either the shortest that read back exactly or are rounded to a given count. Zero
 * and non-finite values are answered before the split, which needs an exponent in the text.
 */
#include "units/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace
{

// Fixed notation is used for decimal points from 10^-4 up to 10^15, as the
// JSON writer does; beyond, scientific notation with a two-digit exponent.
constexpr int SMALLEST_FIXED_POINT = -3;
// Both limits are compared with CDigits::nPoint. 0.0001 has the point at -3 and stays fixed while
// 0.00001 does not; 1e14 has it at 15 and stays fixed, while 1e15 becomes "1e+15".
constexpr int LARGEST_FIXED_POINT = 15;

// Shortest round-trip digits of |dValue| without leading zeros, and the
// position of the decimal point relative to the first digit. Numbers are
// written often enough (a large export writes millions) that this works in
// fixed buffers.
struct CDigits
{
    // Not zero-terminated; the shortest form of a double has at most 17 digits.
    char szDigits[24];
    int nDigits = 0;
    int nPoint = 0;

    // The value must be finite: "inf" and "nan" contain no 'e' to end the digits. 1234.5 is
    // written as "1.2345e+03" and gives the digits 12345 with nPoint 4.
    explicit CDigits(double dValue)
    {
        char szScientific[32];
        const auto result = std::to_chars(szScientific, szScientific + sizeof szScientific,
                                          std::fabs(dValue), std::chars_format::scientific);
        const std::string_view text(szScientific, static_cast<std::size_t>(result.ptr - szScientific));
        const std::size_t nE = text.find('e');
        for (std::size_t i = 0; i < nE; ++i)
            if (text[i] != '.')
                szDigits[nDigits++] = text[i];
        int nExponent = 0;
        const char* pExponent = text.data() + nE + 1;
        // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
        if (*pExponent == '+')
            ++pExponent;
        std::from_chars(pExponent, text.data() + text.size(), nExponent);
        nPoint = nExponent + 1;
    }

    // Digits from nFrom up to but not including nTo, or to the last one when nTo is negative. The
    // view points into this object and must not outlive it.
    std::string_view View(int nFrom = 0, int nTo = -1) const
    {
        const int nEnd = nTo < 0 ? nDigits : nTo;
        return {szDigits + nFrom, static_cast<std::size_t>(nEnd - nFrom)};
    }
};

void AppendExponent(std::string& out, int nExponent)
{
    out += nExponent < 0 ? "e-" : "e+";
    const int nMagnitude = std::abs(nExponent);
    // At least two exponent digits, as printf writes them: 5 gives "e+05", -7 gives "e-07" and 120
    // gives "e+120".
    if (nMagnitude < 10)
        out += '0';
    char szBuffer[8];
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, nMagnitude);
    out.append(szBuffer, result.ptr);
}

// to_chars writes the minus of "-inf" itself, so callers come here before adding a sign of their
// own.
void AppendNonFinite(std::string& out, double dValue)
{
    char szBuffer[16];
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dValue);
    out.append(szBuffer, result.ptr);
}

} // namespace

void AppendShortestText(std::string& out, double dValue)
{
    // Unset values are 0 and common.
    if (dValue == 0.0)
    {
        // -0.0 compares equal to 0.0, so only signbit can keep the sign.
        out += std::signbit(dValue) ? "-0.0" : "0.0";
        return;
    }
    if (!std::isfinite(dValue))
    {
        AppendNonFinite(out, dValue);
        return;
    }
    const CDigits digits(dValue);
    const int nDigits = digits.nDigits;
    const int nPoint = digits.nPoint;
    if (std::signbit(dValue))
        out += '-';
    // The branches go by where the point falls. After the digits, 1200 (12, point 4) is padded to
    // "1200.0"; inside them, 12.5 (125, point 2) is split; before them, 0.00125 (125, point -2)
    // gets two zeros after "0.". The second test relies on the first having taken the values
    // without a fraction.
    if (nDigits <= nPoint && nPoint <= LARGEST_FIXED_POINT)
        out.append(digits.View()).append(static_cast<std::size_t>(nPoint - nDigits), '0').append(".0");
    else if (0 < nPoint && nPoint <= LARGEST_FIXED_POINT)
        out.append(digits.View(0, nPoint)).append(1, '.').append(digits.View(nPoint));
    else if (SMALLEST_FIXED_POINT <= nPoint && nPoint <= 0)
        out.append("0.").append(static_cast<std::size_t>(-nPoint), '0').append(digits.View());
    else
    {
        // A single digit gets no decimal point, as in "1e+20". The exponent is one less than
        // nPoint, because one digit stands before the point.
        out.append(digits.View(0, 1));
        if (nDigits > 1)
            out.append(1, '.').append(digits.View(1));
        AppendExponent(out, nPoint - 1);
    }
}

std::string ShortestText(double dValue)
{
    std::string text;
    AppendShortestText(text, dValue);
    return text;
}

// Writes the value divided by 10^nPowerOfTen by moving the decimal point alone, so the division
// adds no rounding. It never uses an exponent, so very large or small values give long texts.
std::string PlainDecimalText(double dValue, int nPowerOfTen)
{
    if (!std::isfinite(dValue))
        return ShortestText(dValue);
    if (dValue == 0.0)
        return "0";
    const CDigits digits(dValue);
    const int nDigits = digits.nDigits;
    // 64600000 with the power 6 has the digits 646 and its point at 8 - 6 = 2, which gives "64.6".
    const int nPoint = digits.nPoint - nPowerOfTen;
    std::string text = std::signbit(dValue) ? "-" : "";
    if (nPoint <= 0)
        text.append("0.").append(static_cast<std::size_t>(-nPoint), '0').append(digits.View());
    else if (nPoint >= nDigits)
        text.append(digits.View()).append(static_cast<std::size_t>(nPoint - nDigits), '0');
    else
        text.append(digits.View(0, nPoint)).append(1, '.').append(digits.View(nPoint));
    return text;
}

namespace
{
// A double keeps any decimal of up to 15 significant digits, so stopping there drops binary noise:
// 0.1 + 0.2 is written as "0.3".
constexpr int MAX_DECK_DIGITS = 15;

// The magnitude's digits rounded to nDigits significant ones, trailing
// zeros dropped ("12" for 1.2e+05), and the power of ten of the first.
void RoundedDigits(double dValue, int nDigits, std::string& digits, int& nExponent)
{
    // The exponent is read from the rounded text because rounding can carry: 9.96 to two digits is
    // "1.0e+01", so the digits are "1" and the power is 1, not 0.
    char szScientific[40];
    const auto result = std::to_chars(szScientific, szScientific + sizeof szScientific, std::fabs(dValue),
                                      std::chars_format::scientific, nDigits - 1);
    const std::string_view text(szScientific, static_cast<std::size_t>(result.ptr - szScientific));
    const std::size_t nE = text.find('e');
    digits.clear();
    for (std::size_t i = 0; i < nE; ++i)
        if (text[i] != '.')
            digits += text[i];
    // The first digit is always kept.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    nExponent = 0;
    const char* pExponent = text.data() + nE + 1;
    if (*pExponent == '+')
        ++pExponent;
    std::from_chars(pExponent, text.data() + text.size(), nExponent);
}

// The value rounded to nDigits significant digits, trailing zeros dropped,
// in plain and in scientific notation ("1e5" for a deck, "1e+05" as printf
// writes it when bPadded); the shorter one, plain when they are as long.
std::string RoundedText(double dValue, int nDigits, bool bPadded = false)
{
    // 120000 has the digits 12 and the power 5. Unpadded, "1.2e5" is shorter than "120000" and is
    // taken; padded, "1.2e+05" is longer, so the plain form is.
    std::string digits;
    int nExponent = 0;
    RoundedDigits(dValue, nDigits, digits, nExponent);
    const std::string strSign = std::signbit(dValue) ? "-" : "";

    std::string scientific = strSign + digits.substr(0, 1);
    if (digits.size() > 1)
        scientific += "." + digits.substr(1);
    // Unpadded, a zero exponent is left out, which makes both forms equal and the plain one the
    // result.
    if (bPadded)
        AppendExponent(scientific, nExponent);
    else if (nExponent != 0)
        scientific += "e" + std::to_string(nExponent);

    const int nPoint = nExponent + 1;  // digits before the decimal point
    const auto nDigitCount = static_cast<int>(digits.size());
    std::string plain = strSign;
    if (nPoint <= 0)
        plain += "0." + std::string(static_cast<std::size_t>(-nPoint), '0') + digits;
    else if (nPoint >= nDigitCount)
        plain += digits + std::string(static_cast<std::size_t>(nPoint - nDigitCount), '0');
    else
        plain += digits.substr(0, static_cast<std::size_t>(nPoint)) + "." +
                 digits.substr(static_cast<std::size_t>(nPoint));
    return plain.size() <= scientific.size() ? plain : scientific;
}
}  // namespace

// Finds the most digits that fit by dropping one at a time, each time rounding the original value
// so that errors do not add up. -123456.789 in 8 characters goes through "-123456.79" and
// "-123456.8" to "-123457".
std::string DeckNumberText(double dValue, std::size_t nMaxChars)
{
    if (dValue == 0.0)
        return "0";
    if (!std::isfinite(dValue))
        return ShortestText(dValue);
    std::string text = RoundedText(dValue, MAX_DECK_DIGITS);
    // Stops at one digit even when that is still too long: -1e-100 takes seven characters whatever
    // the limit. Zero and non-finite values are not measured against the limit either.
    for (int nDigits = MAX_DECK_DIGITS - 1; text.size() > nMaxChars && nDigits >= 1; --nDigits)
        text = RoundedText(dValue, nDigits);
    return text;
}

std::string SignificantText(double dValue, int nDigits)
{
    if (dValue == 0.0)
        return "0";
    if (!std::isfinite(dValue))
        return ShortestText(dValue);
    // Counts below 1 are raised to 1, since at least one digit is needed. 123456 to three digits
    // becomes "123000", shorter than "1.23e+05".
    return RoundedText(dValue, nDigits < 1 ? 1 : nDigits, true);
}

std::string FloatText(float fValue)
{
    char szText[32];
    // The float overload gives the shortest text that reads back as the same float: "0.1" for
    // 0.1f, where widening to double first would give 0.10000000149011612.
    const auto result = std::to_chars(szText, szText + sizeof szText, fValue);
    return std::string(szText, result.ptr);
}

namespace
{
constexpr int COLUMN_DIGITS = 6;
constexpr int SMALLEST_PLAIN_POWER = -3;  // 0.001
constexpr int LARGEST_PLAIN_POWER = 6;    // below 10^7
}  // namespace

// Here the notation follows from the size of the number alone, not from which text is shorter as
// in RoundedText.
std::string ColumnNumberText(double dValue)
{
    if (!std::isfinite(dValue))
        return ShortestText(dValue);
    if (dValue == 0.0)
        return "0";
    // The digits rounded to six, and the power of the first.
    std::string digits;
    int nPower = 0;
    RoundedDigits(dValue, COLUMN_DIGITS, digits, nPower);

    std::string out = std::signbit(dValue) ? "-" : "";
    const auto nDigits = static_cast<int>(digits.size());
    // The power is that of the rounded digits, so 9999999.6 rounds up to the power 7 and is
    // written "1e+07". Within the limits, 0.00125 (power -3) gets two zeros after "0.", and
    // 1234567 becomes "1234570", its seventh place filled with a zero.
    if (nPower < SMALLEST_PLAIN_POWER || nPower > LARGEST_PLAIN_POWER)
    {
        out.append(1, digits[0]);
        if (nDigits > 1)
            out.append(1, '.').append(digits, 1);
        AppendExponent(out, nPower);
    }
    else if (nPower < 0)
        out.append("0.").append(static_cast<std::size_t>(-nPower - 1), '0').append(digits);
    else if (nPower + 1 >= nDigits)
        out.append(digits).append(static_cast<std::size_t>(nPower + 1 - nDigits), '0');
    else
        out.append(digits, 0, static_cast<std::size_t>(nPower + 1))
            .append(1, '.')
            .append(digits, static_cast<std::size_t>(nPower + 1));
    return out;
}
