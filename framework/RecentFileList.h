#pragma once

#include <string>
#include <vector>

class QSettings;

namespace fw
{

// The files used last, newest first, at most a fixed number, kept in the
// settings as "File1", "File2", ... of the group "Recent File List". A file
// used again moves to the front; the same file is listed once.
class RecentFileList
{
public:
    explicit RecentFileList(int maxEntries);

    void Add(const std::string& path);
    void Remove(int index);
    const std::vector<std::string>& Files() const { return m_files; }
    int MaxEntries() const { return m_nMax; }

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

private:
    int m_nMax;
    std::vector<std::string> m_files;
};

} // namespace fw
