/*
 * Keeps one writer per index by locking a file beside it and writing the holder's user, host,
 * process and start time into it. Acquire repeats Attempt, which opens, locks, reads and checks
 * the file before it writes its own text. A file that may not be written goes to
 * TakeOverUnwritable, which renames a locked replacement over it. Both end in Hold, which keeps
 * the handle and enters the path in g_held, a set shared by the whole process, until Release takes
 * it out again.
 */
#include "database/WriterLock.h"

#include "database/FileFacts.h"
#include "database/RealFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <process.h>
#include <windows.h>
#else
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace
{
constexpr char LOCK_SUFFIX[] = ".lock";
// Beside a lock file that another user left: the one writer replacing it.
constexpr char TAKEOVER_SUFFIX[] = ".takeover";
constexpr int MAX_ATTEMPTS = 8;
// Room enough for what Encode writes: two names of at most 255 bytes, two numbers of up to 20
// characters and the keys come to 578 bytes at most.
constexpr std::size_t MAX_LOCK_TEXT = 4096;
constexpr std::size_t MAX_FIELD = 255;
constexpr char NOT_A_FILE[] = ": not a regular file; it is left alone";

// Lock files this process holds, each on its file system: a second lock
// on one of them from this process is refused here, whatever the
// platform's locks do within one process.
using HeldLock = std::pair<const CFileSystem*, std::string>;
std::mutex g_heldMutex;
std::set<HeldLock> g_held;

// A line break inside a name would start another line of the lock file, so "a\nhost=b" becomes
// "a?host=b". The cast keeps bytes from 0x80 up, which a signed char would make negative and so
// turn into '?'.
std::string Sanitized(const std::string& text)
{
    std::string clean = text.substr(0, MAX_FIELD);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return clean;
}

std::string ErrorText(int nError = errno)
{
    return std::strerror(nError);
}

#ifdef _WIN32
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
bool ProcessAlive(std::int64_t nProcess)
{
    // kill takes 0 and negative numbers to mean groups of processes, and a number too wide for
    // pid_t would be cut to another process's: with 32 bits, 4294967297 would become 1.
    if (nProcess <= 0 || nProcess != static_cast<pid_t>(nProcess))
        return false;
    // Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but
    // this user may not signal it.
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

using Handle = CFileSystem::Handle;
using LockOutcome = CFileSystem::LockOutcome;
using LockKind = CFileSystem::LockKind;

// The open refused a link, or something else that is not a regular file.
bool IsNotAFile(int nError)
{
    return nError == ELOOP || nError == EINVAL;
}

// The open failed for want of the right to write the file.
bool IsAccessDenied(int nError)
{
    return nError == EACCES || nError == EPERM;
}

std::string ReadText(CFileSystem& fileSystem, Handle hFile)
{
    std::string text(MAX_LOCK_TEXT, '\0');
    const std::int64_t nRead = fileSystem.ReadAt(hFile, text.data(), text.size(), 0);
    text.resize(nRead > 0 ? static_cast<std::size_t>(nRead) : 0);
    return text;
}

bool WriteText(CFileSystem& fileSystem, Handle hFile, const std::string& text)
{
    // Emptied first, or a shorter text would leave the end of the old one behind it. A short write
    // counts as a failure.
    return fileSystem.Truncate(hFile, 0) &&
           fileSystem.WriteAt(hFile, text.data(), text.size(), 0) == static_cast<std::int64_t>(text.size());
}

// Removed while still locked, and only when the name still means this
// file: one that replaced it (a broken lock taken over) is another's. Where
// an open file cannot lose its name, it loses it once closed.
void CloseAndRemove(CFileSystem& fileSystem, Handle hFile, const std::string& path)
{
    const bool bOurs = fileSystem.IsOpenFileAt(hFile, path.c_str());
    const bool bRemoved = bOurs && fileSystem.Remove(path.c_str());
    // Saved before Close, which may change errno. The second removal below is for systems that
    // refuse to remove an open file; after ENOENT the name is already gone, and a file that
    // appears there later is not ours.
    const int nError = errno;
    fileSystem.Close(hFile);
    if (bOurs && !bRemoved && nError != ENOENT)
        fileSystem.Remove(path.c_str());
}

// A lock that could not be taken, or a file system without such locks
// whose text names a live process of this host: someone holds it.
bool IsHeldByAnother(LockOutcome outcome, const CLockHolder& previous)
{
    // Without locks only the text can tell. A text naming this host and process 42 stops process
    // 57 while 42 runs, but not a new process 42, which takes it for the leftover of an earlier
    // one.
    const CLockHolder current = CLockHolder::Current();
    return outcome == LockOutcome::Busy ||
           (outcome == LockOutcome::Unsupported && previous.IsKnown() && previous.m_strHost == current.m_strHost &&
            previous.m_nProcess != current.m_nProcess && ProcessAlive(previous.m_nProcess));
}

void Register(const HeldLock& lock)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    g_held.insert(lock);
}

void Unregister(const HeldLock& lock)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    g_held.erase(lock);
}

