#pragma once

#include "database/PathStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Every file operation of the engine goes through a file system: the real
// one, or in tests one in memory or one that fails or stops a chosen
// operation. Each library is handed the one it uses; Current is the
// program's default for those given none. Positions are 64-bit; a handle is
// -1 when there is none. A failed operation leaves its reason in errno.
// Threads: one at a time, except ReadAt where AllowsConcurrentReads says so;
// Current and CScopedFileSystem on the main thread only.
class CFileSystem
{
public:
    using Handle = std::intptr_t;
    static constexpr Handle NO_HANDLE = -1;

    enum class Access
    {
        Read,    // existing file, read only
        Update,  // existing file, read and write, never truncated
        Write    // created or truncated, write only
    };

    // The kinds of operation, so that a test can pick the N-th of one kind.
    enum class Op
    {
        Open,
        Read,
        Write,
        Seek,
        Sync,
        Close,
        Rename,
        Remove,
        SyncFolder,
        Truncate,
        Lock,
        Count
    };

    virtual ~CFileSystem() = default;

    // Opens a regular file; anything else (a folder, a pipe, a device) fails
    // without blocking.
    virtual Handle Open(const char* pszPath, Access access) = 0;
    // Bytes read at the position: fewer than asked only at the end of the
    // file or when interrupted; -1 on an error.
    virtual std::int64_t ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                                std::int64_t nPosition) = 0;
    // Bytes written at the position, or -1 on an error.
    virtual std::int64_t WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                                 std::int64_t nPosition) = 0;
    // Checks a position before the next read or write (no call is made).
    virtual bool Seek(Handle hFile, std::int64_t nPosition) = 0;
    // The current size of the file, or -1.
    virtual std::int64_t Size(Handle hFile) = 0;
    // Cuts a file opened for writing back to a size.
    virtual bool Truncate(Handle hFile, std::int64_t nSize) = 0;
    // Pushes the file's data to the disk.
    virtual bool Sync(Handle hFile) = 0;
    // Hints for a long run of writes, which change nothing a reader sees.
    // Reserve asks for the disk space of nBytes from nPosition on, without
    // changing the file's size, so that the writes find it ready; false
    // where it cannot be had (the writes then take the space themselves, or
    // fail as they would have). StartWriteBack starts writing a range that
    // was written to the disk, without waiting, so that a later Sync has
    // less to wait for.
    virtual bool Reserve(Handle /*hFile*/, std::int64_t /*nPosition*/, std::int64_t /*nBytes*/)
    {
        return false;
    }
    virtual void StartWriteBack(Handle /*hFile*/, std::int64_t /*nPosition*/, std::int64_t /*nBytes*/) {}
    virtual bool Close(Handle hFile) = 0;
    // Gives an open file the permissions (and, where allowed, the owner and
    // group) of another file.
    virtual bool CopyAttributes(Handle hFile, const char* pszModelPath) = 0;
    // Replaces the target, if any, in one step.
    virtual bool Rename(const char* pszFrom, const char* pszTo) = 0;
    virtual bool Remove(const char* pszPath) = 0;
    // Makes the renames and removals inside a folder durable.
    virtual bool SyncFolder(const char* pszFolder) = 0;

    // What is at a path, asked without opening it.
    virtual CPathStatus Status(const char* pszPath) = 0;
    // The file a path finally names (links followed, the path made whole),
    // or the path itself where that cannot be told.
    virtual std::string ResolvedTarget(const char* pszPath) = 0;
    // True when two paths name one existing file, however they are spelt.
    virtual bool SameFile(const char* pszA, const char* pszB) = 0;

    // Advisory locks of an open file, for a lock between processes: never
    // waited for, and let go of when the handle is closed.
    enum class LockKind
    {
        Shared,    // refused while another holds it exclusive
        Exclusive  // refused while another holds it at all
    };
    enum class LockOutcome
    {
        Locked,
        Busy,         // another holds a lock that conflicts
        Unsupported,  // this file system keeps no such locks
        Failed
    };
    // Opens a file to lock, never through a link and never blocking: to
    // write (created when missing, never truncated) or to read (existing).
    // A link fails with ELOOP, anything else but a regular file with EINVAL.
    virtual Handle OpenLockFile(const char* pszPath, bool bWrite) = 0;
    virtual LockOutcome TryLock(Handle hFile, LockKind kind) = 0;
    // True while the path names the open file itself (not a link to it):
    // the file was neither removed nor replaced since it was opened.
    virtual bool IsOpenFileAt(Handle hFile, const char* pszPath) = 0;

    // Flushes the folder that holds a path.
    bool SyncFolderOf(const std::string& path);

    // True when ReadAt may run on several threads at once.
    virtual bool AllowsConcurrentReads() const { return false; }

    // The file system that the engine uses now.
    static CFileSystem& Current();
    // The operating system's, whatever a test installed.
    static CFileSystem& Real();

protected:
    friend class CScopedFileSystem;
    static CFileSystem* Install(CFileSystem* pFileSystem);
};

// Uses another file system for the lifetime of this object (tests).
class CScopedFileSystem
{
public:
    explicit CScopedFileSystem(CFileSystem& fileSystem)
        : m_pPrevious(CFileSystem::Install(&fileSystem))
    {
    }
    ~CScopedFileSystem() { CFileSystem::Install(m_pPrevious); }
    CScopedFileSystem(const CScopedFileSystem&) = delete;
    CScopedFileSystem& operator=(const CScopedFileSystem&) = delete;

private:
    CFileSystem* m_pPrevious;
};
