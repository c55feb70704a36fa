#pragma once

#include <memory>
#include <string>

class QSettings;

namespace fw
{

// The current user's settings under a key written as the registry writes it
// ("Software\\Maker\\Product"): the registry key itself on Windows, and a
// file of that path under the user's configuration folder elsewhere.
std::unique_ptr<QSettings> OpenUserSettings(const std::string& key);

// Whether the key exists at all (something has written it).
bool UserSettingsExist(const std::string& key);

} // namespace fw
