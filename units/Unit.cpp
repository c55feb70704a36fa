#include "units/Unit.h"

std::unique_ptr<CUnit> CUnit::Clone() const
{
    return std::make_unique<CUnit>(m_nKind, m_szLabel, m_dFactor);
}

int CUnit::AppendLabels(char* pszText, std::size_t nSize) const
{
    if (pszText == nullptr)
        return 0;
    // The head of a chain is the term added last: start from the far end.
    const CUnit* pLink = this;
    while (pLink->m_pNext != nullptr)
        pLink = pLink->m_pNext;
    for (;; pLink = pLink->m_pPrevious)
    {
        AppendText(pszText, nSize, pLink->m_szLabel);
        if (pLink == this)
            break;
    }
    return 1;
}
