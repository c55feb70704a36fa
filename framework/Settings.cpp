/*
 * Maps one backslash-separated key to the platform's settings store, with opening and the
 * existence test deriving the location from the same key.
 */
#include "framework/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace fw
{
namespace
{

#ifndef _WIN32
QString SettingsFile(const std::string& key)
{
    QString path = QString::fromStdString(key);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + path +
           QStringLiteral(".conf");
}
#endif

} // namespace

std::unique_ptr<QSettings> OpenUserSettings(const std::string& key)
{
#ifdef _WIN32
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromStdString(key),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(SettingsFile(key), QSettings::IniFormat);
#endif
}

bool UserSettingsExist(const std::string& key)
{
#ifdef _WIN32
    QSettings root(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
    QString group = QString::fromStdString(key);
    // QSettings separates groups with a slash, so the key is converted before it is split.
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = group.lastIndexOf(QLatin1Char('/'));
    // Looks from the parent group: for Software/Maker/Product it enters Software/Maker and
    // searches for Product, ignoring case as the registry does.
    root.beginGroup(group.left(slash));
    return root.childGroups().contains(group.mid(slash + 1), Qt::CaseInsensitive);
#else
    return QFileInfo::exists(SettingsFile(key));
#endif
}

} // namespace fw
