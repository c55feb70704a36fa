/*
 * Turns the text of a material index into a list of properties with exact fractional powers, then
 * evaluates that list and writes its unit. Parse runs a recursive reader over the text: Product
 * joins factors, Factor reads a name, a 1 or a group, and Power and Number read what follows a ^.
 * The resulting fractions pass through Reduce, which keeps them in lowest terms and within bounds.
 * ValueOf and UnitText go through the same factors and ask for the same unit per property, so a
 * value and its unit text belong together.
 */
#include "selection/MaterialIndex.h"

#include "selection/AxisUnit.h"

#include <cctype>
#include <cmath>
#include <numeric>

namespace
{
// In the order of MATERIAL_PROPERTIES.
constexpr const char* SHORT_NAMES[PROPERTY_COUNT] = {"E", "alpha", "nu", "sy", "syc", "su", "suc", "rho"};

// Fractions grow with each product; an index written by a person never
// comes near, so anything beyond is refused rather than overflowed.
constexpr std::int64_t MAX_FRACTION_PART = 1000000;
// Bounds the recursion between Product and Factor, so a long run of "(" ends in an error instead
// of using up the stack. Sixteen levels are accepted, the seventeenth is refused.
constexpr int MAX_NESTING = 16;

using CPower = CMaterialIndex::CPower;

// Brings a fraction to lowest terms with the sign in the numerator: 6/-4 becomes -6/4, then -3/2.
// Zero becomes 0/1, since gcd(0, n) is n, so callers need only look at the numerator. The
// denominator must not be 0. On failure power is left as it was.
bool Reduce(std::int64_t nNumerator, std::int64_t nDenominator, CPower& power)
{
    if (nDenominator < 0)
    {
        nNumerator = -nNumerator;
        nDenominator = -nDenominator;
    }
    const std::int64_t nDivisor = std::gcd(nNumerator, nDenominator);
    if (nDivisor > 1)
    {
        nNumerator /= nDivisor;
        nDenominator /= nDivisor;
    }
    if (std::llabs(nNumerator) > MAX_FRACTION_PART || nDenominator > MAX_FRACTION_PART)
        return false;
    power = {nNumerator, nDenominator};
    return true;
}

bool Multiply(const CPower& a, const CPower& b, CPower& product)
{
    // Both parts of a reduced power are at most 1000000 in size, so these products stay within
    // 10^12 and cannot overflow 64 bits before Reduce checks them. The result may be one of the
    // operands, as it is written last.
    return Reduce(a.nNumerator * b.nNumerator, a.nDenominator * b.nDenominator, product);
}

bool Add(const CPower& a, const CPower& b, CPower& sum)
{
    // 1/2 + 1/3 gives (1*3 + 1*2) / (2*3) = 5/6.
    return Reduce(a.nNumerator * b.nDenominator + b.nNumerator * a.nDenominator, a.nDenominator * b.nDenominator,
                  sum);
}

bool IsNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::size_t PropertyNamed(std::string_view name)
{
    // Short name and key are equally good, in either case of letters. PROPERTY_COUNT, one past the
    // last index, stands for not found.
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (SameWord(name, SHORT_NAMES[i]) || SameWord(name, MATERIAL_PROPERTIES[i].pszKey))
            return i;
    return PROPERTY_COUNT;
}

std::string PropertyNames()
{
    std::string strNames;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        strNames += (i == 0 ? "" : ", ") + std::string(SHORT_NAMES[i]) + " (" + MATERIAL_PROPERTIES[i].pszKey + ")";
    return strNames;
}

// A recursive reader of the index's text; each group in parentheses one
// level, at most MAX_NESTING deep.
class CIndexReader
{
public:
    explicit CIndexReader(std::string_view text) : m_text(text) {}

