#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// One data or index file opened for the duration of one operation.
// Closes itself; positions are 64-bit even though the formats store int32.
class CBinaryFile
{
public:
    enum class Mode
    {
        Read,    // existing file, read only
        Update,  // existing file, read and write, never truncated
        Write    // created or truncated, write only
    };

    CBinaryFile() = default;
    CBinaryFile(const char* pszPath, Mode mode);
    ~CBinaryFile();
    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    bool Open(const char* pszPath, Mode mode);
    bool IsOpen() const { return m_pFile != nullptr; }
    // Flushes and closes; false when buffered data could not be written.
    bool Close();

    // Buffer size for the following reads and writes; 0 reads and writes
    // straight through, which suits scattered small reads.
    bool SetBuffer(std::size_t nBytes);

    bool Seek(std::int64_t nPosition);
    bool SeekToEnd();
    std::int64_t Tell() const;

    // Number of bytes actually read; fewer than asked at the end of the file.
    std::size_t Read(void* pBuffer, std::size_t nBytes);
    // For unbuffered files read mostly in order (a rewrite copying records
    // that lie end to end): a read that continues where the last one ended
    // fetches nBytes at once and serves the following reads from memory.
    void EnableReadAhead(std::size_t nBytes);

    // Reads at a position without moving the stream's own position when the
    // file is unbuffered: one system call per record header on a large load.
    std::size_t ReadAt(std::int64_t nPosition, void* pBuffer, std::size_t nBytes);
    // True only when every byte was written.
    bool Write(const void* pBuffer, std::size_t nBytes);
    // Pushes buffered data to the operating system and then to the disk.
    bool Sync();

    // Test seam: lets only the next nBytes bytes written by any file succeed,
    // so that tests can interrupt a write at a chosen byte.
    class ScopedWriteBudget
    {
    public:
        explicit ScopedWriteBudget(std::int64_t nBytes);
        ~ScopedWriteBudget();
        ScopedWriteBudget(const ScopedWriteBudget&) = delete;
        ScopedWriteBudget& operator=(const ScopedWriteBudget&) = delete;
    };

private:
    std::FILE* m_pFile = nullptr;
    std::unique_ptr<char[]> m_pBuffer;
    bool m_bUnbuffered = false;
    std::vector<unsigned char> m_readAhead;
    std::size_t m_nReadAheadSize = 0;
    std::int64_t m_nReadAheadStart = 0;  // file position of m_readAhead[0]
    std::int64_t m_nLastReadEnd = -1;
};
