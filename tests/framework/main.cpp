#include "TestResources.h"

#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest.h>

#include <QApplication>

int RunSingleInstanceProbe(const QString& folder);

int main(int argc, char** argv)
{
    // Window tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A copy started by the single-instance test runs no tests.
    if (const QByteArray folder = qgetenv("VORLIN_PROBE_LOCK_FOLDER"); !folder.isEmpty())
        return RunSingleInstanceProbe(QString::fromLocal8Bit(folder));
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestResources();
    // A test that shows something modal without a script of its own fails.
    fw::testing::ScriptedHost nothingExpected;
    return RUN_ALL_TESTS();
}
