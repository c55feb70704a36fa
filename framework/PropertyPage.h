#pragma once

#include "framework/Dialog.h"

namespace fw
{

class PropertySheet;

// One tab of a property sheet, built from a child dialog template as a
// dialog is, with the same data exchange. Its window exists while its sheet
// is shown; Enter and Escape on the page answer for the sheet (OK, Cancel).
class PropertyPage : public Dialog
{
public:
    explicit PropertyPage(int templateId);

    // The sheet the page was added to; nullptr before.
    PropertySheet* GetSheet() const { return m_pSheet; }

protected:
    // The page is left (another tab, or the sheet's OK): moves the controls
    // back into the members with validation. False keeps the page in front;
    // the user has then been told why.
    virtual bool OnKillActive();

    void OnOK() override;
    void OnCancel() override;

private:
    friend class PropertySheet;

    // The parent a page's window is built in: the sheet's window while it is open.
    class SheetParent final : public Window
    {
    public:
        QWidget* NativeWidget() const override { return m_pWidget; }
        QWidget* m_pWidget = nullptr;
    };

    SheetParent m_parent;
    PropertySheet* m_pSheet = nullptr;
};

} // namespace fw
