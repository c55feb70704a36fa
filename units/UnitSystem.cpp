/*
 * Sets up a unit system as a name and a table of numbered, still empty quantities, and gives
 * access to them by slot. The system owns the table, so pointers from GetQuantity are valid only
 * while it lives.
 */
#include "units/UnitSystem.h"

#include <cassert>
#include <cstring>

namespace
{

// A name of 31 or more characters is cut to 29, one of 30 is kept whole.
constexpr std::size_t LONGEST_WHOLE_NAME = 30;
constexpr std::size_t CUT_NAME_LENGTH = 29;

void CopySystemName(char (&szName)[UNIT_SYSTEM_NAME_SIZE], const char* pszName)
{
    const std::size_t nLength = pszName != nullptr ? std::strlen(pszName) : 0;
    const std::size_t nKept = nLength > LONGEST_WHOLE_NAME ? CUT_NAME_LENGTH : nLength;
    // memcpy must not be given a null pointer, even for zero bytes; a null name thus becomes an
    // empty one.
    if (nKept > 0)
        std::memcpy(szName, pszName, nKept);
    szName[nKept] = '\0';
}

} // namespace

CUnitSystem::CUnitSystem(int nIndex, const char* pszName)
    : m_nIndex(nIndex), m_pQuantities(std::make_unique<CQuantity[]>(QUANTITY_COUNT))
{
    CopySystemName(m_szName, pszName);
    for (int nSlot = 0; nSlot < QUANTITY_COUNT; ++nSlot)
        m_pQuantities[nSlot].m_nIndex = nSlot;
}

CUnitSystem::~CUnitSystem() = default;

CQuantity* CUnitSystem::GetQuantity(int nSlot)
{
    // The check disappears in builds with NDEBUG, so callers must keep to the range themselves.
    assert(nSlot >= 0 && nSlot < QUANTITY_COUNT);
    return &m_pQuantities[nSlot];
}

const CQuantity* CUnitSystem::GetQuantity(int nSlot) const
{
    assert(nSlot >= 0 && nSlot < QUANTITY_COUNT);
    return &m_pQuantities[nSlot];
}
