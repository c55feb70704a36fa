/*
 * Answers whether a lock key is on by asking Windows or the X11 display, and falls back on its own
 * count of key presses, which NoteLockKeyPress has to be fed, where neither can be asked.
 */
#include "framework/LockKeys.h"

#include <Qt>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef VORLIN_HAVE_X11
#include <QGuiApplication>
#include <X11/XKBlib.h>
#endif

namespace fw
{
namespace
{

struct CountedLocks
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

CountedLocks& Counted()
{
    static CountedLocks locks;
    return locks;
}

bool CountedState(LockKey key)
{
    switch (key)
    {
    case LockKey::Caps:
        return Counted().caps;
    case LockKey::Num:
        return Counted().num;
    case LockKey::Scroll:
        return Counted().scroll;
    }
    return false;
}

} // namespace

bool IsLockKeyOn(LockKey key)
{
#ifdef _WIN32
    const int virtualKey = key == LockKey::Caps ? VK_CAPITAL : key == LockKey::Num ? VK_NUMLOCK : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key is
    // held down.
    return (GetKeyState(virtualKey) & 1) != 0;
#else
#ifdef VORLIN_HAVE_X11
    // The interface is null when Qt runs on another window system, and the count then answers.
    if (auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    {
        unsigned int lights = 0;
        if (Display* display = x11->display(); display != nullptr && XkbGetIndicatorState(display, XkbUseCoreKbd, &lights) == Success)
        {
            // The lights form a bit mask: a value of 3 means Caps and Num are on and Scroll is
            // off.
            const unsigned int bit = key == LockKey::Caps ? 1u : key == LockKey::Num ? 2u : 4u;
            return (lights & bit) != 0;
        }
    }
#endif
    return CountedState(key);
#endif
}

void NoteLockKeyPress(int qtKey)
{
    if (qtKey == Qt::Key_CapsLock)
        Counted().caps = !Counted().caps;
    else if (qtKey == Qt::Key_NumLock)
        Counted().num = !Counted().num;
    else if (qtKey == Qt::Key_ScrollLock)
        Counted().scroll = !Counted().scroll;
}

} // namespace fw
