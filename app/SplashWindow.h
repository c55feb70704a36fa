#pragma once

#include "framework/TimerTarget.h"

#include <QWidget>

class QEvent;

// The start-up picture: bitmap 170 in a borderless window above all others,
// in the middle of the screen, for two seconds or until the user presses a
// key or a mouse button. When it ends, the window it was given to reveal
// (the main frame) is shown. One splash at most exists; it goes away by
// itself once it has ended.
class CSplashWindow final : public QWidget, public fw::TimerTarget
{
public:
    ~CSplashWindow() override;

    // Set by start-up from the command line; no splash shows while it is off.
    static void EnableSplash(bool enable);
    // Creates and shows the splash unless it is disabled or one exists. False
    // when no splash shows (the caller then reveals the window itself).
    static bool ShowSplash(QWidget* windowToReveal);
    // The application's input filter: true when the event ended the splash
    // and must go no further. Key and mouse-button presses end it; moves and
    // releases do not.
    static bool HandleStartupInput(QEvent* event);
    // Ends the splash without revealing anything.
    static void HideSplash();
    // Ends it and destroys its window now; for the end of the program.
    static void DestroySplash();

    // The one splash while it shows; nullptr otherwise.
    static CSplashWindow* Current();

protected:
    void paintEvent(QPaintEvent* event) override;
    void OnTimer(int id) override;

private:
    CSplashWindow();
    bool Create();
    static void EndSplash();
};
