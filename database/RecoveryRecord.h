#pragma once

#include "database/FileFingerprint.h"

#include <string>

class CFileSystem;

// Threads: any; each object is used by one thread at a time.

// A small file beside a library that an interrupted write leaves for the
// next writer, naming what the library's two files were or are to be.
//   Commit: written and flushed before a rewrite's new data file replaces
//           the old one; names the new data file and the new index. A
//           pending index counts only while both still match it.
//   Append: written and flushed before records are appended to the data
//           file; names its length then and the index then. While that
//           index stands, the appended bytes belong to no saved library.
// A record that is cut short or damaged reads as no record.
class CRecoveryRecord
{
public:
    enum class Kind { Commit, Append };

    CRecoveryRecord() = default;
    CRecoveryRecord(Kind kind, const CFileFingerprint& data, const CFileFingerprint& index)
        : m_kind(kind), m_data(data), m_index(index)
    {
    }

    // Creates the file, writes the record and flushes it to disk.
    bool Write(CFileSystem& fileSystem, const std::string& path) const;
    // False when there is no whole record of this kind at the path.
    bool Read(CFileSystem& fileSystem, const std::string& path, Kind kind);

    const CFileFingerprint& GetData() const { return m_data; }
    const CFileFingerprint& GetIndex() const { return m_index; }

private:
    Kind m_kind = Kind::Commit;
    CFileFingerprint m_data;
    CFileFingerprint m_index;
};
