/*
 * Keeps each file as a shared vector of bytes under its normalised path, and gives out handles
 * that share the same vector. Rename and Remove change only the table of names, so a handle opened
 * earlier still reads and writes its bytes. Locks are kept with the open handles, so closing a
 * handle also drops its lock. Folders have no entries of their own; they are deduced from the
 * paths of the files.
 */
#include "database/testing/MemoryFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace
{
// One spelling of a path, so that "a/./b" and "a/b" name one file.
std::string Normal(const char* pszPath)
{
    // Works on the text alone: "a/../b" becomes "b", but a relative and an absolute path to one
    // place remain two names.
    return std::filesystem::path(pszPath).lexically_normal().string();
}
}  // namespace

std::optional<CMemoryFileSystem::Bytes> CMemoryFileSystem::GetFile(const std::string& path) const
{
    const auto found = m_files.find(Normal(path.c_str()));
    if (found == m_files.end())
        return std::nullopt;
    // A copy, which later writes to the file do not change.
    return *found->second;
}

void CMemoryFileSystem::PutFile(const std::string& path, Bytes bytes)
{
    // Puts a new vector under the name, so handles already open on the path keep the old bytes.
    m_files[Normal(path.c_str())] = std::make_shared<Bytes>(std::move(bytes));
}

std::vector<std::string> CMemoryFileSystem::GetPaths() const
{
    std::vector<std::string> paths;
    for (const auto& [path, pBytes] : m_files)
        paths.push_back(path);
    return paths;
}

bool CMemoryFileSystem::IsFolder(const std::string& path) const
{
    // The slash keeps "a" from matching a file "ab". The map is sorted, so if any path starts with
    // the prefix, the first one not below it does. A folder is gone once its last file is.
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    const auto next = m_files.lower_bound(prefix);
    return next != m_files.end() && next->first.starts_with(prefix);
}

CMemoryFileSystem::COpenFile* CMemoryFileSystem::Find(Handle hFile)
{
    // The pointer returned stays valid while other handles are opened or closed, until this one is
    // closed.
    const auto found = m_open.find(hFile);
    if (found != m_open.end())
        return &found->second;
    errno = EBADF;
    return nullptr;
}

CFileSystem::Handle CMemoryFileSystem::OpenFile(const char* pszPath, Access access, bool bCreate, int nFolderError)
{
    const std::string path = Normal(pszPath);
    if (IsFolder(path))
    {
        errno = nFolderError;
        return NO_HANDLE;
    }
    auto found = m_files.find(path);
    if (found == m_files.end())
    {
        if (!bCreate)
        {
            errno = ENOENT;
            return NO_HANDLE;
        }
        found = m_files.emplace(path, std::make_shared<Bytes>()).first;
    }
    // Numbers are not reused, so a closed handle is reported as unknown instead of reaching a file
    // opened later.
    const Handle hFile = m_nNextHandle++;
    m_open[hFile] = COpenFile{found->second, access, std::nullopt};
    return hFile;
}

CFileSystem::Handle CMemoryFileSystem::Open(const char* pszPath, Access access)
{
    const bool bWrite = access == Access::Write;
    const Handle hFile = OpenFile(pszPath, access, bWrite, EISDIR);
    // Emptied in place, so other handles of the same file see it empty as well.
    if (hFile != NO_HANDLE && bWrite)
        m_open[hFile].pBytes->clear();
    return hFile;
}

std::int64_t CMemoryFileSystem::ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes, std::int64_t nPosition)
{
    const COpenFile* pFile = Find(hFile);
    if (pFile == nullptr)
        return -1;
    if (pFile->access == Access::Write || nPosition < 0)
    {
        errno = pFile->access == Access::Write ? EBADF : EINVAL;
        return -1;
    }
    const Bytes& bytes = *pFile->pBytes;
    // Must come before the subtraction below, which would wrap around for a position past the end.
    // With 10 bytes, a read of 5 at 8 returns 2, and a read at 10 returns 0.
    if (static_cast<std::uint64_t>(nPosition) >= bytes.size())
        return 0;
    const std::size_t nRead = std::min(nBytes, bytes.size() - static_cast<std::size_t>(nPosition));
    std::memcpy(pBuffer, bytes.data() + nPosition, nRead);
    return static_cast<std::int64_t>(nRead);
}

std::int64_t CMemoryFileSystem::WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                                        std::int64_t nPosition)
{
    COpenFile* pFile = Find(hFile);
    if (pFile == nullptr)
        return -1;
    if (pFile->access == Access::Read || nPosition < 0)
    {
        errno = pFile->access == Access::Read ? EBADF : EINVAL;
        return -1;
    }
    Bytes& bytes = *pFile->pBytes;
    // With 4 bytes in the file, a write of 2 at position 6 grows it to 8, and bytes 4 and 5 are
    // zeros.
    const auto nEnd = static_cast<std::size_t>(nPosition) + nBytes;
    if (bytes.size() < nEnd)
        bytes.resize(nEnd, 0);  // a gap reads as zeros, as a hole does
    std::memcpy(bytes.data() + nPosition, pBuffer, nBytes);
    return static_cast<std::int64_t>(nBytes);
}