bool HeldHere(const HeldLock& lock)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    return g_held.count(lock) != 0;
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

// Accepts any text: lines without '=' and unknown keys are skipped, a number that cannot be read
// becomes 0, and the last of a repeated key wins. An empty text, such as a failed read gives,
// yields a holder whose IsKnown is false.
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

CWriterLock::CWriterLock() : m_pFileSystem(&CFileSystem::Real()) {}

CWriterLock::CWriterLock(CFileSystem& fileSystem) : m_pFileSystem(&fileSystem) {}

CWriterLock::~CWriterLock()
{
    Release();
}

std::string CWriterLock::LockFileName(const char* pszIndexFile)
{
    return LockFileName(CFileSystem::Real(), pszIndexFile);
}

std::string CWriterLock::LockFileName(CFileSystem& fileSystem, const char* pszIndexFile)
{
    // The suffix is added after links are resolved: an index link that leads to lib.idx gives
    // lib.idx.lock beside the target.
    return FileFacts::ResolvedTarget(fileSystem, pszIndexFile) + LOCK_SUFFIX;
}

CWriterLock::Result CWriterLock::Fail(Result result, const std::string& strReason)
{
    m_strFailure = strReason;
    return result;
}

// Lets go of a lock on another file before trying, so a failure leaves this object holding
// nothing; MoveTo keeps the old lock until the new one is won. Repeating the call for the file
// already held changes nothing.
CWriterLock::Result CWriterLock::Acquire(const char* pszIndexFile, bool bBreak)
{
    const std::string lockFile = LockFileName(*m_pFileSystem, pszIndexFile);
    if (IsHeld() && lockFile == m_strLockFile)
        return Result::Acquired;
    Release();
    m_holder = CLockHolder();
    m_strFailure.clear();
    if (HeldHere({m_pFileSystem, lockFile}))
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

// One full try at the lock file. The handle is closed on each way out except Acquired, so Again
// leaves nothing behind and Acquire can simply call once more.
CWriterLock::Step CWriterLock::Attempt(const std::string& lockFile, bool bBreak, Result& result)
{
    CFileSystem& fileSystem = *m_pFileSystem;
    result = Result::Refused;
    if (FileFacts::IsTakenByOther(fileSystem, lockFile))
    {
        m_strFailure = lockFile + NOT_A_FILE;
        return Step::Done;
    }
    const Handle hFile = fileSystem.OpenLockFile(lockFile.c_str(), true);
    if (hFile == CFileSystem::NO_HANDLE)
    {
        const int nError = errno;
        if (IsAccessDenied(nError))
            return TakeOverUnwritable(lockFile, bBreak, ErrorText(nError), result);
        const bool bNotAFile = IsNotAFile(nError);
        result = bNotAFile ? Result::Refused : Result::Failed;
        m_strFailure = lockFile + (bNotAFile ? NOT_A_FILE : ": cannot be opened: " + ErrorText(nError));
        return Step::Done;
    }
    const LockOutcome outcome = fileSystem.TryLock(hFile, LockKind::Exclusive);
    // Taken at once, since reading the text may change errno. The text is read even when the lock
    // was refused, because it names the holder for the failure message.
    const std::string strError = ErrorText();
    const CLockHolder previous = CLockHolder::Decode(ReadText(fileSystem, hFile));
    if (IsTaken(lockFile, IsHeldByAnother(outcome, previous), outcome == LockOutcome::Failed, strError, previous,
                result))
    {
        fileSystem.Close(hFile);
        return Step::Done;
    }
    // Before the lock is gained, the old holder can remove the file and another writer create a
    // new one under the same name. A lock on the nameless old file would then let two writers in.
    if (!fileSystem.IsOpenFileAt(hFile, lockFile.c_str()))
    {
        fileSystem.Close(hFile);  // removed or replaced meanwhile: lock what is there now
        return Step::Again;
    }
    if (IsLeftOnAnotherHost(lockFile, previous, bBreak, result))
    {
        fileSystem.Close(hFile);
        return Step::Done;
    }
    if (!WriteText(fileSystem, hFile, CLockHolder::Current().Encode()))
    {
        m_strFailure = lockFile + ": cannot be written: " + ErrorText();
        CloseAndRemove(fileSystem, hFile, lockFile);
        result = Result::Failed;
        return Step::Done;
    }
    Hold(hFile, lockFile);
    result = Result::Acquired;
    return Step::Done;
}

void CWriterLock::Hold(Handle hFile, const std::string& lockFile)
{
    m_hFile = hFile;
    m_strLockFile = lockFile;
    Register({m_pFileSystem, lockFile});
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
    // A text that gives a process but no host comes here too when this host has a name, as the two
    // differ. A text with neither is taken without bBreak.
    m_holder = previous;
    result = Result::OtherHost;
    m_strFailure = lockFile + ": left by " + previous.Describe() + " on another host";
    return true;
}

// Locks the old file shared, then the queue file exclusively, and only then renames the queue file
// over the old one, so the lock's name passes straight to a file already locked. The ways out
// other than Acquired close both handles.
CWriterLock::Step CWriterLock::TakeOverUnwritable(const std::string& lockFile, bool bBreak,
                                                  const std::string& strOpenError, Result& result)
{
    CFileSystem& fileSystem = *m_pFileSystem;
    // The failure to write or rename further down relies on this result and does not set it again.
    result = Result::Failed;
    m_strFailure = lockFile + ": cannot be opened: " + strOpenError;
    const Handle hOld = fileSystem.OpenLockFile(lockFile.c_str(), false);
    if (hOld == CFileSystem::NO_HANDLE)
    {
        if (IsNotAFile(errno))
        {
            result = Result::Refused;
            m_strFailure = lockFile + NOT_A_FILE;
        }
        return Step::Done;
    }
    // Held shared from here, the old file can be taken by no holder.
    const LockOutcome outcome = fileSystem.TryLock(hOld, LockKind::Shared);
    const std::string strError = ErrorText();
    const CLockHolder previous = CLockHolder::Decode(ReadText(fileSystem, hOld));
    if (IsTaken(lockFile, IsHeldByAnother(outcome, previous), outcome == LockOutcome::Failed, strError, previous,
                result) ||
        IsLeftOnAnotherHost(lockFile, previous, bBreak, result))
    {
        fileSystem.Close(hOld);
        return Step::Done;
    }
    // One taker at a time: the others find its queue file locked.
    const std::string queue = lockFile + TAKEOVER_SUFFIX;
    const Handle hNew =
        FileFacts::IsTakenByOther(fileSystem, queue) ? CFileSystem::NO_HANDLE : fileSystem.OpenLockFile(queue.c_str(), true);
    const bool bOpened = hNew != CFileSystem::NO_HANDLE;
    // The name is checked after the lock here too: the taker before may have removed this very
    // file or renamed it to the lock's name, and locking it then wins no place in the queue.
    const bool bQueued = bOpened && fileSystem.TryLock(hNew, LockKind::Exclusive) == LockOutcome::Locked &&
                         fileSystem.IsOpenFileAt(hNew, queue.c_str());
    if (!bQueued)
    {
        if (bOpened)
            fileSystem.Close(hNew);
        fileSystem.Close(hOld);
        m_holder = previous;
        result = bOpened ? Result::Held : Result::Failed;
        m_strFailure = lockFile + (bOpened ? ": being taken over by another writer"
                                           : ": left by another user, in a folder where this user may not replace it: " +
                                                 strOpenError);
        return Step::Done;
    }
    // Still the file found free, and now ours to replace.
    if (!fileSystem.IsOpenFileAt(hOld, lockFile.c_str()))
    {
        CloseAndRemove(fileSystem, hNew, queue);
        fileSystem.Close(hOld);
        return Step::Again;
    }
    // Written before the rename, so that whoever opens the lock file by its name finds our text in
    // it at once.
    if (!WriteText(fileSystem, hNew, CLockHolder::Current().Encode()) ||
        !fileSystem.Rename(queue.c_str(), lockFile.c_str()))
    {
        m_strFailure = lockFile + ": left by another user, and cannot be replaced: " + ErrorText();
        CloseAndRemove(fileSystem, hNew, queue);
        fileSystem.Close(hOld);
        return Step::Done;
    }
    // A writer that opened the old file earlier may lock it now, but its name check fails and
    // sends it round again.
    fileSystem.Close(hOld);
    Hold(hNew, lockFile);
    result = Result::Acquired;
    return Step::Done;
}

void CWriterLock::Release()
{
    if (!IsHeld())
        return;
    // The entry in g_held goes last, so another lock of this process is refused until the file is
    // closed.
    CloseAndRemove(*m_pFileSystem, m_hFile, m_strLockFile);
    Unregister({m_pFileSystem, m_strLockFile});
    m_hFile = CFileSystem::NO_HANDLE;
    m_strLockFile.clear();
}

// The old lock is given up only after the new one is won, so a caller that holds one is never
// without.
CWriterLock::Result CWriterLock::MoveTo(const char* pszIndexFile, bool bBreak)
{
    const std::string lockFile = LockFileName(*m_pFileSystem, pszIndexFile);
    if (IsHeld() && lockFile == m_strLockFile)
        return Result::Acquired;
    CWriterLock next(*m_pFileSystem);
    const Result result = next.Acquire(pszIndexFile, bBreak);
    m_holder = next.m_holder;
    m_strFailure = next.m_strFailure;
    if (result != Result::Acquired)
        return result;
    Release();
    m_hFile = next.m_hFile;
    m_strLockFile = next.m_strLockFile;
    // next must forget the handle, or its destructor would remove and close the lock just moved.
    // Its entry in g_held stays and now serves this lock, since the file system and the path are
    // the same.
    next.m_hFile = CFileSystem::NO_HANDLE;
    next.m_strLockFile.clear();
    return result;
}
