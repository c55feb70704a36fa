/*
 * Ties m_strType to the dialog's type control through the framework's data exchange.
 */
#include "views/DataShareDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CDataShareDlg::CDataShareDlg(fw::Window* pParent) : fw::Dialog(IDD_DATA_SHARE, pParent)
{
}

void CDataShareDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_DATA_SHARE_TYPE, m_strType);
}
