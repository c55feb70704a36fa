/*
 * Builds a quantity's SI factor and its label from unit terms. AddTerm clones each term onto the
 * head of one of two chains and folds its factor into m_dFactor; GetLabel later writes both chains
 * into the cached m_szLabel, which AddTerm marks as stale. The destructor deletes the clones of
 * both chains.
 */
#include "units/Quantity.h"

namespace
{

void DeleteChain(CUnit* pHead)
{
    while (pHead != nullptr)
    {
        // Read before the delete, since the link is gone with the unit.
        CUnit* pNext = pHead->m_pNext;
        delete pHead;
        pHead = pNext;
    }
}

void BuildSideText(const CUnit* pHead, char (&szText)[QUANTITY_SIDE_SIZE])
{
    szText[0] = '\0';
    if (pHead != nullptr)
        pHead->AppendLabels(szText, sizeof szText);
}

} // namespace

CQuantity::~CQuantity()
{
    DeleteChain(m_pNumerator);
    DeleteChain(m_pDenominator);
}

int CQuantity::AddTerm(int nSide, const CUnit& term)
{
    if (nSide != SIDE_NUMERATOR && nSide != SIDE_DENOMINATOR)
        return 0;
    // The chain takes ownership of the clone as its new head.
    CUnit* pLink = term.Clone().release();
    CUnit*& pHead = nSide == SIDE_NUMERATOR ? m_pNumerator : m_pDenominator;
    if (nSide == SIDE_NUMERATOR)
        m_dFactor = term.m_dFactor * m_dFactor;
    else
        m_dFactor = m_dFactor / term.m_dFactor;
    pLink->m_pNext = pHead;
    // AppendLabels walks back through m_pPrevious, so the old head must point to the new one.
    if (pHead != nullptr)
        pHead->m_pPrevious = pLink;
    pHead = pLink;
    m_bLabelValid = 0;
    return 1;
}

const char* CQuantity::GetLabel()
{
    if (m_bLabelValid)
        return m_szLabel;
    char szNumerator[QUANTITY_SIDE_SIZE];
    char szDenominator[QUANTITY_SIDE_SIZE];
    BuildSideText(m_pNumerator, szNumerator);
    BuildSideText(m_pDenominator, szDenominator);
    // Without numerator terms the label starts with "1", as in 1/(C).
    CopyText(m_szLabel, szNumerator[0] != '\0' ? szNumerator : "1");
    if (szDenominator[0] != '\0')
    {
        AppendText(m_szLabel, "/");
        AppendText(m_szLabel, szDenominator);
    }
    m_bLabelValid = 1;
    return m_szLabel;
}
