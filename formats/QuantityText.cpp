#include "formats/QuantityText.h"

#include "units/UnitConversion.h"
#include "units/UnitExpression.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace
{
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Reads a number from the start of text; the count of bytes taken, 0 when
// there is none.
std::size_t ReadLeadingNumber(std::string_view text, bool bDecimalComma, double& dValue)
{
    std::string number(text);
    std::size_t nSkip = 0;
    if (!number.empty() && number.front() == '+')
        nSkip = 1;
    if (bDecimalComma)
        for (char& c : number)
            if (c == ',')
                c = '.';
    const char* pBegin = number.data() + nSkip;
    const auto result = std::from_chars(pBegin, number.data() + number.size(), dValue);
    if (result.ec != std::errc() || !std::isfinite(dValue) || (nSkip && *pBegin == '-'))
        return 0;
    return static_cast<std::size_t>(result.ptr - number.data());
}
}  // namespace

bool ReadNumberText(std::string_view text, bool bDecimalComma, double& dValue)
{
    text = Trimmed(text);
    if (bDecimalComma && text.find('.') != std::string_view::npos &&
        text.find(',') != std::string_view::npos)
        return false;  // a thousands separator, or two marks
    return !text.empty() && ReadLeadingNumber(text, bDecimalComma, dValue) == text.size();
}

bool ReadQuantityText(std::string_view text, int nSlot, double& dStorage, std::string& strReason)
{
    text = Trimmed(text);
    // The number ends where a space or the unit begins.
    std::size_t nNumberEnd = 0;
    while (nNumberEnd < text.size() && text[nNumberEnd] != ' ' &&
           ((text[nNumberEnd] >= '0' && text[nNumberEnd] <= '9') || text[nNumberEnd] == '.' ||
            text[nNumberEnd] == ',' || text[nNumberEnd] == '-' || text[nNumberEnd] == '+' ||
            ((text[nNumberEnd] == 'e' || text[nNumberEnd] == 'E') && nNumberEnd > 0 &&
             nNumberEnd + 1 < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[nNumberEnd + 1])) ||
              text[nNumberEnd + 1] == '-' || text[nNumberEnd + 1] == '+'))))
        ++nNumberEnd;
    const std::string_view number = text.substr(0, nNumberEnd);
    const bool bDecimalComma = number.find('.') == std::string_view::npos;
    double dValue = 0.0;
    if (!ReadNumberText(number, bDecimalComma, dValue))
    {
        strReason = "\"" + std::string(text) + "\" does not begin with a number";
        return false;
    }
    const std::string_view unitText = Trimmed(text.substr(nNumberEnd));
    CUnitExpression unit;
    if (!unit.Parse(unitText))
    {
        strReason = "unknown unit \"" + std::string(unitText) + "\" in \"" + std::string(text) + "\"";
        return false;
    }
    if (!unit.Measures(nSlot < 0 ? QUANTITY_POISSONS_RATIO : nSlot))
    {
        strReason = "\"" + std::string(unitText) + "\" in \"" + std::string(text) +
                    "\" is not a unit of this property";
        return false;
    }
    dStorage = dValue * unit.m_dFactor;
    if (!std::isfinite(dStorage))
    {
        strReason = "\"" + std::string(text) + "\" is too large";
        return false;
    }
    return true;
}
