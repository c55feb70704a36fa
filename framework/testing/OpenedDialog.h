#pragma once

#include "framework/DialogTemplate.h"

class QWidget;

namespace fw
{
class Dialog;
class DialogWindow;
}

namespace fw::testing
{

// The window of a dialog, built as a modal host builds it (OnInitDialog has
// run) but not shown modally, for tests that look at its widgets.
class OpenedDialog
{
public:
    explicit OpenedDialog(Dialog& dialog);
    ~OpenedDialog();
    OpenedDialog(const OpenedDialog&) = delete;
    OpenedDialog& operator=(const OpenedDialog&) = delete;

    // False when the dialog has no template.
    bool IsOpen() const { return m_pWindow != nullptr; }
    QWidget& Window() const;
    QWidget* Control(int id) const;
    const DialogTemplate& Template() const;
    bool IsEnded() const;
    int Result() const;

private:
    Dialog& m_dialog;
    DialogWindow* m_pWindow;
};

} // namespace fw::testing
