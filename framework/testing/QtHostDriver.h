#pragma once

#include <functional>
#include <string>

class QWidget;

namespace fw
{
class Dialog;
}

namespace fw::testing
{

// Shows a dialog with the program's own modal host, in Qt's real modal loop,
// and once the window is up calls `drive` with it, so that a test can send
// it key and mouse events as a user would. A window still open after a few
// seconds fails the test and is closed. The dialog's result.
int RunWithQtHost(Dialog& dialog, const std::function<void(QWidget& window)>& drive);

// Calls `answer` with the next modal window to appear (such as a message box
// that the dialog shows); for use inside `drive`, before the key that opens it.
void WhenNextModalOpens(const std::function<void(QWidget& window)>& answer);

// A control of an open dialog window by its id; nullptr when there is none.
QWidget* ControlOf(QWidget& window, int id);

// The text of an open message box; empty for any other window.
std::string MessageTextOf(QWidget& window);

} // namespace fw::testing
