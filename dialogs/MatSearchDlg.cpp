/*
 * Exchanges the search name with its edit box, passing 19 as the length limit.
 */
#include "dialogs/MatSearchDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CMatSearchDlg::CMatSearchDlg(fw::Window* pParent) : fw::Dialog(IDD_MAT_SEARCH, pParent)
{
}

void CMatSearchDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_SEARCH_NAME, m_strName, 19);
}
