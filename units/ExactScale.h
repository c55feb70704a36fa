#pragma once

// Converts decimal numbers by an exact factor with a single rounding: the
// result is the double nearest to the exact product (halfway cases to the
// even one), as if the product had been computed with unlimited precision.
// A power of ten only moves the decimal exponent ("64.6" in MPa reads as
// "64.6e6"); any other factor is multiplied out in whole numbers (GMP) and
// divided with its remainder, which settles the rounding.

#include "units/ExactFactor.h"

#include <memory>

class CDecimalNumber;

// One scale converts one value at a time: it keeps its work space from
// value to value, so one object is not for threads at once.
class CExactScale
{
public:
    explicit CExactScale(const CExactFactor& factor = {});
    ~CExactScale();
    CExactScale(CExactScale&&) noexcept;
    CExactScale& operator=(CExactScale&&) noexcept;

    // The nearest double to number x factor: +-0 for zero and for anything
    // nearer to 0 than half the smallest subnormal double, +-infinity from
    // halfway past the largest double on. The sign is the number's.
    double Apply(const CDecimalNumber& number) const;

    // Whether a result kept what its number said: infinity and a zero from
    // a number that is not zero did not.
    enum class Range { Fits, TooLarge, TooSmall };
    static Range RangeOf(const CDecimalNumber& number, double dResult);

private:
    struct CWholeNumbers;

    double ApplyPowerOfTen(const CDecimalNumber& number) const;
    double ApplyWholeNumbers(const CDecimalNumber& number) const;

    int m_nPowerOfTen = 0;
    // The products of the factor's whole numbers; null for a power of ten.
    std::unique_ptr<CWholeNumbers> m_pWholeNumbers;
};
