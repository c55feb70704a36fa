#include "database/RealFileSystem.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
#ifdef _WIN32
int OpenFlags(CFileSystem::Access access)
{
    switch (access)
    {
    case CFileSystem::Access::Read: return _O_RDONLY | _O_BINARY;
    case CFileSystem::Access::Update: return _O_RDWR | _O_BINARY;
    case CFileSystem::Access::Write: return _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY;
    }
    return _O_RDONLY | _O_BINARY;
}
#else
int OpenFlags(CFileSystem::Access access)
{
    switch (access)
    {
    case CFileSystem::Access::Read: return O_RDONLY;
    case CFileSystem::Access::Update: return O_RDWR;
    case CFileSystem::Access::Write: return O_WRONLY | O_CREAT;
    }
    return O_RDONLY;
}

// Opened without blocking so that a pipe or device cannot stall the
// program, then refused (EINVAL) unless it is a regular file; the file
// stays open without blocking.
int OpenRegularFile(const char* pszPath, int nFlags)
{
    const int fd = ::open(pszPath, nFlags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
#endif

// Leaves the reason of a failed call in errno, as the other calls do.
bool Succeeded(const std::error_code& error)
{
    if (error)
        errno = error.value();
    return !error;
}
}  // namespace

#ifdef _WIN32

CFileSystem::Handle CRealFileSystem::Open(const char* pszPath, Access access)
{
    struct _stat64 status;
    // A path that does not exist fails _stat64 and passes on to _open, so that Write can create
    // it.
    if (_stat64(pszPath, &status) == 0 && (status.st_mode & _S_IFREG) == 0)
        return NO_HANDLE;
    const int fd = _open(pszPath, OpenFlags(access), _S_IREAD | _S_IWRITE);
    return fd < 0 ? NO_HANDLE : fd;
}

std::int64_t CRealFileSystem::ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                                     std::int64_t nPosition)
{
    const int fd = static_cast<int>(hFile);
    // Seek and read are two steps on one shared position, so two threads must not use the same
    // handle at once.
    if (_lseeki64(fd, nPosition, SEEK_SET) < 0)
        return -1;
    // _read accepts at most INT_MAX bytes a call, so larger blocks have to be split by the caller.
    // 0 means the end of the file.
    return _read(fd, pBuffer, static_cast<unsigned>(nBytes));
}

std::int64_t CRealFileSystem::WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                                      std::int64_t nPosition)
{
    const int fd = static_cast<int>(hFile);
    if (_lseeki64(fd, nPosition, SEEK_SET) < 0)
        return -1;
    return _write(fd, pBuffer, static_cast<unsigned>(nBytes));
}

std::int64_t CRealFileSystem::Size(Handle hFile)
{
    return _filelengthi64(static_cast<int>(hFile));
}

bool CRealFileSystem::Truncate(Handle hFile, std::int64_t nSize)
{
    return _chsize_s(static_cast<int>(hFile), nSize) == 0;
}

bool CRealFileSystem::Sync(Handle hFile)
{
    return _commit(static_cast<int>(hFile)) == 0;
}

bool CRealFileSystem::Close(Handle hFile)
{
    return _close(static_cast<int>(hFile)) == 0;
}

bool CRealFileSystem::CopyAttributes(Handle /*hFile*/, const char* /*pszModelPath*/)
{
    return true;  // a new file inherits the folder's access rules
}

bool CRealFileSystem::SyncFolder(const char* /*pszFolder*/)
{
    return true;  // renames are durable once they return
}

// A range far past the text, so that a lock file's text stays readable
// while it is locked.
constexpr DWORD LOCK_OFFSET_HIGH = 0x40000000;

