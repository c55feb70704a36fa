#pragma once

#include <string>

class QWidget;

namespace fw::testing
{

// Saves a picture of a window as <name>.png in the folder that the
// environment variable VORLIN_SCREENSHOT_DIR names, with a plain title bar
// showing its caption drawn above it. Does nothing when the variable is unset
// or empty. False when a picture was due and could not be written.
bool SaveScreenshot(QWidget& window, const std::string& name);

} // namespace fw::testing
