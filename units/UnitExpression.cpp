/*
 * Reads unit text by recursive descent and works out, side by side, its size in SI units and its
 * powers of length, mass, time and temperature. Parse runs one CUnitReader over the text:
 * Expression splits it into terms, and Term reads a symbol or a parenthesised group with its power
 * and folds it into the results of its caller. Parse stores the results only once the whole text
 * has been read, and Measures then judges the unit by its powers alone.
 */
#include "units/UnitExpression.h"

#include "units/UnitCatalogue.h"
#include "units/UnitConversion.h"

#include <cctype>
#include <cstddef>
#include <string>

namespace
{
using Powers = std::array<int, CUnitExpression::DIMENSION_COUNT>;

constexpr Powers LENGTH_POWERS = {1, 0, 0, 0};
constexpr Powers MASS_POWERS = {0, 1, 0, 0};
constexpr Powers TIME_POWERS = {0, 0, 1, 0};
constexpr Powers TEMPERATURE_POWERS = {0, 0, 0, 1};
// Entries follow the order of CUnitExpression::Dimension, so length * mass / time^2 is {1, 1, -2,
// 0}.
constexpr Powers FORCE_POWERS = {1, 1, -2, 0};
constexpr Powers STRESS_POWERS = {-1, 1, -2, 0};
constexpr Powers DENSITY_POWERS = {-3, 1, 0, 0};
constexpr Powers RATIO_POWERS = {0, 0, 0, 0};
constexpr Powers EXPANSION_POWERS = {0, 0, 0, -1};

struct CSymbol
{
    const char* pszSymbol;
    const char* pszCatalogueLabel;  // the term to take the factor from, or null
    double dFactor;                 // when not from the catalogue
    Powers powers;
};

// Longer symbols first where one begins another ("mm" before "m").
const CSymbol SYMBOLS[] = {
    {"\xC2\xB5m", nullptr, 1.0e-6, LENGTH_POWERS},  // micro sign
    {"\xCE\xBCm", nullptr, 1.0e-6, LENGTH_POWERS},  // Greek mu
    {"um", nullptr, 1.0e-6, LENGTH_POWERS},
    {"mm", "(mm)", 0, LENGTH_POWERS},
    {"cm", "(cm)", 0, LENGTH_POWERS},
    {"m", "(m)", 0, LENGTH_POWERS},
    {"in", "(in)", 0, LENGTH_POWERS},
    {"ft", "(ft)", 0, LENGTH_POWERS},
    {"kg", "(kg)", 0, MASS_POWERS},
    {"g", "(g)", 0, MASS_POWERS},
    {"t", nullptr, 1000.0, MASS_POWERS},
    {"lbm", "(lbm)", 0, MASS_POWERS},
    {"lbf", "(lbf)", 0, FORCE_POWERS},
    {"lb", "(lbm)", 0, MASS_POWERS},
    {"sec", "(sec)", 0, TIME_POWERS},
    {"s", "(sec)", 0, TIME_POWERS},
    {"kN", nullptr, 1000.0, FORCE_POWERS},
    {"N", "(N)", 0, FORCE_POWERS},
    {"dyne", "(dyne)", 0, FORCE_POWERS},
    {"dyn", "(dyne)", 0, FORCE_POWERS},
    {"kip", nullptr, 4448.22, FORCE_POWERS},
    {"Pa", "(Pa)", 0, STRESS_POWERS},
    {"kPa", nullptr, 1.0e3, STRESS_POWERS},
    {"MPa", "(MPa)", 0, STRESS_POWERS},
    {"GPa", nullptr, 1.0e9, STRESS_POWERS},
    {"bar", nullptr, 1.0e5, STRESS_POWERS},
    {"psi", "(psi)", 0, STRESS_POWERS},
    {"ksi", nullptr, 6894755.0, STRESS_POWERS},
    {"psf", "(psf)", 0, STRESS_POWERS},
    {"K", nullptr, 1.0, TEMPERATURE_POWERS},
    {"\xC2\xB0" "C", "(C)", 0, TEMPERATURE_POWERS},
    {"degC", "(C)", 0, TEMPERATURE_POWERS},
    {"C", "(C)", 0, TEMPERATURE_POWERS},
    {"\xC2\xB0" "F", "(F)", 0, TEMPERATURE_POWERS},
    {"degF", "(F)", 0, TEMPERATURE_POWERS},
    {"F", "(F)", 0, TEMPERATURE_POWERS},
    {"ppm", nullptr, 1.0e-6, RATIO_POWERS},
    {"%", nullptr, 0.01, RATIO_POWERS},
    {"~", "~", 0, RATIO_POWERS},
};

// Superscript digits in UTF-8.
struct CSuperscript
{
    const char* pszText;
    int nValue;
};
const CSuperscript SUPERSCRIPTS[] = {
    {"\xC2\xB2", 2}, {"\xC2\xB3", 3}, {"\xE2\x81\xB4", 4}, {"\xC2\xB9", 1}};

// A unit's size as a double, rounded after each term as the unit systems
// compose their factors, and exactly.
struct CSize
{
    double dFactor = 1.0;
    CExactFactor exact;

