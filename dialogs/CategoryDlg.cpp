/*
 * Binds the category name field to m_strName, with a limit of 19 characters.
 */
#include "dialogs/CategoryDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CCategoryDlg::CCategoryDlg(fw::Window* pParent) : fw::Dialog(IDD_CATEGORY, pParent)
{
}

void CCategoryDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_CATEGORY_NAME, m_strName, 19);
}
