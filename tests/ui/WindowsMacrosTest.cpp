// Compiles the program's resource, dialog and picture headers after the
// macros of the Windows headers: their names must not collide with them.

#include <gtest/gtest.h>

#include <QtPrintSupport>
#include <QtWidgets>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/framework/WindowsHeaderMacros.h"

// The headers of res/, views/, app/ and the unit-system dialog;
// new ones belong here too.
#include "app/ChildFrame.h"
#include "app/InstallPath.h"
#include "app/MainFrame.h"
#include "app/LibraryTemplate.h"
#include "app/ResourceDib.h"
#include "app/SplashWindow.h"
#include "app/StartupOptions.h"
#include "app/VorlinApp.h"
#include "res/DialogTemplates.h"
#include "res/FrameTables.h"
#include "res/Messages.h"
#include "res/PopupMenus.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "res/StringTable.h"
#include "dialogs/UnitSystemDlg.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CategoryDlg.h"
#include "dialogs/DataShareDlg.h"
#include "dialogs/DeleteConfirmDlg.h"
#include "views/MatListView.h"
#include "dialogs/MatSearchDlg.h"
#include "views/MatTreeView.h"
#include "dialogs/MatTypeDlg.h"
#include "dialogs/ShortcutRenameDlg.h"
#include "dialogs/UpdateConfirmDlg.h"

TEST(WindowsHeaderMacros, LeaveTheProgramNamesAndValuesAlone)
{
    static_assert(ID_OK == IDOK && ID_CANCEL == IDCANCEL);
    EXPECT_FALSE(fw::ResourceModule::LoadText(IDR_MAINFRAME).empty());
}