    // Applies a term to both forms of the size in one step, so that the rounded and the exact
    // value keep describing the same unit.
    void Take(const CSize& term, bool bMultiply)
    {
        if (bMultiply)
        {
            dFactor = term.dFactor * dFactor;
            exact.MultiplyBy(term.exact);
        }
        else
        {
            dFactor = dFactor / term.dFactor;
            exact.DivideBy(term.exact);
        }
    }
};

// Rows with a catalogue label carry 0 as their own factor, so the label must be spelled exactly as
// the catalogue has it.
double SymbolFactor(const CSymbol& symbol)
{
    if (symbol.pszCatalogueLabel == nullptr)
        return symbol.dFactor;
    const CUnit* pTerm = FindUnitTerm(symbol.pszCatalogueLabel);
    return pTerm ? pTerm->m_dFactor : symbol.dFactor;
}

// A cursor over the text that moves forward only. It holds a view, so the text must outlive the
// reader. After a failed read the cursor and the results may be half advanced, and the caller
// drops them.
class CUnitReader
{
public:
    explicit CUnitReader(std::string_view text) : m_text(text) {}

    // An expression up to the end of the text or a closing parenthesis.
    bool Expression(CSize& size, Powers& powers, bool bInParentheses)
    {
        // The side holds until the next operator, and terms may follow each other without one. In
        // "(kg)/(m)(m)(m)" all three (m) therefore divide, which gives length -3 and mass 1.
        int nSide = 1;
        bool bAny = false;
        bool bOperator = false;  // an operator waits for its term
        for (;;)
        {
            SkipSpaces();
            // Empty text succeeds here with size 1 and no powers, which makes it a ratio; empty
            // parentheses are refused below because bAny is still false.
            if (AtEnd())
                return !bInParentheses && !bOperator;
            // The parenthesis is left unread for the Term that opened the group; at the top level
            // it is an error.
            if (Peek() == ')')
                return bInParentheses && bAny && !bOperator;
            const bool bDivide = Take("/");
            if (bDivide || Take("*") || Take("\xC2\xB7") || Take("."))
            {
                // Refuses an operator at the start, as in "/m", and two in a row, as in "m//s".
                if (bOperator || !bAny)
                    return false;
                nSide = bDivide ? -1 : 1;
                bOperator = true;
                continue;
            }
            if (!Term(nSide, size, powers))
                return false;
            bAny = true;
            bOperator = false;
        }
    }

    bool AtEnd() const { return m_nPos >= m_text.size(); }

private:
    // Call only when AtEnd is false.
    char Peek() const { return m_text[m_nPos]; }

    // The cursor never passes the end of the text, so substr stays in range; at the end it yields
    // an empty view, which matches no token.
    bool Take(std::string_view token)
    {
        if (m_text.substr(m_nPos, token.size()) != token)
            return false;
        m_nPos += token.size();
        return true;
    }

    void SkipSpaces()
    {
        while (!AtEnd() && Peek() == ' ')
            ++m_nPos;
    }

