#include "sheet/PropertyValuesPage.h"

#include "framework/DataExchange.h"

CPropertyValuesPage::CPropertyValuesPage(const Table& table)
    : fw::PropertyPage(table.nIDTemplate), m_table(table)
{
}

void CPropertyValuesPage::DoDataExchange(fw::DataExchange& dx)
{
    for (const int nValue : m_table.unitOrder)
        dx.Text(m_table.values[nValue].nUnitId, m_strUnit[nValue]);
    for (int nValue = 0; nValue < VALUE_COUNT; ++nValue)
        ExchangeValue(dx, nValue);
}

// A value is exchanged as a float, except that on saving a text left as it
// was is not read again, so that a stored value no float holds ("inf",
// "nan") cannot keep the page from closing.
void CPropertyValuesPage::ExchangeValue(fw::DataExchange& dx, int nValue)
{
    const int nEditId = m_table.values[nValue].nEditId;
    if (!dx.IsSaving())
    {
        dx.Float(nEditId, m_fValue[nValue]);
        return;
    }
    std::string text;
    dx.Text(nEditId, text);
    if (dx.Failed() || text == m_strTyped[nValue])
        return;
    dx.Float(nEditId, m_fValue[nValue]);
    if (!dx.Failed())
        m_strTyped[nValue] = text;
}
