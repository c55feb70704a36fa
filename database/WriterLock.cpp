// The writer lock works on the lock file directly, not through the file
// system seam: it needs what the seam does not offer (creating without
// truncating and without following a link, a lock on the open file, the
// identity of the file behind a name), and the lock file holds nothing of
// the library, so losing it in a crash is the same as letting go of it.

#include "database/WriterLock.h"

#include "database/FileFacts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr char LOCK_SUFFIX[] = ".lock";
// Beside a lock file that another user left: the one writer replacing it.
constexpr char TAKEOVER_SUFFIX[] = ".takeover";
constexpr int MAX_ATTEMPTS = 8;
constexpr std::size_t MAX_LOCK_TEXT = 4096;
constexpr std::size_t MAX_FIELD = 255;

// Lock files this process holds: a second lock on one of them from this
// process is refused here, whatever the platform's locks do within one
// process.
std::mutex g_heldMutex;
std::set<std::string> g_held;

enum class LockOutcome
{
    Locked,
    Busy,
    Unsupported,  // the file system has no such locks: the text decides
    Error
};

std::string Sanitized(const std::string& text)
{
    std::string clean = text.substr(0, MAX_FIELD);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return clean;
}

std::string ErrorText()
{
    return std::strerror(errno);
}

#ifdef _WIN32
// A range far past the text, so that the text stays readable while locked.
constexpr DWORD LOCK_OFFSET_HIGH = 0x40000000;

HANDLE OsHandle(int nFile)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(nFile));
}

