/*
 * Parses one written condition into a property, an operator and bounds in SI units, and tests
 * stored values against it. Parse cuts the property key off the front, picks "between" or an
 * operator, and hands what follows to a CValueReader, which turns each written value into a double
 * in storage units. Holds then compares a stored value directly with those bounds, so no
 * conversion happens per record. A condition is fit for Holds only after Parse returned true,
 * because a failed Parse may leave it partly filled.
 */
#include "selection/PropertyCondition.h"

#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"
#include "units/UnitText.h"

#include <cctype>
#include <cmath>

namespace
{
// "=" holds within this fraction of the value: a value converted from
// another unit system may differ from the stored one in its last bits.
constexpr double EQUAL_TOLERANCE = 1e-9;

// The result is a view into the caller's characters, so it lives no longer than they do.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Only the text is lowered, so word must be given in lower case. A letter or digit right after it
// means a longer word: "android" does not start with the word "and", while "and -5" does.
bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return text.size() == word.size() || !std::isalnum(static_cast<unsigned char>(text[word.size()]));
}

std::string PropertyKeys()
{
    std::string strKeys;
    for (const CMaterialProperty& property : MATERIAL_PROPERTIES)
        strKeys += (strKeys.empty() ? "" : ", ") + std::string(property.pszKey);
    return strKeys;
}

// The number at the start of the text, as written; the rest is its unit.
bool ReadNumber(std::string_view& text, CDecimalNumber& number)
{
    // On return text has lost its number: " 100 GPa" leaves " GPa", which the caller still has to
    // trim.
    text = Trim(text);
    const std::size_t nTaken = number.ReadPrefix(text);
    text.remove_prefix(nTaken);
    return nTaken > 0;
}

// "100 GPa" into SI units, the nearest double to its exact value; without
// a unit, in the display system's unit.
class CValueReader
{
public:
    CValueReader(std::size_t nProperty, int nSystem) : m_nProperty(nProperty), m_nSystem(nSystem) {}

    bool Read(std::string_view text, double& dValue, bool& bHasUnit, std::string& strError) const
    {
        // Kept before ReadNumber eats the front of text, so that messages can quote the value as
        // written.
        const std::string_view whole = Trim(text);
        CDecimalNumber number;
        if (!ReadNumber(text, number))
        {
            strError = "\"" + std::string(whole) + "\" does not start with a number";
            return false;
        }
        const std::string_view unitText = Trim(text);
        bHasUnit = !unitText.empty();
        const int nSlot = MATERIAL_PROPERTIES[m_nProperty].nSlot;
        if (!bHasUnit)
            dValue = InStorageUnits(number);
        else
        {
            CUnitExpression unit;
            if (!ParseUnitText(unitText, nSlot, unit, strError))
            {
                strError = std::string(MATERIAL_PROPERTIES[m_nProperty].pszKey) + ": " + strError;
                return false;
            }
            // The decimal number and the exact factor are combined before anything becomes a
            // double, so 100 GPa gives 1e11 without the rounding of an intermediate double.
            dValue = CExactScale(unit.m_exactFactor).Apply(number);
        }
        return InRange(whole, number, dValue, strError);
    }

    double InStorageUnits(const CDecimalNumber& number) const
    {
        const int nSlot = MATERIAL_PROPERTIES[m_nProperty].nSlot;
        // System 0 is the storage system, so its numbers need no conversion, nor do those of a
        // property that has no quantity.
        if (nSlot == NO_QUANTITY || m_nSystem == 0)
            return CExactScale().Apply(number);
        const CUnitSystemSet systems;
        return ConvertDecimalValue(systems.Get(m_nSystem), systems.Get(0), nSlot, number, nullptr);
    }

    // A bound that no double holds cannot be compared with.
    static bool InRange(std::string_view whole, const CDecimalNumber& number, double dValue,
                        std::string& strError)
    {
        // The written number is passed along because the double alone cannot tell: 1e-400 becomes
        // 0, just as a written 0 does.
        switch (CExactScale::RangeOf(number, dValue))
        {
        case CExactScale::Range::TooLarge:
            strError = "\"" + std::string(whole) + "\" is too large for a double in SI units";
            return false;
        case CExactScale::Range::TooSmall:
            strError = "\"" + std::string(whole) + "\" is too small for a double in SI units";
            return false;
        case CExactScale::Range::Fits:
            break;
        }
        return true;
    }

private:
    std::size_t m_nProperty;
    int m_nSystem;
};

struct COperatorText
{
    const char* pszText;
    CPropertyCondition::Op op;
};

// Longest first, so that "<=" is not read as "<".
constexpr COperatorText OPERATORS[] = {
    {"<=", CPropertyCondition::Op::LessOrEqual}, {">=", CPropertyCondition::Op::GreaterOrEqual},
    {"==", CPropertyCondition::Op::Equal},       {"<", CPropertyCondition::Op::Less},
    {">", CPropertyCondition::Op::Greater},      {"=", CPropertyCondition::Op::Equal},
};