    // A term and its power, multiplied into or divided out of the result
    // one factor at a time, as the unit systems compose their quantities.
    bool Term(int nSide, CSize& size, Powers& powers)
    {
        // A group is gathered on its own first, so that a power after the closing parenthesis
        // applies to all of it: "(m/s)^2" gives length 2 and time -2.
        CSize termSize;
        Powers termPowers{};
        if (Take("("))
        {
            if (!Expression(termSize, termPowers, true) || !Take(")"))
                return false;
        }
        else if (Take("1"))
        {
        }
        else if (!Symbol(termSize, termPowers))
            return false;
        const int nPower = Power();
        if (nPower == 0)
            return false;
        const int nTimes = nPower < 0 ? -nPower : nPower;
        // A negative power swaps the side: in "m/s^-2" the seconds are multiplied in twice.
        const int nSign = nPower < 0 ? -nSide : nSide;
        for (int n = 0; n < nTimes; ++n)
            size.Take(termSize, nSign > 0);
        // With "lbf*s^2/in^4" the powers go from {1, 1, -2, 0} through {1, 1, 0, 0} to {-3, 1, 0,
        // 0}, a density.
        for (std::size_t d = 0; d < powers.size(); ++d)
            powers[d] += nSign * nTimes * termPowers[d];
        return true;
    }

    bool Symbol(CSize& size, Powers& powers)
    {
        for (const CSymbol& symbol : SYMBOLS)
        {
            const std::string_view name = symbol.pszSymbol;
            if (m_text.substr(m_nPos, name.size()) != name)
                continue;
            // "ms" is not "m" followed by "s".
            const std::size_t nAfter = m_nPos + name.size();
            // A digit may follow a symbol, since "cm3" means a power. The cast is needed because
            // isalpha is undefined for negative char values, which UTF-8 bytes can be.
            if (nAfter < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[nAfter])))
                continue;
            m_nPos = nAfter;
            size.dFactor = SymbolFactor(symbol);
            // The exact form starts from the same factor as the double, whether that came from the
            // catalogue or from the table row.
            size.exact = CExactFactor::OfCatalogueValue(size.dFactor);
            powers = symbol.powers;
            return true;
        }
        return false;
    }

    // "^3", "^-1", "3" or a superscript digit; 1 without any, 0 when bad.
    int Power()
    {
        for (const CSuperscript& superscript : SUPERSCRIPTS)
            if (Take(superscript.pszText))
                return superscript.nValue;
        const bool bCaret = Take("^");
        const bool bNegative = bCaret && Take("-");
        int nValue = 0;
        bool bDigits = false;
        // Reading stops once the value has two digits, so the power is at most 99; it cannot
        // overflow, and the loop in Term stays short.
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek())) && nValue < 10)
        {
            nValue = nValue * 10 + (Peek() - '0');
            ++m_nPos;
            bDigits = true;
        }
        // No digits means power 1, but after a caret they are required: "m^" returns 0, which Term
        // refuses just as it does "m^0".
        if (!bDigits)
            return bCaret ? 0 : 1;
        return bNegative ? -nValue : nValue;
    }

    std::string_view m_text;
    std::size_t m_nPos = 0;
};
}  // namespace

int CUnitExpression::Parse(std::string_view text)
{
    CSize size;
    Powers powers{};
    CUnitReader reader(text);
    if (!reader.Expression(size, powers, false) || !reader.AtEnd())
        return 0;
    m_dFactor = size.dFactor;
    m_exactFactor = size.exact;
    m_nPowers = powers;
    return 1;
}

// The factor plays no part: "psi" and "MPa" both measure Stress, and "%" measures Poisson's Ratio.
// Pressure, Stress and Strength share one set of powers, so a unit of one is accepted for all
// three.
int CUnitExpression::Measures(int nSlot) const
{
    constexpr int QUANTITY_PRESSURE = 21;
    constexpr int QUANTITY_STRENGTH = 28;
    switch (nSlot)
    {
    case QUANTITY_DENSITY:
        return m_nPowers == DENSITY_POWERS;
    case QUANTITY_POISSONS_RATIO:
        return m_nPowers == RATIO_POWERS;
    case QUANTITY_PRESSURE:
    case QUANTITY_STRESS:
    case QUANTITY_STRENGTH:
        return m_nPowers == STRESS_POWERS;
    case QUANTITY_THERMAL_EXPANSION:
        return m_nPowers == EXPANSION_POWERS;
    default:
        return 0;
    }
}
