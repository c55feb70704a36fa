#pragma once

#include "units/Quantity.h"

#include <cstddef>
#include <memory>

// Threads: any; each object is used by one thread at a time.

inline constexpr std::size_t UNIT_SYSTEM_NAME_SIZE = 32;
inline constexpr int QUANTITY_COUNT = 34;
inline constexpr int UNIT_SYSTEM_COUNT = 5;

// A named table of the 34 quantities, in slot order.
class CUnitSystem
{
public:
    // A name longer than 30 characters keeps its first 29.
    CUnitSystem(int nIndex, const char* pszName);
    ~CUnitSystem();
    CUnitSystem(const CUnitSystem&) = delete;
    CUnitSystem& operator=(const CUnitSystem&) = delete;

    // The quantity of a slot; callers pass 0 to 33 only.
    CQuantity* GetQuantity(int nSlot);
    const CQuantity* GetQuantity(int nSlot) const;

    char m_szName[UNIT_SYSTEM_NAME_SIZE] = {};
    int m_nIndex = 0;
    std::unique_ptr<CQuantity[]> m_pQuantities;
};