// Takes the text after "between". Both bounds are read on their own first, which shows which of
// them carry a unit; if just one does, the other is read again with that unit.
bool ParseBetween(std::string_view rest, const CValueReader& reader, CPropertyCondition& condition,
                  std::string& strError)
{
    // "a [unit] and b [unit]": a bound without a unit takes the other's.
    std::size_t nAnd = std::string_view::npos;
    // The first "and" that begins the text or follows a space divides the bounds. Writing the
    // limit as i + 3 keeps it from wrapping around when rest is shorter than three characters.
    for (std::size_t i = 0; i + 3 <= rest.size(); ++i)
        if ((i == 0 || rest[i - 1] == ' ') && StartsWithWord(rest.substr(i), "and"))
        {
            nAnd = i;
            break;
        }
    if (nAnd == std::string_view::npos)
    {
        strError = "\"between\" needs two values: between a and b";
        return false;
    }
    const std::string_view lowText = Trim(rest.substr(0, nAnd));
    const std::string_view highText = Trim(rest.substr(nAnd + 3));
    bool bLowUnit = false;
    bool bHighUnit = false;
    if (!reader.Read(lowText, condition.dLow, bLowUnit, strError) ||
        !reader.Read(highText, condition.dHigh, bHighUnit, strError))
        return false;
    // With two units each bound keeps its own: "between 900 MPa and 1 GPa" gives 9e8 and 1e9. With
    // none, both stay in the display system's unit.
    if (bLowUnit != bHighUnit)
    {
        // The unit written once stands for both.
        const std::string_view given = bLowUnit ? lowText : highText;
        std::string_view unitText = given;
        CDecimalNumber ignored;
        // Called only to move unitText past the number, which leaves the unit; the number itself
        // was already read above.
        ReadNumber(unitText, ignored);
        const std::string_view bare = bLowUnit ? highText : lowText;
        double& dBare = bLowUnit ? condition.dHigh : condition.dLow;
        bool bUnit = false;
        // Overwrites the bound that was read in the display unit. For "between 100 and 200 GPa"
        // the low text becomes "100 GPa", so dLow ends as 1e11 beside a dHigh of 2e11.
        if (!reader.Read(std::string(bare) + " " + std::string(Trim(unitText)), dBare, bUnit, strError))
            return false;
    }
    // Must follow the sharing of the unit, since only then are both bounds final: "between 900 and
    // 1 GPa" means 900 GPa and is refused. Equal bounds pass.
    if (condition.dLow > condition.dHigh)
    {
        strError = "between " + std::string(lowText) + " and " + std::string(highText) +
                   ": the first value is above the second";
        return false;
    }
    return true;
}
}  // namespace

bool CPropertyCondition::Parse(std::string_view text, int nSystem, CPropertyCondition& condition,
                               std::string& strError)
{
    const std::string_view whole = Trim(text);
    std::size_t nKeyEnd = 0;
    // The key ends at the first character that is no letter, digit or underscore, so no space is
    // needed: "elastic_modulus>=100 GPa" is cut before ">".
    while (nKeyEnd < whole.size() &&
           (std::isalnum(static_cast<unsigned char>(whole[nKeyEnd])) || whole[nKeyEnd] == '_'))
        ++nKeyEnd;
    const std::string_view key = whole.substr(0, nKeyEnd);
    // Clears whatever the caller's object held, so that dHigh is 0.0 for the operators that do not
    // set it.
    condition = CPropertyCondition{};
    condition.nProperty = FindPropertyKey(key);
    if (key.empty() || condition.nProperty == PROPERTY_COUNT)
    {
        strError = "\"" + std::string(key.empty() ? whole : key) + "\" is not a property; the properties are " +
                   PropertyKeys();
        return false;
    }
    std::string_view rest = Trim(whole.substr(nKeyEnd));
    const CValueReader reader(condition.nProperty, nSystem);
    if (StartsWithWord(rest, "between"))
    {
        condition.op = Op::Between;
        return ParseBetween(Trim(rest.substr(7)), reader, condition, strError);
    }
    const COperatorText* pOperator = nullptr;
    // The first match wins, so the table's order decides. If "=" came before "==", the second "="
    // would be left in front of the number.
    for (const COperatorText& candidate : OPERATORS)
        if (rest.starts_with(candidate.pszText))
        {
            pOperator = &candidate;
            break;
        }
    if (pOperator == nullptr)
    {
        strError = "\"" + std::string(whole) + "\": after the property comes <, <=, >, >=, = or between";
        return false;
    }
    condition.op = pOperator->op;
    rest.remove_prefix(std::char_traits<char>::length(pOperator->pszText));
    bool bHasUnit = false;
    return reader.Read(rest, condition.dLow, bHasUnit, strError);
}

// A strict bound does not ask for 0, even where 0 would satisfy it. For Between an end must itself
// be 0: "between 0 and 5" asks for it, "between -1 and 1" does not.
bool CPropertyCondition::AsksForZero() const
{
    switch (op)
    {
    case Op::Less:
    case Op::Greater:
        return false;
    case Op::Between:
        return dLow == 0.0 || dHigh == 0.0;
    default:
        return dLow == 0.0;
    }
}

bool CPropertyCondition::Holds(double dValue) const
{
    // Comes before the comparisons because 0.0 stands for an unset value: "< 5" would otherwise
    // accept the records that have no value.
    if (dValue == 0.0)
        return AsksForZero();
    switch (op)
    {
    case Op::Less:
        return dValue < dLow;
    case Op::LessOrEqual:
        return dValue <= dLow;
    case Op::Greater:
        return dValue > dLow;
    case Op::GreaterOrEqual:
        return dValue >= dLow;
    case Op::Equal:
        // The tolerance is relative: for a bound of 2e11 it is 200. The other operators compare
        // exactly.
        return std::fabs(dValue - dLow) <= EQUAL_TOLERANCE * std::fabs(dLow);
    case Op::Between:
        return dValue >= dLow && dValue <= dHigh;
    }
    return false;
}
