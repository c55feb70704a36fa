#pragma once

#include <string>

class QLineEdit;
class QPoint;
class QWidget;

namespace fw::testing
{

// Types a text into an edit box key by key, as a user would: the edit box
// applies its limits to every key.
void TypeKeys(QLineEdit& edit, const std::string& text);

// A double click as the window system delivers it: a click, then the second
// press as a double click, then its release.
void DoubleClick(QWidget& control);
// The same at a point of the control.
void DoubleClickAt(QWidget& control, const QPoint& where);

} // namespace fw::testing
