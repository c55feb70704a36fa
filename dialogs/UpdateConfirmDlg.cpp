/*
 * Shows the index file's name and ends with RESULT_NO when the ID_CANCEL button is clicked; other
 * clicks go to the base dialog.
 */
#include "dialogs/UpdateConfirmDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CUpdateConfirmDlg::CUpdateConfirmDlg(fw::Window* pParent) : fw::Dialog(IDD_UPDATE_CONFIRM, pParent)
{
}

void CUpdateConfirmDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_UPDATE_INDEX_FILE, m_strIndexFile);
}

void CUpdateConfirmDlg::OnClicked(int id)
{
    if (id == ID_CANCEL)
        EndDialog(RESULT_NO);
    else
        fw::Dialog::OnClicked(id);
}
