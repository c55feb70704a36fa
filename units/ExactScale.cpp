#include "units/ExactScale.h"

#include "units/DecimalNumber.h"

#include <gmp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Beyond these powers of ten no double but 0 or infinity is near: the
// largest double is below 1.8e308, half the smallest above 2.4e-324.
constexpr std::int64_t ALWAYS_INFINITE_FROM = 309;
constexpr std::int64_t ALWAYS_ZERO_BELOW = -325;

constexpr int DOUBLE_SIGNIFICAND_BITS = 53;
constexpr long SMALLEST_QUANTUM_POWER = -1074;  // of 2: the smallest subnormal
constexpr long INFINITE_FROM_POWER = 1024;      // of 2

// A GMP whole number for the length of a scope.
class CWhole
{
public:
    CWhole() { mpz_init(m_value); }
    ~CWhole() { mpz_clear(m_value); }
    CWhole(const CWhole&) = delete;
    CWhole& operator=(const CWhole&) = delete;
    mpz_ptr get() { return m_value; }
    mpz_srcptr get() const { return m_value; }

private:
    mpz_t m_value;
};

void MultiplyBy(CWhole& whole, std::uint64_t nValue)
{
    // mpz_import rather than mpz_mul_ui: an unsigned long has 32 bits on
    // Windows.
    CWhole factor;
    mpz_import(factor.get(), 1, 1, sizeof nValue, 0, 0, &nValue);
    mpz_mul(whole.get(), whole.get(), factor.get());
}

void MultiplyByPowerOfTen(mpz_ptr whole, std::int64_t nPower, mpz_ptr power)
{
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(nPower));
    mpz_mul(whole, whole, power);
}

// The product of the whole numbers lies in [10^nLow, 10^nHigh).
void DigitBounds(const std::vector<std::uint64_t>& wholes, std::int64_t& nLow, std::int64_t& nHigh)
{
    nLow = 0;
    nHigh = 0;
    for (const std::uint64_t nValue : wholes)
    {
        const auto nDigits = static_cast<std::int64_t>(std::to_string(nValue).size());
        nLow += nDigits - 1;
        nHigh += nDigits;
    }
}

// Whole numbers a conversion works in, kept from one value to the next so
// that their storage is allocated once.
struct CScratch
{
    CWhole numerator;
    CWhole denominator;
    CWhole work;
    CWhole quotient;
};

// The double nearest to numerator / denominator (whole numbers above 0, in
// the scratch, which this changes), halfway cases to the even one: the
// quotient is cut to the double's quantum (53 bits, or the subnormals'
// fixed quantum) and the remainder rounds it.
double NearestDouble(CScratch& scratch)
{
    mpz_ptr n = scratch.numerator.get();
    mpz_ptr d = scratch.denominator.get();
    mpz_ptr work = scratch.work.get();
    // 2^nPower <= n / d < 2^(nPower + 1)
    long nPower = static_cast<long>(mpz_sizeinbase(n, 2)) - static_cast<long>(mpz_sizeinbase(d, 2));
    if (nPower >= 0)
    {
        mpz_mul_2exp(work, d, static_cast<mp_bitcnt_t>(nPower));
        nPower -= mpz_cmp(n, work) < 0;
    }
    else
    {
        mpz_mul_2exp(work, n, static_cast<mp_bitcnt_t>(-nPower));
        nPower -= mpz_cmp(work, d) < 0;
    }
    if (nPower >= INFINITE_FROM_POWER)
        return std::numeric_limits<double>::infinity();
    const long nQuantum = std::max(nPower - (DOUBLE_SIGNIFICAND_BITS - 1), SMALLEST_QUANTUM_POWER);
    if (nQuantum >= 0)
        mpz_mul_2exp(d, d, static_cast<mp_bitcnt_t>(nQuantum));
    else
        mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(-nQuantum));
    mpz_ptr quotient = scratch.quotient.get();
    mpz_ptr remainder = work;
    mpz_tdiv_qr(quotient, remainder, n, d);
    mpz_mul_2exp(remainder, remainder, 1);
    const int nHalf = mpz_cmp(remainder, d);
    if (nHalf > 0 || (nHalf == 0 && mpz_odd_p(quotient)))
        mpz_add_ui(quotient, quotient, 1);
    // At most 2^53 quanta: exact as a double, and so is the scaling, unless
    // it passes the largest double, which gives infinity as it should.
    return std::ldexp(mpz_get_d(quotient), static_cast<int>(nQuantum));
}
}  // namespace

struct CExactScale::CWholeNumbers
{
    CWhole numerator;
    CWhole denominator;
    CScratch scratch;
    // numerator / denominator lies in (10^nLowPower, 10^nHighPower).
    std::int64_t nLowPower = 0;
    std::int64_t nHighPower = 0;
};

