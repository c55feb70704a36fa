/*
 * Exchanges the unit labels and the four values of the page with its controls.
 */
#include "sheet/StructPage.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"
#include "sheet/PageValues.h"

CStructPage::CStructPage() : fw::PropertyPage(IDD_PHYSICAL_CONSTANTS)
{
}

void CStructPage::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_MODULUS_UNIT, m_strModulusUnit);
    dx.Text(IDC_EXPANSION_UNIT, m_strExpansionUnit);
    dx.Text(IDC_DENSITY_UNIT, m_strDensityUnit);
    dx.Text(IDC_POISSON_UNIT, m_strPoissonUnit);
    // ids and values must keep the order of m_strTyped, because the exchange pairs all three by
    // index.
    const int ids[] = {IDC_EXPANSION, IDC_DENSITY, IDC_MODULUS, IDC_POISSON};
    float* const values[] = {&m_fExpansion, &m_fDensity, &m_fModulus, &m_fPoisson};
    ExchangePageValues(dx, ids, values, m_strTyped);
}
