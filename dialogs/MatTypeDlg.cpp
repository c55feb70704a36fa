#include "dialogs/MatTypeDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CMatTypeDlg::CMatTypeDlg(fw::Window* pParent) : fw::Dialog(IDD_MAT_TYPE, pParent)
{
}

void CMatTypeDlg::DoDataExchange(fw::DataExchange& dx)
{
    // The description first, so that its refusal is the one reported.
    dx.Text(IDC_MAT_DESCRIPTION, m_strDescription, 80);
    dx.Text(IDC_MAT_TYPE, m_strType, 19);
}