CExactScale::CExactScale(const CExactFactor& factor) : m_nPowerOfTen(factor.PowerOfTen())
{
    if (factor.IsPowerOfTen())
        return;
    m_pWholeNumbers = std::make_unique<CWholeNumbers>();
    mpz_set_ui(m_pWholeNumbers->numerator.get(), 1);
    mpz_set_ui(m_pWholeNumbers->denominator.get(), 1);
    for (const std::uint64_t nValue : factor.Numerator())
        MultiplyBy(m_pWholeNumbers->numerator, nValue);
    for (const std::uint64_t nValue : factor.Denominator())
        MultiplyBy(m_pWholeNumbers->denominator, nValue);
    std::int64_t nNumeratorLow = 0;
    std::int64_t nNumeratorHigh = 0;
    std::int64_t nDenominatorLow = 0;
    std::int64_t nDenominatorHigh = 0;
    DigitBounds(factor.Numerator(), nNumeratorLow, nNumeratorHigh);
    DigitBounds(factor.Denominator(), nDenominatorLow, nDenominatorHigh);
    m_pWholeNumbers->nLowPower = nNumeratorLow - nDenominatorHigh;
    m_pWholeNumbers->nHighPower = nNumeratorHigh - nDenominatorLow;
}

CExactScale::~CExactScale() = default;
CExactScale::CExactScale(CExactScale&&) noexcept = default;
CExactScale& CExactScale::operator=(CExactScale&&) noexcept = default;

double CExactScale::Apply(const CDecimalNumber& number) const
{
    if (number.IsZero())
        return number.m_bNegative ? -0.0 : 0.0;
    const double dMagnitude = m_pWholeNumbers ? ApplyWholeNumbers(number) : ApplyPowerOfTen(number);
    return number.m_bNegative ? -dMagnitude : dMagnitude;
}

CExactScale::Range CExactScale::RangeOf(const CDecimalNumber& number, double dResult)
{
    if (std::isinf(dResult))
        return Range::TooLarge;
    if (dResult == 0.0 && !number.IsZero())
        return Range::TooSmall;
    return Range::Fits;
}

double CExactScale::ApplyPowerOfTen(const CDecimalNumber& number) const
{
    const std::int64_t nPower = number.m_nExponent + m_nPowerOfTen;
    // The value lies in [10^nLeading, 10^(nLeading + 1)).
    const std::int64_t nLeading = nPower + static_cast<std::int64_t>(number.m_strDigits.size()) - 1;
    if (nLeading >= ALWAYS_INFINITE_FROM)
        return std::numeric_limits<double>::infinity();
    if (nLeading < ALWAYS_ZERO_BELOW)
        return 0.0;
    // The same digits with the exponent moved, read by from_chars, which
    // rounds correctly however many digits there are; the text is put
    // together on the stack unless the digits are many.
    constexpr std::size_t STACK_TEXT = 64;
    const std::string& digits = number.m_strDigits;
    std::string heapText;
    char szText[STACK_TEXT];
    char* pText = szText;
    if (digits.size() + 24 > STACK_TEXT)
    {
        heapText.resize(digits.size() + 24);
        pText = heapText.data();
    }
    digits.copy(pText, digits.size());
    char* pEnd = pText + digits.size();
    *pEnd++ = 'e';
    pEnd = std::to_chars(pEnd, pEnd + 22, nPower).ptr;
    double dValue = 0.0;
    const auto result = std::from_chars(pText, pEnd, dValue);
    if (result.ec == std::errc::result_out_of_range)
        return nLeading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return dValue;
}

double CExactScale::ApplyWholeNumbers(const CDecimalNumber& number) const
{
    CWholeNumbers& factor = *m_pWholeNumbers;
    const std::int64_t nPower = number.m_nExponent + m_nPowerOfTen;
    // The digits lie in [10^(nDigits - 1), 10^nDigits), so the value lies
    // in (10^nLow, 10^nHigh); only a value near the doubles' range is
    // worked out.
    const auto nDigits = static_cast<std::int64_t>(number.m_strDigits.size());
    const std::int64_t nLow = nPower + nDigits - 1 + factor.nLowPower;
    const std::int64_t nHigh = nPower + nDigits + factor.nHighPower;
    if (nLow >= ALWAYS_INFINITE_FROM)
        return std::numeric_limits<double>::infinity();
    if (nHigh <= ALWAYS_ZERO_BELOW)
        return 0.0;
    CScratch& scratch = factor.scratch;
    mpz_ptr numerator = scratch.numerator.get();
    mpz_ptr denominator = scratch.denominator.get();
    mpz_set_str(numerator, number.m_strDigits.c_str(), 10);
    mpz_mul(numerator, numerator, factor.numerator.get());
    mpz_set(denominator, factor.denominator.get());
    if (nPower >= 0)
        MultiplyByPowerOfTen(numerator, nPower, scratch.work.get());
    else
        MultiplyByPowerOfTen(denominator, -nPower, scratch.work.get());
    return NearestDouble(scratch);
}