    bool Read(std::vector<CMaterialIndex::CFactor>& factors, std::string& strError)
    {
        // Blanks go first so that a text of blanks alone is reported as empty, not as a missing
        // property.
        SkipBlanks();
        if (m_nAt == m_text.size())
        {
            strError = "the index is empty";
            return false;
        }
        if (!Product(factors, 0))
        {
            strError = m_strError;
            return false;
        }
        SkipBlanks();
        // Product stops at the first thing that is not an operator. For "E rho" it returns after
        // E, and the rest, "rho", is quoted in the error.
        if (m_nAt != m_text.size())
        {
            strError = "\"" + std::string(m_text.substr(m_nAt)) + "\" is not understood; factors are joined by * and /";
            return false;
        }
        // Reached by "1", and by "E/E", whose powers cancel.
        if (factors.empty())
        {
            strError = "the index uses no property";
            return false;
        }
        return true;
    }

private:
    void SkipBlanks()
    {
        while (m_nAt < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_nAt])))
            ++m_nAt;
    }

    bool Take(std::string_view token)
    {
        // Blanks are skipped even when the token does not follow, which is why they may stand
        // between any two tokens, as in "E ^ 0.5". The token itself is consumed only on a match.
        SkipBlanks();
        if (m_text.substr(m_nAt).starts_with(token))
        {
            m_nAt += token.size();
            return true;
        }
        return false;
    }

    bool Fail(std::string strError)
    {
        // The first message is kept, so the place that noticed the trouble describes it. Returning
        // false lets callers end with "return Fail(...)".
        if (m_strError.empty())
            m_strError = std::move(strError);
        return false;
    }

    // factor { (* | · | /) factor }
    bool Product(std::vector<CMaterialIndex::CFactor>& factors, int nDepth)
    {
        bool bDivide = false;
        do
        {
            // A list of its own for each factor, because a division or a power applies to the
            // whole factor and to nothing read before it.
            std::vector<CMaterialIndex::CFactor> factor;
            if (!Factor(factor, nDepth))
                return false;
            for (CMaterialIndex::CFactor& part : factor)
            {
                // Dividing by a group negates each of its powers: 1/(E*rho) gives E^-1 and rho^-1.
                if (bDivide)
                    part.power.nNumerator = -part.power.nNumerator;
                if (!Join(factors, part))
                    return Fail("the powers of the index are too finely divided");
            }
            // A "/" holds for the next factor only, so E/rho*sy is E^1, rho^-1, sy^1. It is tried
            // first because its result must be stored for the next round; "*" and "·" leave
            // bDivide false.
            bDivide = Take("/");
        } while (bDivide || Take("*") || Take("\xC2\xB7"));
        return true;
    }

    // Merges a factor into the list so that a property appears there at most once: E*E^0.5 becomes
    // E^(3/2).
    static bool Join(std::vector<CMaterialIndex::CFactor>& factors, const CMaterialIndex::CFactor& part)
    {
        for (auto it = factors.begin(); it != factors.end(); ++it)
        {
            if (it->nProperty != part.nProperty)
                continue;
            if (!Add(it->power, part.power, it->power))
                return false;
            // Powers that cancel are removed to keep the rule that a factor's power is never 0.
            // The return must follow at once, as the erase invalidates the iterator.
            if (it->power.nNumerator == 0)
                factors.erase(it);
            return true;
        }
        factors.push_back(part);
        return true;
    }

    // name [^ power] | 1 | ( product ) [^ power]
    bool Factor(std::vector<CMaterialIndex::CFactor>& factor, int nDepth)
    {
        SkipBlanks();
        if (Take("("))
        {
            if (nDepth >= MAX_NESTING)
                return Fail("the index nests too many parentheses");
            if (!Product(factor, nDepth + 1))
                return false;
            if (!Take(")"))
                return Fail("a \")\" is missing");
        }
        else if (m_nAt < m_text.size() && m_text[m_nAt] == '1' &&
                 (m_nAt + 1 == m_text.size() || !IsNameCharacter(m_text[m_nAt + 1])))
        {
            // The condition looks one character ahead: "12" or "1a" is not taken as 1 but read as
            // a name below and refused with the list of properties.
            ++m_nAt;  // "1/rho": no property
        }
        else
        {
            const std::size_t nStart = m_nAt;
            while (m_nAt < m_text.size() && IsNameCharacter(m_text[m_nAt]))
                ++m_nAt;
            const std::string_view name = m_text.substr(nStart, m_nAt - nStart);
            if (name.empty())
                return Fail(m_nAt < m_text.size() ? "\"" + std::string(m_text.substr(m_nAt)) + "\" is not a property"
                                                  : std::string("a property is missing at the end"));
            const std::size_t nProperty = PropertyNamed(name);
            if (nProperty == PROPERTY_COUNT)
                return Fail("\"" + std::string(name) + "\" is not a property; the properties are " + PropertyNames());
            factor.push_back({nProperty, {1, 1}});
        }
        // Only one power is read per factor. In E^2^3 the "^3" is left over, and Read reports it.
        if (!Take("^"))
            return true;
        CPower power;
        if (!Power(power))
            return false;
        // The power multiplies each part of a group: (E/rho)^0.5 turns 1 and -1 into 1/2 and -1/2.
        for (CMaterialIndex::CFactor& part : factor)
            if (!Multiply(part.power, power, part.power))
                return Fail("the powers of the index are too finely divided");
        // A power of 0, as in E^0, makes the factor 1, so it is dropped like a cancelled one.
        std::erase_if(factor, [](const CMaterialIndex::CFactor& part) { return part.power.nNumerator == 0; });
        return true;
    }

    // [-] number | ( [-] number [/ [-] number] )
    bool Power(CPower& power)
    {
        if (Take("("))
        {
            CPower numerator;
            if (!Number(numerator))
                return false;
            CPower denominator{1, 1};
            if (Take("/") && !Number(denominator))
                return false;
            // Checked before the division below, where this numerator becomes a denominator and
            // Reduce needs it to be other than 0.
            if (denominator.nNumerator == 0)
                return Fail("a power divides by 0");
            if (!Take(")"))
                return Fail("a \")\" is missing after the power");
            // Divides by multiplying with the reciprocal. For (2/-3) that is 2/1 times 1/-3, and
            // Reduce moves the sign to give -2/3.
            return Multiply(numerator, {denominator.nDenominator, denominator.nNumerator}, power) ||
                   Fail("the power is too finely divided");
        }
        return Number(power);
    }

    // [-] digits [. digits], as an exact fraction
    bool Number(CPower& number)
    {
        const bool bNegative = Take("-");
        SkipBlanks();
        std::int64_t nNumerator = 0;
        std::int64_t nDenominator = 1;
        bool bDigits = false;
        bool bPoint = false;
        // Collects the digits as one integer and counts the decimals in the denominator: "0.25"
        // runs through 0/1, 2/10 and 25/100, which Reduce makes 1/4. A second point ends the
        // number and is left to the caller.
        for (; m_nAt < m_text.size(); ++m_nAt)
        {
            const char c = m_text[m_nAt];
            if (c == '.' && !bPoint)
            {
                bPoint = true;
                continue;
            }
            if (!std::isdigit(static_cast<unsigned char>(c)))
                break;
            bDigits = true;
            nNumerator = nNumerator * 10 + (c - '0');
            if (bPoint)
                nDenominator *= 10;
            // Tested after each digit so that a long number stops here before it can overflow. It
            // allows at most six decimals.
            if (nNumerator > MAX_FRACTION_PART || nDenominator > MAX_FRACTION_PART)
                return Fail("a power has too many digits");
        }
        if (!bDigits)
            return Fail("a power is missing after ^");
        return Reduce(bNegative ? -nNumerator : nNumerator, nDenominator, number) ||
               Fail("a power has too many digits");
    }

    // A view, not a copy: the text must outlive the reader. m_nAt only moves forward; nothing is
    // read twice.
    std::string_view m_text;
    std::size_t m_nAt = 0;
    std::string m_strError;
};

