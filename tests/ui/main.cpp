#include "res/Resources.h"

#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // Window tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallResources();
    // A test that shows something modal without a script of its own fails.
    fw::testing::ScriptedHost nothingExpected;
    return RUN_ALL_TESTS();
}
