/*
 * Builds the unit systems once, each under its index and name, and hands them out by index. The
 * set owns them, so a pointer from Get is good only while the set lives.
 */
#include "units/UnitSystemSet.h"

#include "units/UnitSystemFill.h"

namespace
{

constexpr const char* UNIT_SYSTEM_NAMES[UNIT_SYSTEM_COUNT] = {
    "SI units in meter",
    "SI units in centi-meter",
    "SI units in mili-meter",
    "U.S. Customary in feet",
    "U.S. Customary in inch",
};

} // namespace

CUnitSystemSet::CUnitSystemSet()
{
    for (int nIndex = 0; nIndex < UNIT_SYSTEM_COUNT; ++nIndex)
        m_pSystems[nIndex] = std::make_unique<CUnitSystem>(nIndex, UNIT_SYSTEM_NAMES[nIndex]);
    // Must be the index the system was constructed with, since it also picks the terms filled in.
    for (int nIndex = 0; nIndex < UNIT_SYSTEM_COUNT; ++nIndex)
        FillUnitSystem(*m_pSystems[nIndex], nIndex);
}

CUnitSystemSet::~CUnitSystemSet() = default;

CUnitSystem* CUnitSystemSet::Get(int nIndex)
{
    return nIndex >= 0 && nIndex < UNIT_SYSTEM_COUNT ? m_pSystems[nIndex].get() : nullptr;
}

const CUnitSystem* CUnitSystemSet::Get(int nIndex) const
{
    return nIndex >= 0 && nIndex < UNIT_SYSTEM_COUNT ? m_pSystems[nIndex].get() : nullptr;
}