CFileSystem::Handle CRealFileSystem::OpenLockFile(const char* pszPath, bool bWrite)
{
    // Links and folders are refused by name before a lock file is opened;
    // a file that another user may not write is not taken over here, where
    // the folder's rules decide who may open it.
    if (!bWrite)
    {
        errno = EACCES;
        return NO_HANDLE;
    }
    int nFile = -1;
    _sopen_s(&nFile, pszPath, _O_RDWR | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return nFile < 0 ? NO_HANDLE : nFile;
}

CFileSystem::LockOutcome CRealFileSystem::TryLock(Handle hFile, LockKind kind)
{
    OVERLAPPED position{};
    position.OffsetHigh = LOCK_OFFSET_HIGH;
    const DWORD nFlags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(static_cast<int>(hFile))), nFlags, 0, 1, 0, &position))
        return LockOutcome::Locked;
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockOutcome::Busy : LockOutcome::Failed;
}

bool CRealFileSystem::IsOpenFileAt(Handle /*hFile*/, const char* /*pszPath*/)
{
    return true;  // an open file there cannot be removed or replaced
}

#else

CFileSystem::Handle CRealFileSystem::Open(const char* pszPath, Access access)
{
    const int fd = OpenRegularFile(pszPath, OpenFlags(access));
    if (fd < 0)
        return NO_HANDLE;
    // Truncated only once it is known to be a regular file.
    if ((access == Access::Write && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        ::close(fd);
        return NO_HANDLE;
    }
    return fd;
}

std::int64_t CRealFileSystem::ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                                     std::int64_t nPosition)
{
    ssize_t nRead;
    // A signal can interrupt the call before anything is read; repeating it is harmless because
    // the position is passed in each time.
    do
        nRead = ::pread(static_cast<int>(hFile), pBuffer, nBytes, static_cast<off_t>(nPosition));
    while (nRead < 0 && errno == EINTR);
    return nRead;
}

std::int64_t CRealFileSystem::WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                                      std::int64_t nPosition)
{
    ssize_t nWritten;
    // Only an interrupted call is repeated. A short count is returned as it is, and the caller
    // must write the rest.
    do
        nWritten = ::pwrite(static_cast<int>(hFile), pBuffer, nBytes, static_cast<off_t>(nPosition));
    while (nWritten < 0 && errno == EINTR);
    return nWritten;
}

std::int64_t CRealFileSystem::Size(Handle hFile)
{
    struct stat status;
    return ::fstat(static_cast<int>(hFile), &status) == 0 ? static_cast<std::int64_t>(status.st_size)
                                                           : -1;
}

bool CRealFileSystem::Truncate(Handle hFile, std::int64_t nSize)
{
    return ::ftruncate(static_cast<int>(hFile), static_cast<off_t>(nSize)) == 0;
}

bool CRealFileSystem::Sync(Handle hFile)
{
    return ::fsync(static_cast<int>(hFile)) == 0;
}

bool CRealFileSystem::Close(Handle hFile)
{
    // Not repeated after EINTR: on Linux the descriptor is already released then, and its number
    // may belong to another file.
    return ::close(static_cast<int>(hFile)) == 0;
}

