#pragma once

class QWidget;

namespace fw
{

// Anything that can own a modal window: a view, a frame, an open dialog.
// Program code passes it around as a parent; only the framework looks inside.
class Window
{
public:
    virtual ~Window() = default;

    // The window-system widget behind this window; nullptr while it has none.
    virtual QWidget* NativeWidget() const = 0;
};

} // namespace fw
