#pragma once

#include "database/FileSystem.h"
#include "database/Result.h"
#include "database/WrittenFingerprint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBackgroundReader;
class CRecordJournal;

// One data or index file opened for the duration of one operation, through
// the file system its opener gives (the default one where none is given).
// Closes itself; positions are 64-bit even though the formats store int32.
// An I/O error is remembered (HasFailed), with the system's reason for the
// first one, so that a reader can tell it from the end of the file and a
// caller can say why. One thread at a time, except ReadShared (see there). A data file opened for
// reading is read through the journal of a record rewrite in place, if a
// whole one is beside it: the record shows its bytes from before the
// write (see RecordJournal.h).
class CBinaryFile
{
public:
    enum class Mode
    {
        Read,    // existing file, read only
        Update,  // existing file, read and write, never truncated
        Write    // created or truncated, write only
    };

    CBinaryFile();
    CBinaryFile(const char* pszPath, Mode mode);
    CBinaryFile(CFileSystem& fileSystem, const char* pszPath, Mode mode);
    ~CBinaryFile();
    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    bool Open(const char* pszPath, Mode mode);
    bool Open(CFileSystem& fileSystem, const char* pszPath, Mode mode);
    bool IsOpen() const { return m_hFile != CFileSystem::NO_HANDLE; }
    // Writes what is buffered and closes; false when anything failed.
    bool Close();
    // True once a read, write or seek met an error (not the end of the file).
    bool HasFailed() const { return m_bFailed; }
    // True once a Read met the end of the file before it had all it asked for.
    bool HasReachedEnd() const { return m_bEndReached; }
    // The errno of the first failure (of the open, or of an operation since),
    // or 0 when nothing failed.
    int GetSystemError() const { return m_nSystemError; }
    const std::string& GetPath() const { return m_path; }
    // The file system it was opened through (the default one before any open).
    CFileSystem& GetFileSystem() const { return m_pFileSystem != nullptr ? *m_pFileSystem : CFileSystem::Current(); }
    // A failure of this file: its path, what failed, the system's reason.
    CResult Failure(std::string what) const { return CResult::Failure(m_path, std::move(what), m_nSystemError); }

    // Buffer size for the following reads and writes; 0 reads and writes
    // straight through, which suits scattered small reads.
    bool SetBuffer(std::size_t nBytes);
    // For a long run of about nBytes written at the end of the file (a
    // rewrite's new data file, an import's records): their disk space is
    // asked for at once, and what is written goes on to the disk while the
    // writing goes on, so that the closing Sync waits for the last part
    // only. Space asked for and not written is given back by Sync and Close.
    void ExpectWrites(std::int64_t nBytes);
    // For a handle that is the file's only writer while it is open (the
    // writer lock held): its size is asked of the file once and then kept
    // up to date by its own writes, so that appending many records needs
    // no query and no flush each.
    void AssumeSoleWriter();

    bool Seek(std::int64_t nPosition);
    bool SeekToEnd();
    std::int64_t Tell() const { return IsOpen() ? m_nPosition : -1; }
    // The size of the file including what is still buffered, or -1.
    std::int64_t GetSize();

    // Number of bytes read; fewer than asked only at the end of the file or
    // after an error.
    std::size_t Read(void* pBuffer, std::size_t nBytes);
    // For a file opened for reading and read through its buffer from here
    // to its end (an index being opened): where the file system allows, the
    // next buffer is read on a thread of its own while this one is taken
    // apart. Reads elsewhere stay right, only slower.
    void ReadAheadOnThread();
    // For reads mostly in order (a rewrite copying records that lie end to
    // end): a read that continues where the last one ended fetches nBytes at
    // once, and later reads that lie wholly inside it are served from memory.
    void EnableReadAhead(std::size_t nBytes);

