/*
 * Passes the rename question's template to the base dialog, which does the rest.
 */
#include "dialogs/ShortcutRenameDlg.h"

#include "res/ResourceIds.h"

CShortcutRenameDlg::CShortcutRenameDlg(fw::Window* pParent) : fw::Dialog(IDD_SHORTCUT_RENAME, pParent)
{
}
