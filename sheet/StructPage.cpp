#include "sheet/StructPage.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CStructPage::CStructPage() : fw::PropertyPage(IDD_PHYSICAL_CONSTANTS)
{
}

void CStructPage::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_MODULUS_UNIT, m_strModulusUnit);
    dx.Text(IDC_EXPANSION_UNIT, m_strExpansionUnit);
    dx.Text(IDC_DENSITY_UNIT, m_strDensityUnit);
    dx.Text(IDC_POISSON_UNIT, m_strPoissonUnit);
    const int ids[] = {IDC_EXPANSION, IDC_DENSITY, IDC_MODULUS, IDC_POISSON};
    float* values[] = {&m_fExpansion, &m_fDensity, &m_fModulus, &m_fPoisson};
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
