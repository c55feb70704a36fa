#pragma once

#include "database/FileSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A file system held in memory, for tests that need no disk: regular files
// only, each named by its path as given (folders are implied by the paths
// of the files in them, and are always there to write in). A file open
// while it is renamed or removed keeps its bytes for its handles, as on the
// disk. Flushing does nothing; there is no power to lose. A failed
// operation sets errno as the system would. One thread at a time.
class CMemoryFileSystem : public CFileSystem
{
public:
    using Bytes = std::vector<unsigned char>;

    CMemoryFileSystem() = default;
    CMemoryFileSystem(const CMemoryFileSystem&) = delete;
    CMemoryFileSystem& operator=(const CMemoryFileSystem&) = delete;

    // The bytes of a file, none when there is no file at the path.
    std::optional<Bytes> GetFile(const std::string& path) const;
    void PutFile(const std::string& path, Bytes bytes);
    // The paths of all files, in order.
    std::vector<std::string> GetPaths() const;

    Handle Open(const char* pszPath, Access access) override;
    std::int64_t ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                        std::int64_t nPosition) override;
    std::int64_t WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                         std::int64_t nPosition) override;
    bool Seek(Handle hFile, std::int64_t nPosition) override;
    std::int64_t Size(Handle hFile) override;
    bool Truncate(Handle hFile, std::int64_t nSize) override;
    bool Sync(Handle hFile) override;
    bool Close(Handle hFile) override;
    bool CopyAttributes(Handle hFile, const char* pszModelPath) override;
    bool Rename(const char* pszFrom, const char* pszTo) override;
    bool Remove(const char* pszPath) override;
    bool SyncFolder(const char* pszFolder) override;
    // Locks kept here: they exclude one another across the handles of
    // this file system, as the system's do across processes.
    Handle OpenLockFile(const char* pszPath, bool bWrite) override;
    LockOutcome TryLock(Handle hFile, LockKind kind) override;
    bool IsOpenFileAt(Handle hFile, const char* pszPath) override;
    CPathStatus Status(const char* pszPath) override;
    std::string ResolvedTarget(const char* pszPath) override;
    bool SameFile(const char* pszA, const char* pszB) override;

private:
    struct COpenFile
    {
        std::shared_ptr<Bytes> pBytes;
        Access access;
        std::optional<LockKind> lock;
    };
    // The open file of a handle, none (errno EBADF) for an unknown one.
    COpenFile* Find(Handle hFile);
    bool IsFolder(const std::string& path) const;
    // A new handle of the file at a path, made empty when missing and
    // bCreate; none otherwise (ENOENT, or nFolderError for a folder).
    Handle OpenFile(const char* pszPath, Access access, bool bCreate, int nFolderError);
    // True when another handle of the same file holds a lock that one of
    // this kind would conflict with.
    bool IsLockedByOther(Handle hFile, const COpenFile& file, LockKind kind) const;

    std::map<std::string, std::shared_ptr<Bytes>> m_files;
    std::map<Handle, COpenFile> m_open;
    Handle m_nNextHandle = 1;
};
