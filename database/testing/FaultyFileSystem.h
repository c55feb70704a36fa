#pragma once

#include "database/FileSystem.h"
#include "database/RealFileSystem.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A file system for tests: passes every operation to another (the real one
// unless it is given one), counts them, and fails the ones a test has chosen. "Stopping" at an operation
// fails it and every operation after it, as if the program had died there;
// the files stay as the last completed operation left them. A failed
// operation sets errno as the system would: EIO unless a test chose another
// reason (ENOSPC, EACCES, ...); a write past the written-bytes limit says the
// disk is full. One thread at a time.
class CFaultyFileSystem : public CFileSystem
{
public:
    using Op = CFileSystem::Op;

    CFaultyFileSystem() = default;
    // Over another file system, which outlives it.
    explicit CFaultyFileSystem(CFileSystem& inner) : m_pInner(&inner) {}
    CFaultyFileSystem(const CFaultyFileSystem&) = delete;
    CFaultyFileSystem& operator=(const CFaultyFileSystem&) = delete;

    // Fails the n-th (1-based) operation of a kind from now on.
    void FailNth(Op op, int nNth);
    // Fails every operation of a kind.
    void FailAll(Op op);
    // Fails the n-th operation of any kind and all that follow.
    void StopAt(int nNth);
    // Fails only the n-th operation of any kind.
    void FailOnlyAt(int nNth);
    // Lets only so many more bytes be written; the write that crosses the
    // limit writes the bytes that fit and then fails. -1 lifts the limit.
    void LimitWrittenBytes(std::int64_t nBytes);
    // Every read returns at most this many bytes (a legal short read).
    void ShortenReads(std::size_t nBytes);
    // Fails the operations on files whose path contains the text.
    void FailPathsContaining(const std::string& text);
    // The errno that the failed operations set from now on.
    void FailWith(int nSystemError) { m_nSystemError = nSystemError; }

    int GetCount(Op op) const { return m_counts[static_cast<int>(op)]; }
    int GetTotal() const { return m_nTotal; }
    bool IsStopped() const { return m_bStopped; }
    // "op path" lines for the opens, syncs, renames and removals, in order.
    const std::vector<std::string>& GetLog() const { return m_log; }

    Handle Open(const char* pszPath, Access access) override;
    std::int64_t ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                        std::int64_t nPosition) override;
    std::int64_t WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                         std::int64_t nPosition) override;
    bool Seek(Handle hFile, std::int64_t nPosition) override;
    std::int64_t Size(Handle hFile) override;
    bool Truncate(Handle hFile, std::int64_t nSize) override;
    bool Sync(Handle hFile) override;
    // The hints pass on uncounted; they fail nothing.
    bool Reserve(Handle hFile, std::int64_t nPosition, std::int64_t nBytes) override;
    void StartWriteBack(Handle hFile, std::int64_t nPosition, std::int64_t nBytes) override;
    bool Close(Handle hFile) override;
    bool CopyAttributes(Handle hFile, const char* pszModelPath) override;
    bool Rename(const char* pszFrom, const char* pszTo) override;
    bool Remove(const char* pszPath) override;
    bool SyncFolder(const char* pszFolder) override;
    // A lock file's open counts as an open, its lock as a lock.
    Handle OpenLockFile(const char* pszPath, bool bWrite) override;
    LockOutcome TryLock(Handle hFile, LockKind kind) override;
    // The questions pass on uncounted; they fail nothing.
    bool IsOpenFileAt(Handle hFile, const char* pszPath) override { return m_pInner->IsOpenFileAt(hFile, pszPath); }
    CPathStatus Status(const char* pszPath) override { return m_pInner->Status(pszPath); }
    std::string ResolvedTarget(const char* pszPath) override { return m_pInner->ResolvedTarget(pszPath); }
    bool SameFile(const char* pszA, const char* pszB) override { return m_pInner->SameFile(pszA, pszB); }

private:
    // Counts an operation and tells whether it is to fail.
    bool Fails(Op op, const char* pszPath = nullptr);
    bool PathFails(const char* pszPath) const;
    // Logs and counts an open, and makes it through openInner unless it fails.
    template <typename OpenInner>
    Handle OpenCounted(const char* pszPath, OpenInner openInner);

    CRealFileSystem m_real;
    CFileSystem* m_pInner = &m_real;
    std::array<int, static_cast<int>(Op::Count)> m_counts{};
    std::array<int, static_cast<int>(Op::Count)> m_failNth{};
    std::array<bool, static_cast<int>(Op::Count)> m_failAll{};
    int m_nTotal = 0;
    int m_nStopAt = 0;
    int m_nFailOnlyAt = 0;
    int m_nSystemError = EIO;
    bool m_bStopped = false;
    std::int64_t m_nWriteBudget = -1;
    std::size_t m_nReadLimit = 0;
    std::string m_failingPath;
    std::vector<std::string> m_log;
    std::map<Handle, std::string> m_paths;
};
