// Compiles the framework's headers after the macros of the Windows headers:
// the framework's own names must not collide with them, since a namespace
// does not protect a name from a macro.

#include <gtest/gtest.h>

#include <QtPrintSupport>
#include <QtTest>
#include <QtWidgets>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "tests/framework/WindowsHeaderMacros.h"

// Every header of the framework; new ones belong here too.
#include "framework/AcceleratorTemplate.h"
#include "framework/Application.h"
#include "framework/BitmapLoader.h"
#include "framework/ChildFrame.h"
#include "framework/Clock.h"
#include "framework/CommandRoute.h"
#include "framework/CommandState.h"
#include "framework/CommandTarget.h"
#include "framework/ControlTemplate.h"
#include "framework/CreateContext.h"
#include "framework/DataExchange.h"
#include "framework/Dialog.h"
#include "framework/DialogFont.h"
#include "framework/DialogTemplate.h"
#include "framework/DialogUnits.h"
#include "framework/DialogWindow.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/FrameResources.h"
#include "framework/HelpWindow.h"
#include "framework/LockKeys.h"
#include "framework/MdiFrame.h"
#include "framework/MenuTemplate.h"
#include "framework/MessageBox.h"
#include "framework/ModalHost.h"
#include "framework/MultiDocTemplate.h"
#include "framework/NumberFormat.h"
#include "framework/PopupMenu.h"
#include "framework/QtModalHost.h"
#include "framework/RecentFileList.h"
#include "framework/ResourceModule.h"
#include "framework/ScopedModalHost.h"
#include "framework/Settings.h"
#include "framework/SingleInstance.h"
#include "framework/StandardIds.h"
#include "framework/StatusBar.h"
#include "framework/TimerTarget.h"
#include "framework/ToolBarTemplate.h"
#include "framework/View.h"
#include "framework/Window.h"
#include "framework/testing/DialogScript.h"
#include "framework/testing/FileDialogScript.h"
#include "framework/testing/ManualClock.h"
#include "framework/testing/OpenedDialog.h"
#include "framework/testing/PopupMenuScript.h"
#include "framework/testing/QtHostDriver.h"
#include "framework/testing/Screenshot.h"
#include "framework/testing/ScriptedHost.h"
#include "framework/testing/UserInput.h"

TEST(WindowsHeaderMacros, LeaveTheFrameworkNamesAndValuesAlone)
{
    // The dialog results keep the values that templates and callers rely on.
    static_assert(ID_OK == IDOK && ID_CANCEL == IDCANCEL);
    EXPECT_EQ(fw::ResourceModule::LoadText(IDS_APP_TITLE).empty(), false);
}
