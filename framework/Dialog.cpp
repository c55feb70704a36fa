/*
 * Runs a template-based dialog whose window exists only during a showing. DoModal hands the object
 * to the modal host; CreateDialogWindow builds the window and lets OnInitDialog fill it, and
 * clicks reach OnOK or OnCancel, which end it through EndDialog. The control helpers share
 * m_pWindow and do nothing, or return an empty result, while it is null.
 */
#include "framework/Dialog.h"

#include "framework/DataExchange.h"
#include "framework/DialogWindow.h"
#include "framework/ModalHost.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

namespace fw
{

Dialog::Dialog(int templateId, Window* parent)
    : m_nTemplateId(templateId), m_pParentWnd(parent)
{
}

Dialog::~Dialog()
{
    DestroyDialogWindow();
}

int Dialog::DoModal()
{
    return ModalHost::Current().RunDialog(*this);
}

QWidget* Dialog::NativeWidget() const
{
    return m_pWindow.data();
}

DialogWindow* Dialog::CreateDialogWindow()
{
    // Looked up before the old window is destroyed, so a missing template leaves that window as it
    // was.
    const DialogTemplate* dialogTemplate = ResourceModule::FindDialog(m_nTemplateId);
    if (dialogTemplate == nullptr)
        return nullptr;
    DestroyDialogWindow();
    m_pWindow = new DialogWindow(*this, *dialogTemplate, ParentWidget());
    // OnInitDialog is overridable and may end the dialog or lose its window, so both are checked
    // again before the focus moves.
    if (OnInitDialog() && m_pWindow && !m_pWindow->IsEnded())
        m_pWindow->FocusFirstTabStop();
    return m_pWindow.data();
}

void Dialog::DestroyDialogWindow()
{
    // The QPointer turns null on deletion, so a repeated call deletes nullptr, which has no
    // effect.
    delete m_pWindow.data();
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&)
{
}

void Dialog::OnOK()
{
    // A refused value, or no window, makes UpdateData false and nothing ends.
    if (UpdateData(true))
        EndDialog(ID_OK);
}

void Dialog::OnCancel()
{
    EndDialog(ID_CANCEL);
}

void Dialog::OnClicked(int id)
{
    // An override that skips the base loses this mapping for both ids.
    if (id == ID_OK)
        OnOK();
    else if (id == ID_CANCEL)
        OnCancel();
}

void Dialog::OnDoubleClicked(int)
{
}

void Dialog::OnSelChange(int)
{
}

bool Dialog::UpdateData(bool saveAndValidate)
{
    if (!m_pWindow)
        return false;
    DataExchange dx(*m_pWindow, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void Dialog::EndDialog(int result)
{
    if (m_pWindow)
        m_pWindow->done(result);
}

bool Dialog::HasControl(int id) const
{
    return m_pWindow && m_pWindow->Control(id) != nullptr;
}

std::string Dialog::GetControlText(int id) const
{
    return m_pWindow ? m_pWindow->ControlText(id) : std::string();
}

void Dialog::SetControlText(int id, const std::string& text)
{
    if (m_pWindow)
        m_pWindow->SetControlText(id, text);
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    if (m_pWindow)
        m_pWindow->CheckRadioButton(firstId, lastId, checkId);
}

bool Dialog::IsDlgButtonChecked(int id) const
{
    return m_pWindow && m_pWindow->IsChecked(id);
}

void Dialog::FocusControl(int id)
{
    if (m_pWindow)
        m_pWindow->FocusControl(id, false);
}

void Dialog::SetListItems(int id, const std::vector<std::string>& items)
{
    if (m_pWindow)
        m_pWindow->SetListItems(id, items);
}

int Dialog::GetListSelection(int id) const
{
    // -1 therefore means either no choice or no window.
    return m_pWindow ? m_pWindow->ListSelection(id) : -1;
}

void Dialog::SetListSelection(int id, int index)
{
    if (m_pWindow)
        m_pWindow->SetListSelection(id, index);
}

QWidget* Dialog::ParentWidget() const
{
    return m_pParentWnd != nullptr ? m_pParentWnd->NativeWidget() : nullptr;
}

} // namespace fw
