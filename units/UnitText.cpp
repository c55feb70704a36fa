#include "units/UnitText.h"

#include "units/Quantity.h"
#include "units/UnitCatalogue.h"
#include "units/UnitSystem.h"
#include "units/UnitSystemFill.h"

#include <array>
#include <cctype>
#include <memory>

namespace
{
// Mass, length, time and temperature exponents of a unit.
struct CDimension
{
    std::array<int, 4> exponents{};

    void Add(const CDimension& other, int nSign)
    {
        for (std::size_t i = 0; i < exponents.size(); ++i)
            exponents[i] += nSign * other.exponents[i];
    }
    bool operator==(const CDimension&) const = default;
};

// What the terms of each kind (the slot they measure) are made of.
CDimension DimensionOfKind(int nKind)
{
    switch (nKind)
    {
    case 15: return {{0, 1, 0, 0}};    // length
    case 16: return {{1, 0, 0, 0}};    // mass
    case 31: return {{0, 0, 1, 0}};    // time
    case 11: return {{0, 0, -1, 0}};   // frequency
    case 9: return {{1, 1, -2, 0}};    // force
    case 7: return {{1, 2, -2, 0}};    // energy
    case 20: return {{1, 2, -3, 0}};   // power
    case 27: return {{1, -1, -2, 0}};  // stress
    case 30: return {{0, 0, 0, 1}};    // temperature step
    default: return {};                // angle, ratio
    }
}

// Names in everyday use beside the catalogue's, sized like its terms.
const CUnit EXTRA_TERMS[] = {
    CUnit(27, "GPa", 1.0e9),
    CUnit(27, "kPa", 1.0e3),
    CUnit(27, "ksi", 6894755.0),
    CUnit(30, "K", 1.0),
    CUnit(31, "s", 1.0),
};

const CUnit* FindTerm(std::string_view name)
{
    if (name.starts_with("\u00b0"))  // °C, °F
        name.remove_prefix(2);
    if (name == "~")
        return FindUnitTerm(name);
    if (const CUnit* pTerm = FindUnitTerm("(" + std::string(name) + ")"))
        return pTerm;
    for (const CUnit& term : EXTRA_TERMS)
        if (name == term.m_szLabel)
            return &term;
    return nullptr;
}

CDimension DimensionOfChain(const CUnit* pHead)
{
    CDimension dimension;
    for (const CUnit* pTerm = pHead; pTerm != nullptr; pTerm = pTerm->m_pNext)
        dimension.Add(DimensionOfKind(pTerm->m_nKind), 1);
    return dimension;
}

CDimension DimensionOf(const CQuantity& quantity)
{
    CDimension dimension = DimensionOfChain(quantity.m_pNumerator);
    dimension.Add(DimensionOfChain(quantity.m_pDenominator), -1);
    return dimension;
}

bool IsNameByte(unsigned char c)
{
    return std::isalpha(c) || c == '~' || c >= 0x80;  // ° and µ are two bytes of UTF-8
}

// Reads a unit text term by term into a quantity.
class CUnitReader
{
public:
    CUnitReader(std::string_view text, CQuantity& quantity) : m_text(text), m_quantity(quantity) {}

    bool Read(std::string& strError)
    {
        while (SkipSeparators(), m_nAt < m_text.size())
        {
            if (m_text[m_nAt] == '/')
            {
                ++m_nAt;
                m_nSide = SIDE_DENOMINATOR;
                continue;
            }
            if (m_text[m_nAt] == '1' && !m_bAnyTerm && m_nSide == SIDE_NUMERATOR)
            {
                ++m_nAt;  // "1/C": a numerator without terms
                continue;
            }
            if (!ReadTerm(strError))
                return false;
        }
        return true;
    }

private:
    void SkipSeparators()
    {
        while (m_nAt < m_text.size())
        {
            const char c = m_text[m_nAt];
            if (c == ' ' || c == '*' || c == '.')
                ++m_nAt;
            else if (m_text.substr(m_nAt).starts_with("\u00b7"))  // a middle dot
                m_nAt += 2;
            else
                break;
        }
    }

