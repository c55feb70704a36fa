#include "app/SplashWindow.h"

#include "app/ResourceDib.h"
#include "res/ResourceIds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace
{

constexpr int kSplashTimer = 1;
constexpr int kSplashMs = 2000;

struct SplashState
{
    bool enabled = true;
    std::unique_ptr<CSplashWindow> splash;
    // An ended splash, hidden, kept until its own handler has returned.
    std::unique_ptr<CSplashWindow> ended;
    QPointer<QWidget> reveal;
};

SplashState& State()
{
    static SplashState state;
    return state;
}

} // namespace

CSplashWindow::CSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
}

CSplashWindow::~CSplashWindow() = default;

void CSplashWindow::EnableSplash(bool enable)
{
    State().enabled = enable;
}

bool CSplashWindow::ShowSplash(QWidget* windowToReveal)
{
    SplashState& state = State();
    if (!state.enabled || state.splash)
        return false;
    state.ended.reset();
    std::unique_ptr<CSplashWindow> splash(new CSplashWindow());
    if (!splash->Create())
        return false;
    state.reveal = windowToReveal;
    state.splash = std::move(splash);
    state.splash->show();
    state.splash->raise();
    state.splash->activateWindow();
    state.splash->repaint();
    return true;
}

bool CSplashWindow::Create()
{
    CResourceDib picture;
    if (!picture.Load(IDB_SPLASH) || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return false;
    setFixedSize(picture.GetWidth(), picture.GetHeight());
    // Centred on the screen: the owner is not visible yet.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    SetTimer(kSplashTimer, kSplashMs);
    return true;
}

bool CSplashWindow::HandleStartupInput(QEvent* event)
{
    if (!State().splash)
        return false;
    switch (event->type())
    {
    case QEvent::ShortcutOverride:
        // A key with a shortcut asks first; taking it here keeps the shortcut
        // from running, and its press then ends the splash below.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        EndSplash();
        return true;
    default:
        return false;
    }
}

void CSplashWindow::HideSplash()
{
    SplashState& state = State();
    if (!state.splash)
        return;
    // Later, not now: the splash may be ending from inside its own timer or
    // while an event is delivered to it.
    state.ended = std::move(state.splash);
    state.ended->KillTimer(kSplashTimer);
    state.ended->hide();
    QTimer::singleShot(0, [] { State().ended.reset(); });
    if (state.reveal)
        state.reveal->update();
}

void CSplashWindow::DestroySplash()
{
    HideSplash();
    State().ended.reset();
    State().reveal = nullptr;
}

CSplashWindow* CSplashWindow::Current()
{
    return State().splash.get();
}

void CSplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CResourceDib picture;
    if (!picture.Load(IDB_SPLASH))
        return;
    const DibRect whole{0, 0, picture.GetWidth(), picture.GetHeight()};
    picture.Draw(painter, whole, whole);
}

void CSplashWindow::OnTimer(int id)
{
    if (id == kSplashTimer)
        EndSplash();
}

void CSplashWindow::EndSplash()
{
    if (QWidget* reveal = State().reveal)
    {
        reveal->show();
        reveal->update();
        // The splash had the keyboard; the revealed window takes it over.
        reveal->activateWindow();
    }
    HideSplash();
}
