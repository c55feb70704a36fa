/*
 * Shows the lock's holder in a text control and leaves the answer to the base dialog.
 */
#include "dialogs/LockTakeOverDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CLockTakeOverDlg::CLockTakeOverDlg(fw::Window* pParent) : fw::Dialog(IDD_LOCK_TAKE_OVER, pParent)
{
}

void CLockTakeOverDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_LOCK_HOLDER, m_strHolder);
}
