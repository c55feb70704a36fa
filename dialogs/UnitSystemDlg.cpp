#include "dialogs/UnitSystemDlg.h"

#include "res/ResourceIds.h"

CUnitSystemDlg::CUnitSystemDlg(fw::Window* pParent) : fw::Dialog(IDD_UNIT_SYSTEM, pParent)
{
}

bool CUnitSystemDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    CheckRadioButton(IDC_UNIT_SI_METER, IDC_UNIT_US_INCH, ButtonOfSelection(m_nSelection));
    // The keyboard starts on the system checked: an arrow moves to the next
    // one and checks it, Enter chooses it.
    FocusControl(ButtonOfSelection(m_nSelection));
    return false;
}

void CUnitSystemDlg::OnClicked(int id)
{
    // The Help button has no action.
    if (IsSystemButton(id))
        m_nSelection = id - IDC_UNIT_SI_METER;
    else
        fw::Dialog::OnClicked(id);
}

void CUnitSystemDlg::OnDoubleClicked(int id)
{
    // The click before it has already set the selection.
    if (IsSystemButton(id))
        OnOK();
}

bool CUnitSystemDlg::IsSystemButton(int id)
{
    return id >= IDC_UNIT_SI_METER && id <= IDC_UNIT_US_INCH;
}

int CUnitSystemDlg::ButtonOfSelection(int nSelection)
{
    // A selection that names no system shows the first one.
    return nSelection >= 1 && nSelection <= 4 ? IDC_UNIT_SI_METER + nSelection : IDC_UNIT_SI_METER;
}
