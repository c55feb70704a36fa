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

// Every header of the framework, listed by the build from the folder.
#include "AllFrameworkHeaders.h"

TEST(WindowsHeaderMacros, LeaveTheFrameworkNamesAndValuesAlone)
{
    // The dialog results keep the values that templates and callers rely on.
    static_assert(ID_OK == IDOK && ID_CANCEL == IDCANCEL);
    EXPECT_EQ(fw::ResourceModule::LoadText(IDS_APP_TITLE).empty(), false);
}