bool CRealFileSystem::CopyAttributes(Handle hFile, const char* pszModelPath)
{
    struct stat model;
    if (::stat(pszModelPath, &model) != 0)
        return true;  // nothing to copy from
    const int fd = static_cast<int>(hFile);
    // Owner and group only where permitted; the permissions always.
    if (::fchown(fd, model.st_uid, model.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
    // Comes after fchown, which can clear the set-user and set-group bits. The mask drops the file
    // type: 0100644 becomes 0644.
    return ::fchmod(fd, model.st_mode & 07777) == 0;
}

bool CRealFileSystem::SyncFolder(const char* pszFolder)
{
    const int fd = ::open(*pszFolder ? pszFolder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    ::close(fd);
    return bSynced;
}

CFileSystem::Handle CRealFileSystem::OpenLockFile(const char* pszPath, bool bWrite)
{
    // Never through a link.
    const int fd = OpenRegularFile(pszPath, (bWrite ? O_RDWR | O_CREAT : O_RDONLY) | O_NOFOLLOW);
    return fd < 0 ? NO_HANDLE : fd;
}

CFileSystem::LockOutcome CRealFileSystem::TryLock(Handle hFile, LockKind kind)
{
    struct flock lock{};
    lock.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    // A lock of the open file, not of the process: closing another
    // descriptor of the file in this process does not let go of it.
    const int nCommand = F_OFD_SETLK;
#else
    const int nCommand = F_SETLK;
#endif
    if (::fcntl(static_cast<int>(hFile), nCommand, &lock) == 0)
        return LockOutcome::Locked;
    if (errno == EAGAIN || errno == EACCES)
        return LockOutcome::Busy;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        return LockOutcome::Unsupported;
    return LockOutcome::Failed;
}

bool CRealFileSystem::IsOpenFileAt(Handle hFile, const char* pszPath)
{
    struct stat open;
    struct stat named;
    return ::fstat(static_cast<int>(hFile), &open) == 0 && ::lstat(pszPath, &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

#endif

bool CRealFileSystem::Reserve(Handle hFile, std::int64_t nPosition, std::int64_t nBytes)
{
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
    // Space only: no zeros are written, and the size stays (posix_fallocate
    // would write zeros where the file system cannot reserve).
    return nBytes > 0 && ::fallocate(static_cast<int>(hFile), FALLOC_FL_KEEP_SIZE,
                                     static_cast<off_t>(nPosition), static_cast<off_t>(nBytes)) == 0;
#else
    (void)hFile;
    (void)nPosition;
    (void)nBytes;
    return false;
#endif
}

void CRealFileSystem::StartWriteBack(Handle hFile, std::int64_t nPosition, std::int64_t nBytes)
{
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    // Only a start: errors show in the Sync that follows.
    (void)::sync_file_range(static_cast<int>(hFile), static_cast<off_t>(nPosition),
                            static_cast<off_t>(nBytes), SYNC_FILE_RANGE_WRITE);
#else
    (void)hFile;
    (void)nPosition;
    (void)nBytes;
#endif
}

bool CRealFileSystem::AllowsConcurrentReads() const
{
#ifdef _WIN32
    return false;  // a read there moves the file's one position
#else
    return true;  // pread leaves the file's position alone
#endif
}

bool CRealFileSystem::Seek(Handle hFile, std::int64_t nPosition)
{
    // Moves nothing, since ReadAt and WriteAt take their own position; it only tells whether the
    // handle and position are usable.
    return hFile != NO_HANDLE && nPosition >= 0;
}

bool CRealFileSystem::Rename(const char* pszFrom, const char* pszTo)
{
    std::error_code error;
    std::filesystem::rename(pszFrom, pszTo, error);
    return Succeeded(error);
}

bool CRealFileSystem::Remove(const char* pszPath)
{
    std::error_code error;
    const bool bRemoved = std::filesystem::remove(pszPath, error);
    return Succeeded(error) && bRemoved;
}

CPathStatus CRealFileSystem::Status(const char* pszPath)
{
    namespace fs = std::filesystem;
    CPathStatus status;
    std::error_code error;
    const fs::file_status own = fs::symlink_status(pszPath, error);
    status.bLink = !error && fs::is_symlink(own);
    const fs::file_status named = fs::status(pszPath, error);
    if (error || !fs::exists(named))
        return status;
    status.kind = fs::is_regular_file(named) ? CPathStatus::Kind::Regular
                  : fs::is_directory(named)  ? CPathStatus::Kind::Folder
                                             : CPathStatus::Kind::Other;
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    status.bWritable = (named.permissions() & writable) != fs::perms::none;
#ifndef _WIN32
    status.bWritable = status.bWritable && ::access(pszPath, W_OK) == 0;
#endif
    const auto nLinks = fs::hard_link_count(pszPath, error);
    status.nLinks = error ? 1 : nLinks;
    return status;
}

std::string CRealFileSystem::ResolvedTarget(const char* pszPath)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(pszPath, error);
    return error ? std::string(pszPath) : target.string();
}

bool CRealFileSystem::SameFile(const char* pszA, const char* pszB)
{
    std::error_code error;
    return std::filesystem::equivalent(pszA, pszB, error) && !error;
}
