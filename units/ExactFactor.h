#pragma once

// Threads: any; pure functions and constants.

// The size of a unit in SI units held exactly, as the decimal values of the
// unit catalogue make it: a power of ten times a product of whole numbers
// over a product of whole numbers. (in) is 254 x 10^-4, (lbm)/(in)(in)(in)
// is 4532267 x 10^5 / (254 x 254 x 254), (MPa) is 10^6.

#include <cstdint>
#include <vector>

class CDecimalNumber;
class CQuantity;
class CUnitSystem;

class CExactFactor
{
public:
    // 1.
    CExactFactor() = default;
    // The decimal that a catalogue factor was written as: the shortest
    // digits that read back as the double (0.0254 for 0.0254). The double
    // must be finite and above 0.
    static CExactFactor OfCatalogueValue(double dFactor);
    // A decimal of at most 19 significant digits, above 0.
    static CExactFactor OfDecimal(const CDecimalNumber& number);

    void MultiplyBy(const CExactFactor& other);
    void DivideBy(const CExactFactor& other);

    // Whether the factor is 10 to a whole power, and that power.
    bool IsPowerOfTen() const { return m_numerator.empty() && m_denominator.empty(); }
    int PowerOfTen() const { return m_nPowerOfTen; }
    // The whole numbers above 1 multiplied and divided, without factors of
    // ten; none is in both.
    const std::vector<std::uint64_t>& Numerator() const { return m_numerator; }
    const std::vector<std::uint64_t>& Denominator() const { return m_denominator; }

private:
    // Multiplies or divides by a whole number above 0: its factors of ten
    // go into the power, the rest onto its side or cancels one equal number
    // of the other side.
    void Add(std::uint64_t nValue, bool bMultiply);

    int m_nPowerOfTen = 0;
    std::vector<std::uint64_t> m_numerator;
    std::vector<std::uint64_t> m_denominator;
};

// The exact size of a quantity's unit: the product of its numerator terms'
// catalogue values over the product of its denominator terms'.
CExactFactor ExactFactorOf(const CQuantity& quantity);

// The exact factor that takes a value of the slot from one system's unit to
// the other's: the source quantity's factor over the target's.
CExactFactor ExactConversionFactor(const CUnitSystem& from, const CUnitSystem& to, int nSlot);
