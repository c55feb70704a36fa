// Compiles the program's headers after the macros of the Windows headers:
// their names must not collide with them.

#include <gtest/gtest.h>

#include <QtPrintSupport>
#include <QtWidgets>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/framework/WindowsHeaderMacros.h"

// Every header of res/, dialogs/, document/, sheet/, views/ and app/,
// listed by the build from the folders.
#include "AllProgramHeaders.h"

TEST(WindowsHeaderMacros, LeaveTheProgramNamesAndValuesAlone)
{
    static_assert(ID_OK == IDOK && ID_CANCEL == IDCANCEL);
    EXPECT_FALSE(fw::ResourceModule::LoadText(IDR_MAINFRAME).empty());
}
