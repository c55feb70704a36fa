#pragma once

#include "database/FileSystem.h"

#include <cstdint>
#include <string>

// Threads: one at a time for each lock; the locks of one process may be taken on any threads.

// Who holds a library's writer lock, as its lock file names them.
struct CLockHolder
{
    std::string m_strUser;
    std::string m_strHost;
    std::int64_t m_nProcess = 0;
    std::int64_t m_nSince = 0;  // seconds since 1970

    bool IsKnown() const { return !m_strHost.empty() || m_nProcess != 0; }
    // "user on host, process 123, since 2026-12-21 04:30" (local time).
    std::string Describe() const;
    // The file's text: one "key=value" line each.
    std::string Encode() const;
    // Reads what Encode wrote; control characters become '?', since the
    // text is shown to the user and anyone who can write the folder can
    // write the file.
    static CLockHolder Decode(const std::string& text);
    // This process.
    static CLockHolder Current();
};

// One writer at a time across processes: an advisory lock (the file
// system's, on the open file) on a file beside the index, "<index>.lock"
// beside the index's final target, so that every spelling of a library
// finds the same lock. On the disk the lock is the kernel's, so a holder
// that dies lets go of it at once; the file's text only names the holder
// for the others. Held from Acquire to Release or destruction; readers take
// none. Every file operation goes through the file system it was given,
// which outlives it; one made without uses the real one (never a test's
// installed default, so that the lock file's operations count in no test
// that did not ask for them).
class CWriterLock
{
public:
    enum class Result
    {
        Acquired,
        Held,       // another live process holds it: GetHolder names it
        OtherHost,  // left by a process on another host; taken only when broken
        Refused,    // the lock's name is taken by a link or a non-file
        Failed      // cannot be created or locked: GetLastFailure says why
    };

    CWriterLock();
    explicit CWriterLock(CFileSystem& fileSystem);
    ~CWriterLock();
    CWriterLock(const CWriterLock&) = delete;
    CWriterLock& operator=(const CWriterLock&) = delete;

    // Takes the lock of the library whose index file is named, at once or
    // not at all. A lock file left by a process of this host that no longer
    // holds it is taken over; one from another host only with bBreak, since
    // whether its holder lives cannot be seen from here.
    Result Acquire(const char* pszIndexFile, bool bBreak = false);
    // Removes the lock file and lets go; nothing when not held.
    void Release();
    // Takes the lock of another library and then lets go of this one (Save
    // As); on failure this one is kept.
    Result MoveTo(const char* pszIndexFile, bool bBreak = false);

    bool IsHeld() const { return m_hFile != CFileSystem::NO_HANDLE; }
    const std::string& GetLockFile() const { return m_strLockFile; }
    // The holder met by the last Acquire that did not succeed.
    const CLockHolder& GetHolder() const { return m_holder; }
    const std::string& GetLastFailure() const { return m_strFailure; }

    // The lock file of a library, on the real file system or on another.
    static std::string LockFileName(const char* pszIndexFile);
    static std::string LockFileName(CFileSystem& fileSystem, const char* pszIndexFile);

private:
    enum class Step
    {
        Done,
        Again  // the file was removed or replaced while it was locked
    };
    Step Attempt(const std::string& strLockFile, bool bBreak, Result& result);
    // A lock file this user may not open for writing (left by another user
    // with mode 0644): once it is free and its holder gone, as a stale
    // lock's, a lock file of this process's own replaces it in one rename,
    // which the folder must allow. Takers of one such file queue on
    // "<lock>.takeover", and each holds the old file shared meanwhile, so
    // that no holder can take it under them.
    Step TakeOverUnwritable(const std::string& strLockFile, bool bBreak, const std::string& strOpenError,
                            Result& result);
    // True when the lock tried is held by another or failed; sets the
    // result, the holder and the reason.
    bool IsTaken(const std::string& strLockFile, bool bHeld, bool bFailed, const std::string& strError,
                 const CLockHolder& previous, Result& result);
    // True for a free lock left by another host, which only bBreak takes.
    bool IsLeftOnAnotherHost(const std::string& strLockFile, const CLockHolder& previous, bool bBreak,
                             Result& result);
    Result Fail(Result result, const std::string& strReason);
    // Keeps an open, locked lock file as this lock's.
    void Hold(CFileSystem::Handle hFile, const std::string& strLockFile);

    CFileSystem* m_pFileSystem;
    CFileSystem::Handle m_hFile = CFileSystem::NO_HANDLE;
    std::string m_strLockFile;
    CLockHolder m_holder;
    std::string m_strFailure;
};
