#include "framework/PropertyPage.h"

#include "framework/PropertySheet.h"
#include "framework/StandardIds.h"

namespace fw
{

// The base is given the address of a member that it only keeps.
PropertyPage::PropertyPage(int templateId) : Dialog(templateId, &m_parent)
{
}

bool PropertyPage::OnKillActive()
{
    return UpdateData(true);
}

void PropertyPage::OnOK()
{
    if (m_pSheet != nullptr)
        m_pSheet->PressButton(ID_OK);
}

void PropertyPage::OnCancel()
{
    if (m_pSheet != nullptr)
        m_pSheet->PressButton(ID_CANCEL);
}

} // namespace fw
