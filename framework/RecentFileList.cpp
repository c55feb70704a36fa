/*
 * Keeps a bounded list of paths in memory and copies it to or from a settings object supplied by
 * the caller, so changes reach the settings only through WriteList.
 */
#include "framework/RecentFileList.h"

#include "framework/MultiDocTemplate.h"

#include <QSettings>

#include <algorithm>

namespace fw
{
namespace
{

const QString kGroup = QStringLiteral("Recent File List");

QString EntryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

// A negative limit becomes 0, which turns Add into a no-op and makes ReadList leave the list
// empty.
RecentFileList::RecentFileList(int maxEntries) : m_nMax(std::max(0, maxEntries))
{
}

void RecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_nMax == 0)
        return;
    std::erase_if(m_files, [&path](const std::string& file) { return IsSameFile(file, path); });
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nMax)
        m_files.resize(static_cast<std::size_t>(m_nMax));
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_files.size()))
        m_files.erase(m_files.begin() + index);
}

void RecentFileList::ReadList(QSettings& settings)
{
    m_files.clear();
    settings.beginGroup(kGroup);
    for (int i = 0; i < m_nMax; ++i)
    {
        // A missing entry reads as empty and is skipped, so gaps close up: with only File1 and
        // File3 stored, File3 lands at index 1.
        const QString file = settings.value(EntryKey(i)).toString();
        if (!file.isEmpty())
            m_files.push_back(file.toStdString());
    }
    settings.endGroup();
}

void RecentFileList::WriteList(QSettings& settings) const
{
    settings.beginGroup(kGroup);
    // Clears the whole group first; otherwise a shorter list would leave old higher-numbered
    // entries behind.
    settings.remove(QString());
    for (std::size_t i = 0; i < m_files.size(); ++i)
        settings.setValue(EntryKey(static_cast<int>(i)), QString::fromStdString(m_files[i]));
    settings.endGroup();
}

} // namespace fw
