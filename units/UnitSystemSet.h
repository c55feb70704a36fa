#pragma once

#include "units/UnitSystem.h"

#include <array>
#include <memory>

// Threads: any; each object is used by one thread at a time.

// The five unit systems of the program, constructed with their names in index
// order and filled, kept together for the whole run.
class CUnitSystemSet
{
public:
    CUnitSystemSet();
    ~CUnitSystemSet();
    CUnitSystemSet(const CUnitSystemSet&) = delete;
    CUnitSystemSet& operator=(const CUnitSystemSet&) = delete;

    // The system of that index (0 to 4), or null for any other index.
    CUnitSystem* Get(int nIndex);
    const CUnitSystem* Get(int nIndex) const;

private:
    std::array<std::unique_ptr<CUnitSystem>, UNIT_SYSTEM_COUNT> m_pSystems;
};