    bool ReadTerm(std::string& strError)
    {
        const std::size_t nStart = m_nAt;
        std::string_view name;
        if (m_text[m_nAt] == '(')
        {
            const std::size_t nClose = m_text.find(')', m_nAt);
            if (nClose == std::string_view::npos)
                return Refuse(strError, nStart);
            name = m_text.substr(m_nAt + 1, nClose - m_nAt - 1);
            m_nAt = nClose + 1;
        }
        else
        {
            while (m_nAt < m_text.size() && IsNameByte(static_cast<unsigned char>(m_text[m_nAt])) &&
                   !m_text.substr(m_nAt).starts_with("\u00b2") && !m_text.substr(m_nAt).starts_with("\u00b3") &&
                   !m_text.substr(m_nAt).starts_with("\u00b7"))
                ++m_nAt;
            name = m_text.substr(nStart, m_nAt - nStart);
        }
        const CUnit* pTerm = name.empty() ? nullptr : FindTerm(name);
        if (pTerm == nullptr)
        {
            strError = "\"" + std::string(name.empty() ? m_text.substr(nStart, 1) : name) +
                       "\" is not a unit this program knows";
            return false;
        }
        int nPower = 1;
        if (!ReadPower(nPower))
            return Refuse(strError, nStart);
        const int nSide = nPower < 0 ? 1 - m_nSide : m_nSide;
        for (int i = 0; i < (nPower < 0 ? -nPower : nPower); ++i)
            m_quantity.AddTerm(nSide, *pTerm);
        m_bAnyTerm = true;
        return true;
    }

    // "^3", "^-1", "3", "²", "³"; none is a power of 1.
    bool ReadPower(int& nPower)
    {
        const std::string_view rest = m_text.substr(m_nAt);
        if (rest.starts_with("\u00b2") || rest.starts_with("\u00b3"))
        {
            nPower = rest[1] == '\xb2' ? 2 : 3;
            m_nAt += 2;
            return true;
        }
        bool bCaret = false;
        if (!rest.empty() && rest[0] == '^')
        {
            bCaret = true;
            ++m_nAt;
        }
        int nSign = 1;
        if (bCaret && m_nAt < m_text.size() && m_text[m_nAt] == '-')
        {
            nSign = -1;
            ++m_nAt;
        }
        const std::size_t nDigits = m_nAt;
        while (m_nAt < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_nAt])))
            ++m_nAt;
        if (m_nAt == nDigits)
            return !bCaret;
        // A unit has small powers; anything larger is a typing error.
        if (m_nAt - nDigits > 1 || m_text[nDigits] == '0')
            return false;
        nPower = nSign * (m_text[nDigits] - '0');
        return true;
    }

    bool Refuse(std::string& strError, std::size_t nAt) const
    {
        strError = "\"" + std::string(m_text.substr(nAt)) + "\" is not understood as a unit";
        return false;
    }

    std::string_view m_text;
    CQuantity& m_quantity;
    std::size_t m_nAt = 0;
    int m_nSide = SIDE_NUMERATOR;
    bool m_bAnyTerm = false;
};

std::string QuantityNameOf(int nSlot, const CUnitSystem& storage)
{
    return nSlot >= 0 && nSlot < QUANTITY_COUNT ? storage.GetQuantity(nSlot)->m_szName : "a ratio";
}
}  // namespace

bool ParseUnitText(std::string_view text, int nSlot, double& dFactor, std::string& strError)
{
    CQuantity given;
    if (!CUnitReader(text, given).Read(strError))
        return false;

    // What the slot measures, from the storage system's own composition.
    CUnitSystem storage(0, "");
    FillUnitSystem(storage, 0);
    CDimension wanted;
    if (nSlot >= 0 && nSlot < QUANTITY_COUNT)
        wanted = DimensionOf(*storage.GetQuantity(nSlot));
    if (!(DimensionOf(given) == wanted))
    {
        strError = "\"" + std::string(text) + "\" is not a unit of " + QuantityNameOf(nSlot, storage);
        return false;
    }
    dFactor = given.m_dFactor;
    return true;
}
