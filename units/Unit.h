#pragma once

#include "units/FixedText.h"

#include <cstddef>
#include <memory>

// Threads: any; each object is used by one thread at a time.

inline constexpr std::size_t UNIT_LABEL_SIZE = 32;

// One unit term: its label, the quantity slot it measures and its size in SI
// units. While a term is a link of a quantity's chain, m_pPrevious and m_pNext
// point to its neighbours; the quantity owns the links, a term owns nothing.
class CUnit
{
public:
    constexpr CUnit() = default;
    constexpr CUnit(int nKind, const char* pszLabel, double dFactor)
        : m_nKind(nKind), m_dFactor(dFactor)
    {
        CopyText(m_szLabel, pszLabel);
    }

    // Terms are copied only through Clone, so that no copy shares links.
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;

    // A fresh, unlinked term with the same kind, label and factor.
    std::unique_ptr<CUnit> Clone() const;

    // Appends the labels of the chain that starts at this term, oldest link
    // first, to the text of nSize bytes (cut to fit). 0 when the text is null.
    int AppendLabels(char* pszText, std::size_t nSize) const;

    char m_szLabel[UNIT_LABEL_SIZE] = {};
    int m_nKind = -1;
    double m_dFactor = 1.0;
    CUnit* m_pPrevious = nullptr;
    CUnit* m_pNext = nullptr;
};
