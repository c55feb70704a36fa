#pragma once

#include "framework/Dialog.h"

// "Unit Systems": picks which of the five unit systems a database is shown
// in. The caller writes the selection before showing the dialog and reads
// it after OK; the dialog converts nothing itself.
class CUnitSystemDlg : public fw::Dialog
{
public:
    explicit CUnitSystemDlg(fw::Window* pParent = nullptr);

    int m_nSelection = 0; // unit system index, 0 to 4

protected:
    bool OnInitDialog() override;
    void OnClicked(int id) override;
    void OnDoubleClicked(int id) override;

private:
    static bool IsSystemButton(int id);
    static int ButtonOfSelection(int nSelection);
};
