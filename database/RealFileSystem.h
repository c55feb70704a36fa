/*
 * Declares the CFileSystem implementation that works on real files, so code holding a CFileSystem
 * reference can use it without knowing which kind it has. Open and OpenLockFile hand out the
 * handles that the handle-taking calls work on until Close, while calls such as Rename and Status
 * go by path.
 */
#pragma once

#include "database/FileSystem.h"

// The operating system's files. Any thread: it keeps no state of its own.
class CRealFileSystem : public CFileSystem
{
public:
    Handle Open(const char* pszPath, Access access) override;
    std::int64_t ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                        std::int64_t nPosition) override;
    std::int64_t WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                         std::int64_t nPosition) override;
    bool Seek(Handle hFile, std::int64_t nPosition) override;
    std::int64_t Size(Handle hFile) override;
    bool Truncate(Handle hFile, std::int64_t nSize) override;
    bool Sync(Handle hFile) override;
    bool Reserve(Handle hFile, std::int64_t nPosition, std::int64_t nBytes) override;
    void StartWriteBack(Handle hFile, std::int64_t nPosition, std::int64_t nBytes) override;
    bool Close(Handle hFile) override;
    bool CopyAttributes(Handle hFile, const char* pszModelPath) override;
    bool Rename(const char* pszFrom, const char* pszTo) override;
    bool Remove(const char* pszPath) override;
    // On POSIX systems flushing a file need not make its directory entry durable, so a file just
    // created or renamed needs this as well as Sync.
    bool SyncFolder(const char* pszFolder) override;
    Handle OpenLockFile(const char* pszPath, bool bWrite) override;
    LockOutcome TryLock(Handle hFile, LockKind kind) override;
    bool IsOpenFileAt(Handle hFile, const char* pszPath) override;
    CPathStatus Status(const char* pszPath) override;
    std::string ResolvedTarget(const char* pszPath) override;
    bool SameFile(const char* pszA, const char* pszB) override;
    bool AllowsConcurrentReads() const override;
};
