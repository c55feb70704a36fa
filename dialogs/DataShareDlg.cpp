/*
 * Shows one of two dialog resources, chosen by bOneOfMany, and ends with the button's own id when
 * a to-all answer is clicked.
 */
#include "dialogs/DataShareDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CDataShareDlg::CDataShareDlg(fw::Window* pParent, bool bOneOfMany)
    : fw::Dialog(bOneOfMany ? IDD_DATA_SHARE_MANY : IDD_DATA_SHARE, pParent)
{
}

void CDataShareDlg::OnClicked(int id)
{
    if (id == IDC_YES_TO_ALL || id == IDC_NO_TO_ALL)
        EndDialog(id);
    else
        fw::Dialog::OnClicked(id);
}

void CDataShareDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_DATA_SHARE_TYPE, m_strType);
}
