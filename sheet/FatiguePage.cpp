/*
 * Moves the four strengths and their unit labels between the page's members and its controls.
 */
#include "sheet/FatiguePage.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"
#include "sheet/PageValues.h"

CFatiguePage::CFatiguePage() : fw::PropertyPage(IDD_STRESS_LIMITS)
{
}

void CFatiguePage::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_COMP_ULT_UNIT, m_strCompUltUnit);
    dx.Text(IDC_TENS_ULT_UNIT, m_strTensUltUnit);
    dx.Text(IDC_COMP_YIELD_UNIT, m_strCompYieldUnit);
    dx.Text(IDC_TENS_YIELD_UNIT, m_strTensYieldUnit);
    // Both arrays keep the order of m_strTyped, whose indices CMaterialPage::ValueAt relies on:
    // tensile yield is 3.
    const int ids[] = {IDC_COMP_ULT, IDC_TENS_ULT, IDC_COMP_YIELD, IDC_TENS_YIELD};
    float* const values[] = {&m_fCompUlt, &m_fTensUlt, &m_fCompYield, &m_fTensYield};
    ExchangePageValues(dx, ids, values, m_strTyped);
}
