#include "sheet/FatiguePage.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CFatiguePage::CFatiguePage() : fw::PropertyPage(IDD_STRESS_LIMITS)
{
}

void CFatiguePage::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_COMP_ULT_UNIT, m_strCompUltUnit);
    dx.Text(IDC_TENS_ULT_UNIT, m_strTensUltUnit);
    dx.Text(IDC_COMP_YIELD_UNIT, m_strCompYieldUnit);
    dx.Text(IDC_TENS_YIELD_UNIT, m_strTensYieldUnit);
    const int ids[] = {IDC_COMP_ULT, IDC_TENS_ULT, IDC_COMP_YIELD, IDC_TENS_YIELD};
    float* values[] = {&m_fCompUlt, &m_fTensUlt, &m_fCompYield, &m_fTensYield};
    for (int i = 0; i < 4; ++i)
    {
        if (!dx.IsSaving())
        {
            dx.Float(ids[i], *values[i]);
            continue;
        }
        // A text left as it was needs no reading: a stored value that no
        // float holds ("inf", "nan") must not keep the page from closing.
        std::string text;
        dx.Text(ids[i], text);
        if (dx.Failed() || text == m_strTyped[i])
            continue;
        dx.Float(ids[i], *values[i]);
        if (!dx.Failed())
            m_strTyped[i] = text;
    }
}
