// Pictures of the splash and of the main window with two document windows,
// for looking at them: set VORLIN_SCREENSHOT_DIR to a folder and run this
// suite. Without the variable nothing is written.
#include "ProgramFixture.h"

#include "app/SplashWindow.h"
#include "framework/testing/Screenshot.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

class ProgramScreenshots : public ProgramTest
{
};

TEST_F(ProgramScreenshots, SplashAndMainWindow)
{
    m_clock.SetNow(std::chrono::system_clock::now());
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    EXPECT_TRUE(fw::testing::SaveScreenshot(*CSplashWindow::Current(), "170-splash"));
    m_clock.Advance(2000ms);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_NEW));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fw::testing::SaveScreenshot(Frame(), "128-main-window"));
}
