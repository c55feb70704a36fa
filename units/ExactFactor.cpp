/*
 * Builds unit factors as a power of ten and two lists of whole numbers, so that no product is ever
 * rounded. A catalogue double is turned back into its shortest decimal, whose digits become one
 * whole number. Products and quotients of factors then pass through Add, which moves tens into the
 * power and cancels equal numbers, keeping the lists in the form that IsPowerOfTen relies on.
 */
#include "units/ExactFactor.h"

#include "units/DecimalNumber.h"
#include "units/Quantity.h"
#include "units/UnitSystem.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace
{
constexpr std::size_t MAX_WHOLE_DIGITS = 19;  // below 2^64

// Expects digits only, at most MAX_WHOLE_DIGITS of them; a longer string could wrap around.
std::uint64_t WholeNumber(std::string_view digits)
{
    std::uint64_t nValue = 0;
    for (const char c : digits)
        nValue = nValue * 10 + static_cast<std::uint64_t>(c - '0');
    return nValue;
}
}  // namespace

CExactFactor CExactFactor::OfCatalogueValue(double dFactor)
{
    char szText[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // at most 17, so they fit a whole number. 0.0254 becomes "2.54e-02" and is then read as 254
    // with the power -4.
    const auto result = std::to_chars(szText, szText + sizeof szText, dFactor, std::chars_format::scientific);
    CDecimalNumber number;
    number.Read(std::string_view(szText, static_cast<std::size_t>(result.ptr - szText)));
    return OfDecimal(number);
}

CExactFactor CExactFactor::OfDecimal(const CDecimalNumber& number)
{
    CExactFactor factor;
    // Such a number gives the factor 1. Zero must not reach Add, where the loop that takes out
    // tens would never end.
    if (number.IsZero() || number.m_strDigits.size() > MAX_WHOLE_DIGITS)
        return factor;
    factor.m_nPowerOfTen = static_cast<int>(number.m_nExponent);
    factor.Add(WholeNumber(number.m_strDigits), true);
    return factor;
}

void CExactFactor::Add(std::uint64_t nValue, bool bMultiply)
{
    std::vector<std::uint64_t>& side = bMultiply ? m_numerator : m_denominator;
    std::vector<std::uint64_t>& other = bMultiply ? m_denominator : m_numerator;
    // 12000 becomes 12 and moves the power by +3 when multiplying, by -3 when dividing.
    while (nValue % 10 == 0)
    {
        nValue /= 10;
        m_nPowerOfTen += bMultiply ? 1 : -1;
    }
    // A remaining 1 is not stored, since IsPowerOfTen takes empty lists to mean that nothing but
    // tens is left.
    if (nValue <= 1)
        return;
    // (ft)/(ft) is exactly 1, as Strain needs it.
    const auto cancelled = std::find(other.begin(), other.end(), nValue);
    // Only equal numbers cancel, and one at a time; common divisors are not sought, so 254 over
    // 508 stays as it is.
    if (cancelled != other.end())
        other.erase(cancelled);
    else
        side.push_back(nValue);
}

// The other factor must be a different object, because Add changes the lists while they are being
// walked.
void CExactFactor::MultiplyBy(const CExactFactor& other)
{
    m_nPowerOfTen += other.m_nPowerOfTen;
    for (const std::uint64_t nValue : other.m_numerator)
        Add(nValue, true);
    for (const std::uint64_t nValue : other.m_denominator)
        Add(nValue, false);
}

// The sides swap: what the other factor multiplies by is divided by here, and its power is
// subtracted.
void CExactFactor::DivideBy(const CExactFactor& other)
{
    m_nPowerOfTen -= other.m_nPowerOfTen;
    for (const std::uint64_t nValue : other.m_numerator)
        Add(nValue, false);
    for (const std::uint64_t nValue : other.m_denominator)
        Add(nValue, true);
}

CExactFactor ExactFactorOf(const CQuantity& quantity)
{
    // Starts at 1, so a quantity with no terms on a side takes nothing from that side. A repeated
    // unit is a repeated term, each multiplied in by itself.
    CExactFactor factor;
    for (const CUnit* pTerm = quantity.m_pNumerator; pTerm != nullptr; pTerm = pTerm->m_pNext)
        factor.MultiplyBy(CExactFactor::OfCatalogueValue(pTerm->m_dFactor));
    for (const CUnit* pTerm = quantity.m_pDenominator; pTerm != nullptr; pTerm = pTerm->m_pNext)
        factor.DivideBy(CExactFactor::OfCatalogueValue(pTerm->m_dFactor));
    return factor;
}

CExactFactor ExactConversionFactor(const CUnitSystem& from, const CUnitSystem& to, int nSlot)
{
    // Both systems must have a quantity for the slot, as the pointers are dereferenced unchecked.
    // From inches (254, power -4) to millimetres (power -3) this gives 254 with the power -1,
    // which is 25.4.
    CExactFactor factor = ExactFactorOf(*from.GetQuantity(nSlot));
    factor.DivideBy(ExactFactorOf(*to.GetQuantity(nSlot)));
    return factor;
}
