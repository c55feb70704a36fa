#pragma once

#include "units/Unit.h"

#include <cstddef>

// Threads: any; each object is used by one thread at a time.

inline constexpr std::size_t QUANTITY_NAME_SIZE = 30;
inline constexpr std::size_t QUANTITY_LABEL_SIZE = 202;
// Work text for one side of a label.
inline constexpr std::size_t QUANTITY_SIDE_SIZE = 200;

inline constexpr int SIDE_NUMERATOR = 0;
inline constexpr int SIDE_DENOMINATOR = 1;

// One quantity of one unit system: a product of unit terms divided by a
// product of unit terms. Owns both chains of terms; each chain's head is the
// term added last.
class CQuantity
{
public:
    CQuantity() = default;
    ~CQuantity();
    CQuantity(const CQuantity&) = delete;
    CQuantity& operator=(const CQuantity&) = delete;

    // Multiplies (SIDE_NUMERATOR) or divides (SIDE_DENOMINATOR) the quantity
    // by a copy of the term. Any other side is refused with 0.
    int AddTerm(int nSide, const CUnit& term);

    // The unit text, such as (kg)/(m)(m)(m); rebuilt only after a new term.
    const char* GetLabel();

    double m_dFactor = 1.0;
    char m_szName[QUANTITY_NAME_SIZE] = {};
    char m_szLabel[QUANTITY_LABEL_SIZE] = {};
    int m_bLabelValid = 0;
    int m_nIndex = -1;
    CUnit* m_pNumerator = nullptr;
    CUnit* m_pDenominator = nullptr;
};
