/*
 * Reads numbers and quantities with units from text. ReadQuantityText cuts the text into number
 * and unit, has ReadNumberText read the first part, checks that the unit fits the slot, and scales
 * the number into the storage system. Each failure sets a reason and leaves dStorage as it was.
 */
#include "formats/QuantityText.h"

#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitConversion.h"
#include "units/UnitExpression.h"

#include <cctype>

namespace
{
// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}
}  // namespace

bool ReadNumberText(std::string_view text, bool bDecimalComma, CDecimalNumber& number)
{
    text = Trimmed(text);
    // The comma counts as the mark only if the text holds one, so "0.3" is still read with a point
    // when bDecimalComma is set.
    const bool bComma = bDecimalComma && text.find(',') != std::string_view::npos;
    if (bComma && text.find('.') != std::string_view::npos)
        return false;  // a thousands separator, or two marks
    return number.Read(text, bComma ? ',' : '.');
}

std::string ValueRangeReason(const CDecimalNumber& number, double dValue)
{
    switch (CExactScale::RangeOf(number, dValue))
    {
    case CExactScale::Range::TooLarge:
        return "is too large for a double in SI units";
    case CExactScale::Range::TooSmall:
        return "is too small for a double in SI units (write 0 for a value not set)";
    case CExactScale::Range::Fits:
        break;
    }
    return {};
}

bool ReadQuantityText(std::string_view text, int nSlot, double& dStorage, std::string& strReason)
{
    text = Trimmed(text);
    // The number ends where a space or the unit begins.
    std::size_t nNumberEnd = 0;
    // An e belongs to the number only after its first character and before a digit or sign:
    // "5e3Pa" splits after "5e3", but "2eV" after "2".
    while (nNumberEnd < text.size() && text[nNumberEnd] != ' ' &&
           ((text[nNumberEnd] >= '0' && text[nNumberEnd] <= '9') || text[nNumberEnd] == '.' ||
            text[nNumberEnd] == ',' || text[nNumberEnd] == '-' || text[nNumberEnd] == '+' ||
            ((text[nNumberEnd] == 'e' || text[nNumberEnd] == 'E') && nNumberEnd > 0 &&
             nNumberEnd + 1 < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[nNumberEnd + 1])) ||
              text[nNumberEnd + 1] == '-' || text[nNumberEnd + 1] == '+'))))
        ++nNumberEnd;
    const std::string_view numberText = text.substr(0, nNumberEnd);
    const bool bDecimalComma = numberText.find('.') == std::string_view::npos;
    CDecimalNumber number;
    if (!ReadNumberText(numberText, bDecimalComma, number))
    {
        strReason = "\"" + std::string(text) + "\" does not begin with a number";
        return false;
    }
    // For a bare number this is empty and goes through the same two checks as a written unit.
    const std::string_view unitText = Trimmed(text.substr(nNumberEnd));
    CUnitExpression unit;
    if (!unit.Parse(unitText))
    {
        strReason = "unknown unit \"" + std::string(unitText) + "\" in \"" + std::string(text) + "\"";
        return false;
    }
    // A slot below 0 is checked as a plain ratio.
    if (!unit.Measures(nSlot < 0 ? QUANTITY_POISSONS_RATIO : nSlot))
    {
        strReason = "\"" + std::string(unitText) + "\" in \"" + std::string(text) +
                    "\" is not a unit of this property";
        return false;
    }
    // The factor is applied to the decimal number as written, not to a double already rounded. The
    // range is checked on the result, because the unit can push a value out of range.
    const double dValue = CExactScale(unit.m_exactFactor).Apply(number);
    const std::string strRange = ValueRangeReason(number, dValue);
    if (!strRange.empty())
    {
        strReason = "\"" + std::string(text) + "\" " + strRange;
        return false;
    }
    dStorage = dValue;
    return true;
}
