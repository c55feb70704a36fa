/*
 * Creates a dialog's window on construction and destroys it through the same dialog at the end, so
 * the dialog has to outlive this object.
 */
#include "framework/testing/OpenedDialog.h"

#include "framework/Dialog.h"
#include "framework/DialogWindow.h"

namespace fw::testing
{

OpenedDialog::OpenedDialog(Dialog& dialog) : m_dialog(dialog), m_pWindow(dialog.CreateDialogWindow())
{
}

OpenedDialog::~OpenedDialog()
{
    m_dialog.DestroyDialogWindow();
}

QWidget& OpenedDialog::Window() const
{
    // Like the other accessors below, this dereferences the window, so IsOpen must be true first.
    return *m_pWindow;
}

QWidget* OpenedDialog::Control(int id) const
{
    return m_pWindow->Control(id);
}

const DialogTemplate& OpenedDialog::Template() const
{
    return m_pWindow->Template();
}

bool OpenedDialog::IsEnded() const
{
    return m_pWindow->IsEnded();
}

int OpenedDialog::Result() const
{
    return m_pWindow->result();
}

} // namespace fw::testing
