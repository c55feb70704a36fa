/*
 * Reads decimal text straight into a sign, a digit string and a power of ten, without passing
 * through a double. ReadPrefix scans first and stores its result only once it has found a number,
 * then strips the zeros at both ends and corrects the power to match. Read is the strict form: it
 * runs the same scan and accepts only if every byte was taken.
 */
#include "units/DecimalNumber.h"

#include <algorithm>

namespace
{
// Small enough that a capped value times ten, or a sum with a text's length, stays well inside 64
// bits.
constexpr std::int64_t EXPONENT_LIMIT = std::int64_t{1} << 40;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::int64_t Clamped(std::int64_t nValue)
{
    return std::clamp(nValue, -EXPONENT_LIMIT, EXPONENT_LIMIT);
}

// The exponent after 'e' or 'E' at nPos: its bytes taken (0 when there is
// no complete exponent there) and its value, clamped.
std::size_t ReadExponent(std::string_view text, std::size_t nPos, std::int64_t& nExponent)
{
    if (nPos >= text.size() || (text[nPos] != 'e' && text[nPos] != 'E'))
        return 0;
    // The exponent counts only with a digit after the sign: "5e" and "5e+" are read as 5 and the
    // rest is left to the caller.
    std::size_t n = nPos + 1;
    const bool bNegative = n < text.size() && text[n] == '-';
    if (n < text.size() && (text[n] == '-' || text[n] == '+'))
        ++n;
    if (n >= text.size() || !IsDigit(text[n]))
        return 0;
    std::int64_t nValue = 0;
    // Capping at every digit keeps the next multiplication from overflowing, however many digits
    // the exponent has.
    for (; n < text.size() && IsDigit(text[n]); ++n)
        nValue = std::min(nValue * 10 + (text[n] - '0'), EXPONENT_LIMIT);
    nExponent = bNegative ? -nValue : nValue;
    return n - nPos;
}
}  // namespace

std::size_t CDecimalNumber::ReadPrefix(std::string_view text, char cDecimalMark)
{
    std::size_t n = 0;
    const bool bNegative = n < text.size() && text[n] == '-';
    if (n < text.size() && (text[n] == '-' || text[n] == '+'))
        ++n;
    const std::size_t nIntegerStart = n;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    const std::string_view integer = text.substr(nIntegerStart, n - nIntegerStart);
    std::string_view fraction;
    if (n < text.size() && text[n] == cDecimalMark)
    {
        const std::size_t nFractionStart = n + 1;
        std::size_t nEnd = nFractionStart;
        while (nEnd < text.size() && IsDigit(text[nEnd]))
            ++nEnd;
        fraction = text.substr(nFractionStart, nEnd - nFractionStart);
        // "5." is a number; "." alone is not.
        if (!integer.empty() || !fraction.empty())
            n = nEnd;
    }
    if (integer.empty() && fraction.empty())
        return 0;
    std::int64_t nExponent = 0;
    n += ReadExponent(text, n, nExponent);

    // Members are written from here on only, so the returns of 0 above leave the previous number
    // intact.
    m_bNegative = bNegative;
    m_strDigits.assign(integer);
    m_strDigits.append(fraction);
    const std::size_t nLeading = m_strDigits.find_first_not_of('0');
    if (nLeading == std::string::npos)
    {
        // Zero has one form, no digits and power 0, but keeps its sign: "-0.00e7" stays negative.
        m_strDigits.clear();
        m_nExponent = 0;
        return n;
    }
    m_strDigits.erase(0, nLeading);
    const std::size_t nLast = m_strDigits.find_last_not_of('0');
    const auto nTrailing = static_cast<std::int64_t>(m_strDigits.size() - nLast - 1);
    m_strDigits.resize(nLast + 1);
    // Each fraction digit lowers the power by one and each dropped trailing zero raises it.
    // "12.500e3" has the digits 12500, three of them fraction and two trailing zeros: 125 with the
    // power 3 - 3 + 2 = 2.
    m_nExponent = Clamped(nExponent - static_cast<std::int64_t>(fraction.size()) + nTrailing);
    return n;
}

bool CDecimalNumber::Read(std::string_view text, char cDecimalMark)
{
    // The digits' storage is kept from number to number.
    return !text.empty() && ReadPrefix(text, cDecimalMark) == text.size();
}