bool CMemoryFileSystem::Seek(Handle hFile, std::int64_t nPosition)
{
    // No position is kept, since reads and writes bring their own; this only checks the arguments.
    return Find(hFile) != nullptr && nPosition >= 0;
}

std::int64_t CMemoryFileSystem::Size(Handle hFile)
{
    const COpenFile* pFile = Find(hFile);
    return pFile != nullptr ? static_cast<std::int64_t>(pFile->pBytes->size()) : -1;
}

bool CMemoryFileSystem::Truncate(Handle hFile, std::int64_t nSize)
{
    COpenFile* pFile = Find(hFile);
    if (pFile == nullptr)
        return false;
    if (pFile->access == Access::Read || nSize < 0)
    {
        errno = pFile->access == Access::Read ? EBADF : EINVAL;
        return false;
    }
    pFile->pBytes->resize(static_cast<std::size_t>(nSize), 0);
    return true;
}

bool CMemoryFileSystem::Sync(Handle hFile)
{
    return Find(hFile) != nullptr;
}

bool CMemoryFileSystem::Close(Handle hFile)
{
    if (m_open.erase(hFile) == 1)
        return true;
    errno = EBADF;
    return false;
}

bool CMemoryFileSystem::CopyAttributes(Handle hFile, const char* /*pszModelPath*/)
{
    return Find(hFile) != nullptr;  // every file here has the same owner and permissions
}

bool CMemoryFileSystem::Rename(const char* pszFrom, const char* pszTo)
{
    const auto found = m_files.find(Normal(pszFrom));
    if (found == m_files.end())
    {
        errno = ENOENT;
        return false;
    }
    // The bytes are held here before the entry goes, so renaming a file to its own name keeps it.
    // A file already at the target loses its name, but its open handles keep its bytes. A folder
    // has no entry and gives ENOENT.
    std::shared_ptr<Bytes> pBytes = found->second;
    m_files.erase(found);
    m_files[Normal(pszTo)] = std::move(pBytes);
    return true;
}

bool CMemoryFileSystem::Remove(const char* pszPath)
{
    if (m_files.erase(Normal(pszPath)) == 1)
        return true;
    errno = ENOENT;
    return false;
}

bool CMemoryFileSystem::SyncFolder(const char* /*pszFolder*/)
{
    return true;
}

CFileSystem::Handle CMemoryFileSystem::OpenLockFile(const char* pszPath, bool bWrite)
{
    // Goes round Open, so an existing lock file is not emptied. Only a handle for writing creates
    // a missing one.
    return OpenFile(pszPath, bWrite ? Access::Update : Access::Read, bWrite, EINVAL);
}

bool CMemoryFileSystem::IsLockedByOther(Handle hFile, const COpenFile& file, LockKind kind) const
{
    // Files are compared by their shared bytes, not by path, so a lock still counts after a
    // rename. Two locks clash when at least one is exclusive. The handle's own lock is passed
    // over, which lets TryLock change its kind.
    for (const auto& [hOther, other] : m_open)
        if (hOther != hFile && other.pBytes == file.pBytes && other.lock &&
            (kind == LockKind::Exclusive || *other.lock == LockKind::Exclusive))
            return true;
    return false;
}

CFileSystem::LockOutcome CMemoryFileSystem::TryLock(Handle hFile, LockKind kind)
{
    COpenFile* pFile = Find(hFile);
    if (pFile == nullptr)
        return LockOutcome::Failed;
    if (IsLockedByOther(hFile, *pFile, kind))
    {
        errno = EAGAIN;
        return LockOutcome::Busy;
    }
    pFile->lock = kind;
    return LockOutcome::Locked;
}

bool CMemoryFileSystem::IsOpenFileAt(Handle hFile, const char* pszPath)
{
    const COpenFile* pFile = Find(hFile);
    const auto found = m_files.find(Normal(pszPath));
    // False once the file was renamed or removed, even if a new file now has the path.
    return pFile != nullptr && found != m_files.end() && found->second == pFile->pBytes;
}

CPathStatus CMemoryFileSystem::Status(const char* pszPath)
{
    // A path that is neither file nor folder returns the status as constructed.
    CPathStatus status;
    const std::string path = Normal(pszPath);
    if (m_files.contains(path))
    {
        status.kind = CPathStatus::Kind::Regular;
        status.nLinks = 1;
    }
    else if (IsFolder(path))
    {
        status.kind = CPathStatus::Kind::Folder;
        status.nLinks = 1;
    }
    return status;
}

std::string CMemoryFileSystem::ResolvedTarget(const char* pszPath)
{
    return Normal(pszPath);
}

bool CMemoryFileSystem::SameFile(const char* pszA, const char* pszB)
{
    const std::string a = Normal(pszA);
    // A path with no file is not the same file even as itself.
    return a == Normal(pszB) && m_files.contains(a);
}