// A unit that holds a "/" or a "·" is bracketed before a power or under a "/".
bool IsCompound(const std::string& strUnit)
{
    return strUnit.find('/') != std::string::npos || strUnit.find("\xC2\xB7") != std::string::npos;
}

std::string Bracketed(const std::string& strUnit)
{
    // Without brackets, "Mg/m³^2" would raise only the metres; it has to be "(Mg/m³)^2".
    return IsCompound(strUnit) ? "(" + strUnit + ")" : strUnit;
}
}  // namespace

std::string CMaterialIndex::CPower::Text() const
{
    if (nDenominator == 1)
        return std::to_string(nNumerator);
    // A fraction that ends as a decimal is written as one: 0.5, 0.25, 1.5.
    std::int64_t nScale = 1;
    // Looks for the smallest power of ten the denominator divides. For 1/4 that is 100, two
    // places; for 2/3 there is none. The limit of 12 places also keeps the product below, at most
    // 10^6 times 10^12, within 64 bits.
    int nPlaces = 0;
    while (nScale % nDenominator != 0 && nPlaces < 12)
    {
        nScale *= 10;
        ++nPlaces;
    }
    if (nScale % nDenominator != 0)
        return "(" + std::to_string(nNumerator) + "/" + std::to_string(nDenominator) + ")";
    const std::int64_t nDigits = std::llabs(nNumerator) * (nScale / nDenominator);
    std::string strDigits = std::to_string(nDigits);
    // Pads with zeros so that a digit stands before the point: 1/4 has the digits "25", padded to
    // "025", and becomes "0.25". 3/2 has "15" and needs no padding for "1.5".
    if (strDigits.size() <= static_cast<std::size_t>(nPlaces))
        strDigits.insert(0, static_cast<std::size_t>(nPlaces) + 1 - strDigits.size(), '0');
    strDigits.insert(strDigits.size() - static_cast<std::size_t>(nPlaces), ".");
    return (nNumerator < 0 ? "-" : "") + strDigits;
}

