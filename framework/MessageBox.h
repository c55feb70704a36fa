#pragma once

#include <string>

namespace fw
{

// Tells the user something, with an OK button only, under the application's
// title (string IDS_APP_TITLE), through the current modal host. ID_OK.
int ShowMessageBox(const std::string& text);

} // namespace fw
