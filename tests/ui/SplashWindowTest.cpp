// The splash: two seconds, or until a key or a mouse button; never in a server start.
#include "ProgramFixture.h"

#include "app/SplashWindow.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace std::chrono_literals;

namespace
{

// Delivers an event as the window system would, through the application's input filter.
bool Deliver(QWidget& window, QEvent& event)
{
    return QCoreApplication::sendEvent(&window, &event);
}

QMouseEvent MouseEvent(QEvent::Type type)
{
    return QMouseEvent(type, QPointF(10, 10), QPointF(10, 10), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
}

} // namespace

class SplashWindowTest : public ProgramTest
{
};

TEST_F(SplashWindowTest, ShowsThePictureForTwoSecondsThenRevealsTheFrame)
{
    ASSERT_NE(Start(), nullptr);
    CSplashWindow* splash = CSplashWindow::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(520, 263));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(Frame().isVisible());

    m_clock.Advance(1999ms);
    EXPECT_NE(CSplashWindow::Current(), nullptr);
    EXPECT_FALSE(Frame().isVisible());
    m_clock.Advance(1ms);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(SplashWindowTest, KeyOrButtonPressEndsItAtOnceAndDoesNothingElse)
{
    const struct
    {
        const char* what;
        std::function<bool(QWidget&)> press;
    } cases[] = {
        {"Ctrl+N",
         [](QWidget& window) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QStringLiteral("n"));
             return Deliver(window, key);
         }},
        {"left button",
         [](QWidget& window) {
             QMouseEvent press = MouseEvent(QEvent::MouseButtonPress);
             return Deliver(window, press);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(CSplashWindow::Current(), nullptr);
        EXPECT_TRUE(c.press(Frame())) << "the press is taken by the splash";
        EXPECT_EQ(CSplashWindow::Current(), nullptr);
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_TRUE(m_pApp->DocTemplates().front()->Documents().empty()) << "the key ran no command";
        m_pApp.reset();
    }
}

TEST_F(SplashWindowTest, MovesAndReleasesDoNotEndIt)
{
    ASSERT_NE(Start(), nullptr);
    CSplashWindow& splash = *CSplashWindow::Current();
    QMouseEvent move = MouseEvent(QEvent::MouseMove);
    QMouseEvent release = MouseEvent(QEvent::MouseButtonRelease);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    Deliver(splash, move);
    Deliver(splash, release);
    Deliver(splash, keyUp);
    EXPECT_EQ(CSplashWindow::Current(), &splash);
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(SplashWindowTest, ServerStartsShowNoSplashAndKeepTheFrameHidden)
{
    for (const char* server : {"/Embedding", "-Embedding", "/Automation", "-automation"})
    {
        SCOPED_TRACE(server);
        ASSERT_NE(Start({server}), nullptr);
        EXPECT_EQ(CSplashWindow::Current(), nullptr);
        m_clock.Advance(5000ms);
        EXPECT_FALSE(Frame().isVisible());
        ASSERT_NE(m_pApp->GetUnitSystem(4), nullptr) << "the unit systems exist for its documents";
        m_pApp.reset();
    }
}
