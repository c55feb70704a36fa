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

// The headers of res/, views/, the unit-system dialog and the resource picture;
// new ones belong here too.
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "res/StringTable.h"
#include "views/AboutDlg.h"
#include "views/CategoryDlg.h"
#include "views/DataShareDlg.h"
#include "views/DeleteConfirmDlg.h"
#include "views/MatSearchDlg.h"
#include "views/MatTypeDlg.h"
#include "views/ShortcutRenameDlg.h"
#include "views/UpdateConfirmDlg.h"
#include "units/UnitSystemDlg.h"
#include "app/ResourceDib.h"

TEST(WindowsHeaderMacros, LeaveTheProgramNamesAndValuesAlone)
{
    static_assert(ID_OK == IDOK && ID_CANCEL == IDCANCEL);
    EXPECT_FALSE(fw::ResourceModule::LoadText(IDR_MAINFRAME).empty());
}