    // True when ReadShared may be called from several threads at once.
    bool AllowsConcurrentReads() const { return IsOpen() && m_pFileSystem->AllowsConcurrentReads(); }
    // A whole read at a position that changes nothing in this object, for
    // threads reading one file side by side: the bytes read (fewer only at
    // the end of the file), or -1 on an error.
    std::int64_t ReadShared(std::int64_t nPosition, void* pBuffer, std::size_t nBytes) const;

    // Reads at a position without moving the file's own position.
    std::size_t ReadAt(std::int64_t nPosition, void* pBuffer, std::size_t nBytes);
    // True only when every byte was written.
    bool Write(const void* pBuffer, std::size_t nBytes);
    // Pushes buffered data to the operating system and then to the disk.
    bool Sync();
    // Cuts the file back to a size (after writing what is buffered).
    bool Truncate(std::int64_t nSize);
    // Gives this file the permissions (and owner where allowed) of another.
    bool CopyAttributesFrom(const char* pszModelPath);

    // For a file just created and written from its start in order: works
    // out its fingerprint from what is written, so that it need not be read
    // back. Call before the first write.
    void KeepWrittenFingerprint() { m_written.emplace(); }
    // The fingerprint of what was passed to the operating system so far, or
    // none when it was not kept or a write did not continue the last.
    std::optional<CFileFingerprint> GetWrittenFingerprint() const
    {
        return m_written ? m_written->Result() : std::nullopt;
    }

private:
    // Marks the file failed, keeping the system's reason of the first failure.
    void NoteFailure();
    bool FlushWrites();
    void NoteWrittenForWriteBack(std::int64_t nEnd);
    void GiveBackReserve();
    void NoteWrittenUpTo(std::int64_t nEnd);
    std::size_t ReadThrough(std::int64_t nPosition, void* pBuffer, std::size_t nBytes);
    bool WriteThrough(std::int64_t nPosition, const void* pBuffer, std::size_t nBytes);
    std::size_t ReadBuffered(void* pBuffer, std::size_t nBytes);
    // Fills the buffer with the bytes from the position on.
    void FillBuffer();
    bool FillReadAhead(std::int64_t nPosition, std::size_t nBytes);

    CFileSystem* m_pFileSystem = nullptr;
    CFileSystem::Handle m_hFile = CFileSystem::NO_HANDLE;
    Mode m_mode = Mode::Read;
    std::int64_t m_nPosition = 0;
    bool m_bFailed = false;
    int m_nSystemError = 0;
    std::string m_path;
    bool m_bSoleWriter = false;
    std::int64_t m_nKnownSize = -1;  // with m_bSoleWriter: the size, -1 until asked
    bool m_bEndReached = false;
    // With ExpectWrites: where the bytes not yet sent on to the disk begin
    // (-1: no write-back), and the end of the space asked for (-1: none).
    std::int64_t m_nWriteBackFrom = -1;
    std::int64_t m_nReservedEnd = -1;
    std::int64_t m_nWrittenEnd = -1;  // the end of the last byte written

    // One buffer, holding either bytes read ahead of the position or bytes
    // written and not yet passed on.
    std::vector<unsigned char> m_buffer;
    std::size_t m_nBufferSize = 0;
    std::int64_t m_nBufferStart = 0;  // file position of m_buffer[0]
    bool m_bBufferDirty = false;

    std::vector<unsigned char> m_readAhead;
    std::size_t m_nReadAheadSize = 0;
    std::int64_t m_nReadAheadStart = 0;
    std::int64_t m_nLastReadEnd = -1;

    std::optional<CWrittenFingerprint> m_written;

    // A whole journal beside a data file opened for reading, and the size
    // the file had before the journaled write (-1: its own size).
    std::shared_ptr<const CRecordJournal> m_pJournal;
    std::int64_t m_nVisibleSize = -1;
    void ReadThroughJournal(const char* pszPath);
    // With ReadAheadOnThread: reads the buffer after this one.
    std::unique_ptr<CBackgroundReader> m_pReader;
};
