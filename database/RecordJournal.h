#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CBinaryFile;
class CFileSystem;

// Threads: any; each object is used by one thread at a time.

// The bytes one record of a data file held before it is overwritten where
// it stands, kept in "<data>$journal" beside the data file (a link's
// target): flushed, with its folder, before the first new byte is
// written, and removed once the new record is on the disk. A whole journal
// therefore means the record may be torn: the library's writer puts the
// old bytes back when it opens the library, and every reader reads through
// it meanwhile. A journal that is not whole was never flushed, so its
// record was never touched. Only a plain file at that name is a journal.
class CRecordJournal
{
public:
    CRecordJournal() = default;
    // nDataSize: the data file's size before the write.
    CRecordJournal(std::int64_t nOffset, std::int64_t nDataSize, std::vector<unsigned char> bytes);

    // "<data>$journal" beside the file a data file's name finally names.
    static std::string PathFor(const char* pszDataFile);
    static std::string PathFor(CFileSystem& fileSystem, const char* pszDataFile);

    // Creates the file, writes the journal and flushes it (not its folder).
    bool Write(CFileSystem& fileSystem, const std::string& path) const;
    // False when there is no whole journal at the path.
    bool Read(CFileSystem& fileSystem, const std::string& path);

    // Puts the old bytes back into a data file opened for update, cuts off
    // what the write added at the end and flushes the file.
    bool RollBack(CBinaryFile& dataFile) const;

    // For a reader: the old bytes laid over bytes read at a position, and
    // the size the file had before the write (when the write made it
    // longer, nActualSize otherwise).
    void Overlay(std::int64_t nPosition, unsigned char* pBytes, std::size_t nBytes) const;
    std::int64_t VisibleSize(std::int64_t nActualSize) const;

    std::int64_t GetOffset() const { return m_nOffset; }
    std::int64_t GetDataSize() const { return m_nDataSize; }
    const std::vector<unsigned char>& GetBytes() const { return m_bytes; }

private:
    // Whether a data file of this size holds nothing past what the
    // journaled write itself added.
    bool OnlyThisWriteAdded(std::int64_t nActualSize) const;

    std::int64_t m_nOffset = 0;
    std::int64_t m_nDataSize = 0;
    std::vector<unsigned char> m_bytes;
};
