#include "app/InstallPath.h"

#include "framework/Settings.h"

#include <QDir>
#include <QSettings>

#include <filesystem>
#include <system_error>

namespace
{

constexpr std::size_t kValueBufferSize = 256;
constexpr const char* kUnreadableFallback = "c:\\TeldaneV2.1";

} // namespace

std::string InstallPathFrom(const InstallKeyRead& read)
{
    if (!read.keyOpened)
        return {};
    // The added 1 is the terminating zero: 255 characters still fit, 256 give the fallback.
    if (!read.value || read.value->size() + 1 > kValueBufferSize)
        return kUnreadableFallback;
    std::string path = *read.value;
    // One separator only: "c:\x\\" keeps one of its two.
    if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

std::string ResolveInstallPath(const InstallKeyRead& read, const std::string& programFolder)
{
    if (read.keyOpened)
        return InstallPathFrom(read);
    // Installed, the help and the samples lie in a folder of their own beside
    // the program's (share/vorlin beside bin); a build folder holds them itself.
    const std::filesystem::path installed =
        (std::filesystem::path(programFolder) / VORLIN_INSTALLED_DATA_FOLDER).lexically_normal();
    std::error_code error;
    return std::filesystem::is_directory(installed, error) ? installed.string() : programFolder;
}

InstallKeyRead ReadInstallKey(const std::string& key)
{
    InstallKeyRead read;
    read.keyOpened = fw::UserSettingsExist(key);
    if (!read.keyOpened)
        return read;
    const QVariant value = fw::OpenUserSettings(key)->value(QStringLiteral("InstallPath"));
    if (value.isValid() && value.canConvert<QString>())
        read.value = value.toString().toStdString();
    return read;
}

std::string HelpFilePath(const std::string& installPath)
{
    const std::string separator = QString(QDir::separator()).toStdString();
    return installPath + separator + "Help" + separator + "LIBRARY.HLP";
}