bool IsNonRegular(const std::string& path)
{
    const DWORD nAttributes = GetFileAttributesA(path.c_str());
    return nAttributes != INVALID_FILE_ATTRIBUTES &&
           (nAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
}

int OpenLockFile(const std::string& path)
{
    int nFile = -1;
    _sopen_s(&nFile, path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return nFile;
}

bool IsRegularOpenFile(int /*nFile*/)
{
    return true;  // links and folders were refused by name
}

LockOutcome TryLockFile(int nFile)
{
    OVERLAPPED position{};
    position.OffsetHigh = LOCK_OFFSET_HIGH;
    if (LockFileEx(OsHandle(nFile), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &position))
        return LockOutcome::Locked;
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockOutcome::Busy : LockOutcome::Error;
}

bool NamesOpenFile(int /*nFile*/, const std::string& /*path*/)
{
    return true;  // an open file there cannot be removed or replaced
}

// A lock file another user left is not taken over here: the folder's
// rules decide who may open it.
bool IsAccessDenied()
{
    return false;
}

int OpenLockFileToRead(const std::string& /*path*/)
{
    return -1;
}

LockOutcome TryShareLockFile(int /*nFile*/)
{
    return LockOutcome::Error;
}

bool ReplaceFile(const std::string& /*from*/, const std::string& /*to*/)
{
    return false;
}

std::string ReadText(int nFile)
{
    std::string text(MAX_LOCK_TEXT, '\0');
    _lseeki64(nFile, 0, SEEK_SET);
    const int nRead = _read(nFile, text.data(), static_cast<unsigned>(text.size()));
    text.resize(nRead > 0 ? static_cast<std::size_t>(nRead) : 0);
    return text;
}

bool WriteText(int nFile, const std::string& text)
{
    return _chsize_s(nFile, 0) == 0 && _lseeki64(nFile, 0, SEEK_SET) == 0 &&
           _write(nFile, text.data(), static_cast<unsigned>(text.size())) ==
               static_cast<int>(text.size());
}

void CloseAndRemove(int nFile, const std::string& path)
{
    // Closed first: an open file cannot be removed here, and a file that
    // another opened in between stays, as it should.
    _close(nFile);
    _unlink(path.c_str());
}

void CloseFile(int nFile)
{
    _close(nFile);
}

bool ProcessAlive(std::int64_t nProcess)
{
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(nProcess));
    if (hProcess == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD nExit = 0;
    const bool bAlive = GetExitCodeProcess(hProcess, &nExit) && nExit == STILL_ACTIVE;
    CloseHandle(hProcess);
    return bAlive;
}

std::int64_t CurrentProcess()
{
    return _getpid();
}

std::string HostName()
{
    char szName[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD nSize = sizeof szName;
    return GetComputerNameA(szName, &nSize) ? std::string(szName) : std::string();
}

std::string UserName()
{
    char szName[257] = {};
    DWORD nSize = sizeof szName;
    return GetUserNameA(szName, &nSize) ? std::string(szName) : std::string();
}

bool LocalTime(std::time_t nTime, std::tm& local)
{
    return localtime_s(&local, &nTime) == 0;
}
#else
bool IsNonRegular(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

int OpenLockFile(const std::string& path)
{
    // Never through a link, never blocking on a pipe; refused unless it is
    // a regular file once open.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

bool IsRegularOpenFile(int nFile)
{
    struct stat status;
    return ::fstat(nFile, &status) == 0 && S_ISREG(status.st_mode);
}

// A lock of the open file, never waiting: F_WRLCK for the holder, F_RDLCK
// to hold a lock file shared while it is replaced.
LockOutcome TryLockFileAs(int nFile, short nType)
{
    struct flock lock{};
    lock.l_type = nType;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    // A lock of the open file, not of the process: closing another
    // descriptor of the file in this process does not let go of it.
    const int nCommand = F_OFD_SETLK;
#else
    const int nCommand = F_SETLK;
#endif
    if (::fcntl(nFile, nCommand, &lock) == 0)
        return LockOutcome::Locked;
    if (errno == EAGAIN || errno == EACCES)
        return LockOutcome::Busy;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        return LockOutcome::Unsupported;
    return LockOutcome::Error;
}

LockOutcome TryLockFile(int nFile)
{
    return TryLockFileAs(nFile, F_WRLCK);
}

bool NamesOpenFile(int nFile, const std::string& path)
{
    struct stat open;
    struct stat named;
    return ::fstat(nFile, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The last open failed for want of the right to write the file.
bool IsAccessDenied()
{
    return errno == EACCES || errno == EPERM;
}

// A lock file this user may only read: to learn who left it, and to hold
// it shared while it is replaced.
int OpenLockFileToRead(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// A shared lock of the open file: refused while a holder has it locked,
// and refusing a holder's lock while it is held.
LockOutcome TryShareLockFile(int nFile)
{
    return TryLockFileAs(nFile, F_RDLCK);
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ReadText(int nFile)
{
    std::string text(MAX_LOCK_TEXT, '\0');
    ssize_t nRead;
    do
        nRead = ::pread(nFile, text.data(), text.size(), 0);
    while (nRead < 0 && errno == EINTR);
    text.resize(nRead > 0 ? static_cast<std::size_t>(nRead) : 0);
    return text;
}

bool WriteText(int nFile, const std::string& text)
{
    return ::ftruncate(nFile, 0) == 0 &&
           ::pwrite(nFile, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

void CloseAndRemove(int nFile, const std::string& path)
{
    // Removed while still locked, and only when the name still means this
    // file: one that replaced it (a broken lock taken over) is another's.
    if (NamesOpenFile(nFile, path))
        ::unlink(path.c_str());
    ::close(nFile);
}

void CloseFile(int nFile)
{
    ::close(nFile);
}

bool ProcessAlive(std::int64_t nProcess)
{
    if (nProcess <= 0 || nProcess != static_cast<pid_t>(nProcess))
        return false;
    return ::kill(static_cast<pid_t>(nProcess), 0) == 0 || errno == EPERM;
}

std::int64_t CurrentProcess()
{
    return ::getpid();
}

std::string HostName()
{
    char szName[256] = {};
    return ::gethostname(szName, sizeof szName - 1) == 0 ? std::string(szName) : std::string();
}

std::string UserName()
{
    struct passwd entry;
    struct passwd* pFound = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &pFound) == 0 && pFound != nullptr)
        return pFound->pw_name;
    const char* pszUser = std::getenv("USER");
    return pszUser != nullptr ? std::string(pszUser) : std::to_string(::geteuid());
}

bool LocalTime(std::time_t nTime, std::tm& local)
{
    return ::localtime_r(&nTime, &local) != nullptr;
}
#endif

// A lock that could not be taken, or a file system without such locks
// whose text names a live process of this host: someone holds it.
bool IsHeldByAnother(LockOutcome outcome, const CLockHolder& previous)
{
    const CLockHolder current = CLockHolder::Current();
    return outcome == LockOutcome::Busy ||
           (outcome == LockOutcome::Unsupported && previous.IsKnown() && previous.m_strHost == current.m_strHost &&
            previous.m_nProcess != current.m_nProcess && ProcessAlive(previous.m_nProcess));
}

void Register(const std::string& lockFile)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    g_held.insert(lockFile);
}

void Unregister(const std::string& lockFile)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    g_held.erase(lockFile);
}

bool HeldHere(const std::string& lockFile)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    return g_held.count(lockFile) != 0;
}
}  // namespace

std::string CLockHolder::Describe() const
{
    std::string text = m_strUser.empty() ? std::string("an unknown user") : m_strUser;
    text += " on " + (m_strHost.empty() ? std::string("an unknown host") : m_strHost);
    if (m_nProcess != 0)
        text += ", process " + std::to_string(m_nProcess);
    std::tm local{};
    char szTime[32];
    if (m_nSince > 0 && LocalTime(static_cast<std::time_t>(m_nSince), local) &&
        std::strftime(szTime, sizeof szTime, "%Y-%m-%d %H:%M:%S", &local) > 0)
        text += std::string(", since ") + szTime;
    return text;
}

std::string CLockHolder::Encode() const
{
    return "user=" + Sanitized(m_strUser) + "\nhost=" + Sanitized(m_strHost) +
           "\nprocess=" + std::to_string(m_nProcess) + "\nsince=" + std::to_string(m_nSince) + "\n";
}

CLockHolder CLockHolder::Decode(const std::string& text)
{
    CLockHolder holder;
    std::size_t nStart = 0;
    while (nStart < text.size())
    {
        std::size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        const std::string line = text.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        const std::size_t nEqual = line.find('=');
        if (nEqual == std::string::npos)
            continue;
        const std::string key = line.substr(0, nEqual);
        const std::string value = line.substr(nEqual + 1);
        if (key == "user")
            holder.m_strUser = Sanitized(value);
        else if (key == "host")
            holder.m_strHost = Sanitized(value);
        else if (key == "process")
            holder.m_nProcess = std::strtoll(value.c_str(), nullptr, 10);
        else if (key == "since")
            holder.m_nSince = std::strtoll(value.c_str(), nullptr, 10);
    }
    return holder;
}

CLockHolder CLockHolder::Current()
{
    CLockHolder holder;
    holder.m_strUser = Sanitized(UserName());
    holder.m_strHost = Sanitized(HostName());
    holder.m_nProcess = CurrentProcess();
    holder.m_nSince = static_cast<std::int64_t>(std::time(nullptr));
    return holder;
}

CWriterLock::~CWriterLock()
{
    Release();
}

std::string CWriterLock::LockFileName(const char* pszIndexFile)
{
    return FileFacts::ResolvedTarget(pszIndexFile) + LOCK_SUFFIX;
}

CWriterLock::Result CWriterLock::Fail(Result result, const std::string& strReason)
{
    m_strFailure = strReason;
    return result;
}

CWriterLock::Result CWriterLock::Acquire(const char* pszIndexFile, bool bBreak)
{
    const std::string lockFile = LockFileName(pszIndexFile);
    if (IsHeld() && lockFile == m_strLockFile)
        return Result::Acquired;
    Release();
    m_holder = CLockHolder();
    m_strFailure.clear();
    if (HeldHere(lockFile))
    {
        m_holder = CLockHolder::Current();
        return Fail(Result::Held, lockFile + ": held by this program");
    }
    Result result = Result::Failed;
    for (int nAttempt = 0; nAttempt < MAX_ATTEMPTS; ++nAttempt)
        if (Attempt(lockFile, bBreak, result) == Step::Done)
            return result;
    return Fail(Result::Failed, lockFile + ": replaced again and again while it was being locked");
}

CWriterLock::Step CWriterLock::Attempt(const std::string& lockFile, bool bBreak, Result& result)
{
    result = Result::Refused;
    if (IsNonRegular(lockFile))
    {
        m_strFailure = lockFile + ": not a regular file; it is left alone";
        return Step::Done;
    }
    const int nFile = OpenLockFile(lockFile);
    if (nFile < 0)
    {
        const bool bLink = errno == ELOOP;
        const bool bDenied = IsAccessDenied();
        const std::string strError = ErrorText();
        if (bDenied)
            return TakeOverUnwritable(lockFile, bBreak, strError, result);
        result = bLink ? Result::Refused : Result::Failed;
        m_strFailure = lockFile + (bLink ? ": not a regular file; it is left alone" : ": cannot be opened: " + strError);
        return Step::Done;
    }
    if (!IsRegularOpenFile(nFile))
    {
        CloseFile(nFile);
        m_strFailure = lockFile + ": not a regular file; it is left alone";
        return Step::Done;
    }
    const LockOutcome outcome = TryLockFile(nFile);
    const std::string strError = ErrorText();
    const CLockHolder previous = CLockHolder::Decode(ReadText(nFile));
    if (IsTaken(lockFile, IsHeldByAnother(outcome, previous), outcome == LockOutcome::Error, strError, previous, result))
    {
        CloseFile(nFile);
        return Step::Done;
    }
    if (!NamesOpenFile(nFile, lockFile))
    {
        CloseFile(nFile);  // removed or replaced meanwhile: lock what is there now
        return Step::Again;
    }
    if (IsLeftOnAnotherHost(lockFile, previous, bBreak, result))
    {
        CloseFile(nFile);
        return Step::Done;
    }
    const CLockHolder current = CLockHolder::Current();
    if (!WriteText(nFile, current.Encode()))
    {
        m_strFailure = lockFile + ": cannot be written: " + ErrorText();
        CloseAndRemove(nFile, lockFile);
        result = Result::Failed;
        return Step::Done;
    }
    m_nFile = nFile;
    m_strLockFile = lockFile;
    Register(lockFile);
    result = Result::Acquired;
    return Step::Done;
}

bool CWriterLock::IsTaken(const std::string& lockFile, bool bHeld, bool bFailed, const std::string& strError,
                          const CLockHolder& previous, Result& result)
{
    if (!bHeld && !bFailed)
        return false;
    m_holder = previous;
    result = bHeld ? Result::Held : Result::Failed;
    m_strFailure = lockFile + (bHeld ? ": held by " + previous.Describe() : ": cannot be locked: " + strError);
    return true;
}

bool CWriterLock::IsLeftOnAnotherHost(const std::string& lockFile, const CLockHolder& previous, bool bBreak,
                                      Result& result)
{
    // Free here. On this host that proves its holder gone, since a live one
    // would hold it; another host's holder may live where this lock does
    // not reach.
    if (!previous.IsKnown() || previous.m_strHost == CLockHolder::Current().m_strHost || bBreak)
        return false;
    m_holder = previous;
    result = Result::OtherHost;
    m_strFailure = lockFile + ": left by " + previous.Describe() + " on another host";
    return true;
}

CWriterLock::Step CWriterLock::TakeOverUnwritable(const std::string& lockFile, bool bBreak,
                                                  const std::string& strOpenError, Result& result)
{
    result = Result::Failed;
    m_strFailure = lockFile + ": cannot be opened: " + strOpenError;
    const int nOld = OpenLockFileToRead(lockFile);
    if (nOld < 0)
        return Step::Done;
    if (!IsRegularOpenFile(nOld))
    {
        CloseFile(nOld);
        result = Result::Refused;
        m_strFailure = lockFile + ": not a regular file; it is left alone";
        return Step::Done;
    }
    // Held shared from here, the old file can be taken by no holder.
    const LockOutcome outcome = TryShareLockFile(nOld);
    const std::string strError = ErrorText();
    const CLockHolder previous = CLockHolder::Decode(ReadText(nOld));
    if (IsTaken(lockFile, IsHeldByAnother(outcome, previous), outcome == LockOutcome::Error, strError, previous, result) ||
        IsLeftOnAnotherHost(lockFile, previous, bBreak, result))
    {
        CloseFile(nOld);
        return Step::Done;
    }
    // One taker at a time: the others find its queue file locked.
    const std::string queue = lockFile + TAKEOVER_SUFFIX;
    const int nNew = IsNonRegular(queue) ? -1 : OpenLockFile(queue);
    const bool bQueued = nNew >= 0 && IsRegularOpenFile(nNew) && TryLockFile(nNew) == LockOutcome::Locked &&
                         NamesOpenFile(nNew, queue);
    if (!bQueued)
    {
        if (nNew >= 0)
            CloseFile(nNew);
        CloseFile(nOld);
        m_holder = previous;
        result = nNew >= 0 ? Result::Held : Result::Failed;
        m_strFailure = lockFile + (nNew >= 0 ? ": being taken over by another writer"
                                             : ": left by another user, in a folder where this user may not replace it: " +
                                                   strOpenError);
        return Step::Done;
    }
    // Still the file found free, and now ours to replace.
    if (!NamesOpenFile(nOld, lockFile))
    {
        CloseAndRemove(nNew, queue);
        CloseFile(nOld);
        return Step::Again;
    }
    if (!WriteText(nNew, CLockHolder::Current().Encode()) || !ReplaceFile(queue, lockFile))
    {
        m_strFailure = lockFile + ": left by another user, and cannot be replaced: " + ErrorText();
        CloseAndRemove(nNew, queue);
        CloseFile(nOld);
        return Step::Done;
    }
    CloseFile(nOld);
    m_nFile = nNew;
    m_strLockFile = lockFile;
    Register(lockFile);
    result = Result::Acquired;
    return Step::Done;
}

void CWriterLock::Release()
{
    if (!IsHeld())
        return;
    CloseAndRemove(m_nFile, m_strLockFile);
    Unregister(m_strLockFile);
    m_nFile = -1;
    m_strLockFile.clear();
}

CWriterLock::Result CWriterLock::MoveTo(const char* pszIndexFile, bool bBreak)
{
    const std::string lockFile = LockFileName(pszIndexFile);
    if (IsHeld() && lockFile == m_strLockFile)
        return Result::Acquired;
    CWriterLock next;
    const Result result = next.Acquire(pszIndexFile, bBreak);
    m_holder = next.m_holder;
    m_strFailure = next.m_strFailure;
    if (result != Result::Acquired)
        return result;
    Release();
    m_nFile = next.m_nFile;
    m_strLockFile = next.m_strLockFile;
    next.m_nFile = -1;
    next.m_strLockFile.clear();
    return result;
}