bool CMaterialIndex::Parse(std::string_view text, CMaterialIndex& index, std::string& strError)
{
    // Read into a local list first, so a text that fails leaves the caller's index unchanged.
    std::vector<CFactor> factors;
    if (!CIndexReader(text).Read(factors, strError))
        return false;
    std::size_t nStart = 0;
    std::size_t nEnd = text.size();
    while (nStart < nEnd && std::isspace(static_cast<unsigned char>(text[nStart])))
        ++nStart;
    while (nEnd > nStart && std::isspace(static_cast<unsigned char>(text[nEnd - 1])))
        --nEnd;
    index.m_strText = std::string(text.substr(nStart, nEnd - nStart));
    index.m_factors = std::move(factors);
    return true;
}

double CMaterialIndex::PowerOf(std::size_t nProperty) const
{
    // The first hit is the whole answer, because Join leaves one factor per property.
    for (const CFactor& factor : m_factors)
        if (factor.nProperty == nProperty)
            return factor.power.Value();
    return 0.0;
}

CMaterialIndex::Outcome CMaterialIndex::ValueOf(const CPropertyValues& stored, int nSystem, double& dValue) const
{
    dValue = 1.0;
    Outcome outcome = Outcome::Value;
    for (const CFactor& factor : m_factors)
    {
        const double dStored = stored[factor.nProperty];
        // Ends at once, so an unset property outweighs a negative one found earlier. A negative
        // one only marks the outcome, as a later property may still be unset.
        if (dStored == 0.0 || !std::isfinite(dStored))
            return Outcome::NoValue;
        if (dStored < 0.0)
            outcome = Outcome::NotPositive;
        else
            dValue *= std::pow(CAxisUnit::ForIndex(factor.nProperty, nSystem).FromSi(dStored), factor.power.Value());
    }
    return outcome;
}

std::string CMaterialIndex::UnitText(int nSystem) const
{
    std::string strAbove;
    std::vector<std::string> below;
    for (const CFactor& factor : m_factors)
    {
        const std::string strUnit = CAxisUnit::ForIndex(factor.nProperty, nSystem).strText;
        if (strUnit.empty())
            continue;
        CPower power = factor.power;
        // The sign only decides the side of the fraction bar; the power itself is written without
        // it.
        power.nNumerator = std::llabs(power.nNumerator);
        const std::string strPowered =
            power.nNumerator == 1 && power.nDenominator == 1 ? strUnit : Bracketed(strUnit) + "^" + power.Text();
        if (factor.power.nNumerator > 0)
            strAbove += (strAbove.empty() ? "" : "\xC2\xB7") + strPowered;
        else
            below.push_back(strPowered);
    }
    if (below.empty())
        return strAbove;
    std::string strBelow;
    for (const std::string& strUnit : below)
        strBelow += (strBelow.empty() ? "" : "\xC2\xB7") + strUnit;
    // Several units, or one that holds a "/" or "·", need brackets under the bar. 1/(E*rho) in GPa
    // and Mg/m³ reads "1/(GPa·Mg/m³)", with "1" standing in for the empty upper side.
    const bool bBracket = below.size() > 1 || IsCompound(strBelow);
    return (strAbove.empty() ? "1" : strAbove) + "/" + (bBracket ? "(" + strBelow + ")" : strBelow);
}

const char* CMaterialIndex::ShortName(std::size_t nProperty)
{
    // An index past the last property gives "" instead of reading beyond the table.
    return nProperty < PROPERTY_COUNT ? SHORT_NAMES[nProperty] : "";
}
