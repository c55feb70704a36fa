/*
 * Works out the install folder and the help file's path below it. ReadInstallKey collects what the
 * settings hold into an InstallKeyRead; InstallPathFrom and ResolveInstallPath then choose a
 * folder from that record alone, without touching the settings.
 */
#include "app/InstallPath.h"

#include "framework/Settings.h"

#include <QDir>
#include <QSettings>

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
    // programFolder serves only when the key did not open; an opened key without a usable value
    // still gives the fixed fallback.
    return read.keyOpened ? InstallPathFrom(read) : programFolder;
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
