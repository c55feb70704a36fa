#pragma once

#include <optional>
#include <string>

// What reading the install folder's value found: whether the key opened,
// and the value's text when it could be read.
struct InstallKeyRead
{
    bool keyOpened = false;
    std::optional<std::string> value;
};

// The folder a reader of the registry value gets: empty when the key does
// not open; "c:\TeldaneV2.1" when the value cannot be read (it is missing or
// does not fit the 256-byte buffer with its terminating zero); otherwise the
// value without one trailing folder separator.
std::string InstallPathFrom(const InstallKeyRead& read);

// The install folder the program uses: the one above, or where no installer
// wrote the key the folder that holds help and samples: the installed data
// folder beside the program's own (share/vorlin for bin) when there is one,
// otherwise the program's own folder (a build folder).
std::string ResolveInstallPath(const InstallKeyRead& read, const std::string& programFolder);

// Reads the value "InstallPath" under the current user's key.
InstallKeyRead ReadInstallKey(const std::string& key);

// The help document: the install folder, then Help, then LIBRARY.HLP, with
// the platform's folder separator.
std::string HelpFilePath(const std::string& installPath);
