/*
 * Passes the confirmation's template to the base dialog, which does the rest.
 */
#include "dialogs/DeleteConfirmDlg.h"

#include "res/ResourceIds.h"

CDeleteConfirmDlg::CDeleteConfirmDlg(fw::Window* pParent) : fw::Dialog(IDD_DELETE_CONFIRM, pParent)
{
}
