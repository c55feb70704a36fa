/*
 * Tests the lock that lets one writer at a time work on a library, kept as a file beside the index
 * that names its holder. Real processes, leftover files written by hand and a child under another
 * user id compete for it on the disk; a last test repeats the contest on a file system in memory
 * and injects failures. The tests mostly look at three things together: the result of Acquire or
 * MoveTo, the holder reported to the loser, and what the lock file holds afterwards. That last
 * check matters because a refused attempt must leave the file as its holder wrote it.
 */
#include "EngineTestSupport.h"

#include "database/WriterLock.h"
#include "database/testing/FaultyFileSystem.h"
#include "database/testing/MemoryFileSystem.h"

#include "../helpers/HolderProcess.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fcntl.h>

#include <sys/wait.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Asks the kernel, through a file description of its own, whether some
// other description holds a lock on the file.
bool IsLockedInKernel(const std::string& path)
{
    const int nFile = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Zeroed on purpose: start 0 and length 0 cover the whole file, and the F_OFD commands require
    // l_pid to be 0.
    struct flock probe{};
    // A write lock conflicts with shared and exclusive locks alike, so this one question finds
    // either kind.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_OFD_GETLK takes no lock. It overwrites probe with a lock that stands in the way, or sets
    // l_type to F_UNLCK when there is none.
    const bool bAsked = nFile >= 0 && ::fcntl(nFile, F_OFD_GETLK, &probe) == 0;
    if (nFile >= 0)
        ::close(nFile);
    // A file that is missing or cannot be opened also counts as not locked.
    return bAsked && probe.l_type != F_UNLCK;
}

// A file that is missing or cannot be opened reads as an empty text, with no error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WriterLockTest : public EngineTest
{
protected:
    std::string IndexFile() const { return PathOf("lib.idx"); }
    std::string LockFile() const { return IndexFile() + ".lock"; }

    // A lock file as a holder elsewhere would have left it.
    void LeaveLockFile(const std::string& host, std::int64_t nProcess) const
    {
        // Only the text is written and no kernel lock is taken, so the file names a holder that
        // does not hold it.
        CLockHolder holder;
        holder.m_strUser = "someone";
        holder.m_strHost = host;
        holder.m_nProcess = nProcess;
        holder.m_nSince = 1766290000;
        // The stream is a temporary, so the text is flushed and the file closed by the end of this
        // statement, before a test calls Acquire.
        std::ofstream(LockFile(), std::ios::binary) << holder.Encode();
    }
};

TEST_F(WriterLockTest, NamesItsHolderWhileHeldAndGoesOnRelease)
{
    CWriterLock lock;
    // Taken before Acquire, so that the recorded start time can be pinned between two clock
    // readings.
    const std::time_t nBefore = std::time(nullptr);
    ASSERT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired) << lock.GetLastFailure();
    EXPECT_EQ(lock.GetLockFile(), LockFile());
    EXPECT_TRUE(IsLockedInKernel(LockFile()));
    const CLockHolder written = CLockHolder::Decode(ReadText(LockFile()));
    const CLockHolder self = CLockHolder::Current();
    EXPECT_EQ(written.m_strUser, self.m_strUser);
    // Without this, two empty names would pass the comparison above.
    EXPECT_FALSE(written.m_strUser.empty());
    EXPECT_EQ(written.m_strHost, self.m_strHost);
    EXPECT_EQ(written.m_nProcess, ::getpid());
    EXPECT_GE(written.m_nSince, nBefore);
    EXPECT_LE(written.m_nSince, std::time(nullptr));

    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
}

TEST_F(WriterLockTest, AnotherProcessIsRefusedAtOnceAndTold)
{
    CHolderProcess holder(IndexFile());
    // Waits until the other process reports its lock; a process that has merely started may not
    // hold it yet, and Acquire could then win.
    ASSERT_EQ(holder.ReadLine(), "locked");

    CWriterLock lock;
    EXPECT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Held);
    EXPECT_EQ(lock.GetHolder().m_nProcess, holder.Id());
    EXPECT_EQ(lock.GetHolder().m_strHost, CLockHolder::Current().m_strHost);
    EXPECT_NE(lock.GetLastFailure().find("process " + std::to_string(holder.Id())), std::string::npos)
        << lock.GetLastFailure();
    // Breaking is for another host's leftovers, never for a live holder.
    EXPECT_EQ(lock.Acquire(IndexFile().c_str(), true), CWriterLock::Result::Held);
    // The refused break must not have rewritten the file either: it still names the other process.
    EXPECT_EQ(CLockHolder::Decode(ReadText(LockFile())).m_nProcess, holder.Id());

    holder.Finish();
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    EXPECT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired);
}

TEST_F(WriterLockTest, AKilledHoldersLockIsTakenOver)
{
    CHolderProcess holder(IndexFile());
    ASSERT_EQ(holder.ReadLine(), "locked");
    const pid_t nKilled = holder.Id();
    holder.Kill();
    // Makes sure there is something to take over. Had the file gone with its process, the Acquire
    // below would only show that a free lock can be had.
    ASSERT_EQ(CLockHolder::Decode(ReadText(LockFile())).m_nProcess, nKilled);  // left behind

    CWriterLock lock;
    ASSERT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired) << lock.GetLastFailure();
    EXPECT_EQ(CLockHolder::Decode(ReadText(LockFile())).m_nProcess, ::getpid());
}

TEST_F(WriterLockTest, ALeftoverOfThisHostIsTakenOverOneOfAnotherOnlyWhenBroken)
{
    // The process number lies far above the largest Linux hands out, so no running process can
    // match it.
    LeaveLockFile(CLockHolder::Current().m_strHost, 999999999);
    {
        // The inner scope ends this lock before the next leftover is written under the same name.
        CWriterLock lock;
        EXPECT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired);
    }

    LeaveLockFile("elsewhere.example", 4242);
    const std::string left = ReadText(LockFile());
    CWriterLock lock;
    // A process number says nothing about a process on another host, so the leftover is reported
    // as OtherHost and its holder passed on, for the caller to decide.
    EXPECT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::OtherHost);
    EXPECT_EQ(lock.GetHolder().m_strHost, "elsewhere.example");
    EXPECT_EQ(lock.GetHolder().m_strUser, "someone");
    EXPECT_EQ(lock.GetHolder().m_nProcess, 4242);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(ReadText(LockFile()), left);

    // The same call with the break flag set takes the lock, and the file then names this process.
    ASSERT_EQ(lock.Acquire(IndexFile().c_str(), true), CWriterLock::Result::Acquired);
    EXPECT_EQ(CLockHolder::Decode(ReadText(LockFile())).m_nProcess, ::getpid());
}

// A lock file this user may not open for writing: another user's, left
// with mode 0644. As root the test is that other user (nobody, in a child
// process); otherwise the file is its own with mode 0444. The child tries
// the lock and exits with its result.
class UnwritableLockTest : public WriterLockTest
{
protected:
    void SetUp() override
    {
        WriterLockTest::SetUp();
        // Replacing or deleting a file needs write permission on its folder, not on the file, so
        // the folder is opened to the other user.
        std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    }

    void LeaveUnwritableLockFile(const std::string& host, std::int64_t nProcess) const
    {
        LeaveLockFile(host, nProcess);
        ::chmod(LockFile().c_str(), IsRoot() ? 0644 : 0444);
    }

    // Root is not bound by permission bits: mode 0444 would not stop it from writing, hence the
    // second user in that case.
    static bool IsRoot() { return ::geteuid() == 0; }

    // The lock taken by a process that may not write the lock file.
    CWriterLock::Result AcquireAsOtherUser(bool bBreak = false) const
    {
        const pid_t nChild = ::fork();
        if (nChild == 0)
        {
            // The group goes first, because a process that has given up root may no longer change
            // its group. Exit code 100 tells the test that the switch failed.
            if (IsRoot() && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(100);
            CWriterLock lock;
            const CWriterLock::Result result = lock.Acquire(IndexFile().c_str(), bBreak);
            // The lock file is this process's own now, naming it.
            if (result == CWriterLock::Result::Acquired &&
                (CLockHolder::Decode(ReadText(LockFile())).m_nProcess != ::getpid() ||
                 ::access(LockFile().c_str(), W_OK) != 0 || std::filesystem::exists(LockFile() + ".takeover")))
                ::_exit(101);
            // Released by hand, since _exit runs no destructors. _exit is used so that the child
            // does not also run the exit handlers and flush the output buffers it inherited from
            // the test program.
            lock.Release();
            ::_exit(static_cast<int>(result));
        }
        int nStatus = 0;
        ::waitpid(nChild, &nStatus, 0);
        // A child ended by a signal has no exit code and is reported as 102, so it does not pass
        // for a result.
        return static_cast<CWriterLock::Result>(WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 102);
    }
};

TEST_F(UnwritableLockTest, AStaleOneIsTakenOverAsAStaleLockIs)
{
    LeaveUnwritableLockFile(CLockHolder::Current().m_strHost, 999999999);
    EXPECT_EQ(AcquireAsOtherUser(), CWriterLock::Result::Acquired);
    EXPECT_FALSE(std::filesystem::exists(LockFile())) << "released by its holder";

    LeaveUnwritableLockFile("elsewhere.example", 4242);
    // Being unable to write the file does not change the rule for other hosts: without the break
    // flag it stays, with its holder's name.
    EXPECT_EQ(AcquireAsOtherUser(), CWriterLock::Result::OtherHost);
    EXPECT_EQ(CLockHolder::Decode(ReadText(LockFile())).m_strHost, "elsewhere.example");
    EXPECT_EQ(AcquireAsOtherUser(true), CWriterLock::Result::Acquired);
}

TEST_F(UnwritableLockTest, OneThatIsHeldOrThatTheFolderKeepsIsNotTaken)
{
    {
        // Held: by this process, whose lock file the other user may not write.
        CWriterLock lock;
        // Changing the mode afterwards does not touch a lock already taken, so the child meets a
        // file that is both held and unwritable.
        ASSERT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired);
        ::chmod(LockFile().c_str(), IsRoot() ? 0644 : 0444);
        EXPECT_EQ(AcquireAsOtherUser(), CWriterLock::Result::Held);
        EXPECT_EQ(CLockHolder::Decode(ReadText(LockFile())).m_nProcess, ::getpid());
    }
    // A folder this user may not write keeps the file where it is.
    LeaveUnwritableLockFile(CLockHolder::Current().m_strHost, 999999999);
    const std::string left = ReadText(LockFile());
    // As root, 0755 keeps the child's user from writing the folder; otherwise 0555 keeps out even
    // the owner. The stale file can then be neither rewritten nor replaced.
    std::filesystem::permissions(m_folder, IsRoot() ? std::filesystem::perms(0755) : std::filesystem::perms(0555));
    EXPECT_EQ(AcquireAsOtherUser(), CWriterLock::Result::Failed);
    // Write permission is given back, as nothing in the folder could be deleted without it.
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    EXPECT_EQ(ReadText(LockFile()), left);
}

TEST_F(WriterLockTest, ALockNameTakenByAnythingButAFileIsLeftAlone)
{
    const std::string target = PathOf("elsewhere.txt");
    std::ofstream(target) << "not a lock";
    struct CCase
    {
        const char* pszWhat;
        void (*pMake)(const std::string& lockFile, const std::string& target);
    };
    const CCase cases[] = {
        {"link to a file", [](const std::string& l, const std::string& t) { std::filesystem::create_symlink(t, l); }},
        {"dangling link", [](const std::string& l, const std::string& t) { std::filesystem::create_symlink(t + ".none", l); }},
        {"folder", [](const std::string& l, const std::string&) { std::filesystem::create_directory(l); }},
        {"pipe", [](const std::string& l, const std::string&) { ::mkfifo(l.c_str(), 0600); }},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Clears what the case before left; remove_all deletes a link itself and not the file it
        // points to.
        std::filesystem::remove_all(LockFile());
        c.pMake(LockFile(), target);
        // symlink_status describes the link itself, where status would follow it and report the
        // target.
        const auto kind = std::filesystem::symlink_status(LockFile()).type();
        CWriterLock lock;
        // Even with the break flag set, nothing but a regular file is taken over.
        EXPECT_EQ(lock.Acquire(IndexFile().c_str(), true), CWriterLock::Result::Refused);
        EXPECT_NE(lock.GetLastFailure().find("not a regular file"), std::string::npos);
        EXPECT_EQ(std::filesystem::symlink_status(LockFile()).type(), kind);
        EXPECT_EQ(ReadText(target), "not a lock");
        // Opening the dangling link with leave to create would have made its target, so the
        // target's absence shows that the link was not followed.
        EXPECT_FALSE(std::filesystem::exists(target + ".none"));
    }
}

TEST_F(WriterLockTest, OneLibraryIsLockedOnceInOneProcessUnderEverySpelling)
{
    std::ofstream(IndexFile()) << "";
    const std::string alias = PathOf("alias.idx");
    // Taken literally, the alias would have a lock file of its own, alias.idx.lock, and both locks
    // would succeed. They must meet at lib.idx.lock.
    std::filesystem::create_symlink(IndexFile(), alias);
    CWriterLock first;
    ASSERT_EQ(first.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired);
    CWriterLock second;
    EXPECT_EQ(second.Acquire(alias.c_str()), CWriterLock::Result::Held);
    // The holder reported is this very process: a second lock object is refused just as another
    // process would be.
    EXPECT_EQ(second.GetHolder().m_nProcess, ::getpid());
    EXPECT_EQ(second.Acquire(PathOf("./lib.idx").c_str()), CWriterLock::Result::Held);
    // Asking, and closing another descriptor of the file, did not let go
    // of the first.
    EXPECT_TRUE(IsLockedInKernel(LockFile()));
    first.Release();
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    EXPECT_EQ(second.Acquire(alias.c_str()), CWriterLock::Result::Acquired);
}

TEST_F(WriterLockTest, MovesToAnotherLibraryOnlyWhenThatOneIsFree)
{
    const std::string other = PathOf("other.idx");
    CWriterLock lock;
    ASSERT_EQ(lock.Acquire(IndexFile().c_str()), CWriterLock::Result::Acquired);
    ASSERT_EQ(lock.MoveTo(other.c_str()), CWriterLock::Result::Acquired);
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    EXPECT_TRUE(std::filesystem::exists(other + ".lock"));

    // The move above freed the first library, so another process can now lock it and block the way
    // back.
    CHolderProcess holder(IndexFile());
    ASSERT_EQ(holder.ReadLine(), "locked");
    EXPECT_EQ(lock.MoveTo(IndexFile().c_str()), CWriterLock::Result::Held);
    // A refused move leaves the lock where it was: still held, on the other library, with the file
    // still naming this process.
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(lock.GetLockFile(), other + ".lock");
    EXPECT_EQ(CLockHolder::Decode(ReadText(other + ".lock")).m_nProcess, ::getpid());
}

TEST_F(WriterLockTest, AHoldersTextIsShownWithoutItsControlCharacters)
{
    // The escape character and the tab each become one "?", while the printable rest of the
    // sequence, "[2J", stays. A newline ends a field, so it cannot be part of a name.
    const CLockHolder holder = CLockHolder::Decode("user=a\x1b[2Jb\nhost=h\tx\nprocess=12\nsince=0\n");
    EXPECT_EQ(holder.m_strUser, "a?[2Jb");
    EXPECT_EQ(holder.m_strHost, "h?x");
    EXPECT_EQ(holder.Describe(), "a?[2Jb on h?x, process 12");
}
// The lock on a file system held in memory: its holders exclude each
// other there as processes do on the disk, and a lock file that cannot be
// opened, locked or written is named with the system's reason.
TEST(WriterLockOnAFileSystemTest, HoldersInMemoryExcludeEachOtherAndFailuresSayWhy)
{
    CMemoryFileSystem memory;
    const char szIndex[] = "/libs/lib.idx";
    const std::string lockFile = "/libs/lib.idx.lock";
    CWriterLock first(memory);
    ASSERT_EQ(first.Acquire(szIndex), CWriterLock::Result::Acquired) << first.GetLastFailure();
    EXPECT_EQ(first.GetLockFile(), lockFile);
    const auto written = memory.GetFile(lockFile);
    // Stops the test here if there is no file, since the next check dereferences the optional.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(CLockHolder::Decode(std::string(written->begin(), written->end())).m_nProcess, ::getpid());
    CWriterLock second(memory);
    EXPECT_EQ(second.Acquire(szIndex), CWriterLock::Result::Held);
    first.Release();
    EXPECT_FALSE(memory.GetFile(lockFile).has_value());
    ASSERT_EQ(second.Acquire(szIndex), CWriterLock::Result::Acquired) << second.GetLastFailure();

    // The file system's own locks, as another process would meet them.
    const CFileSystem::Handle hOther = memory.OpenLockFile(lockFile.c_str(), false);
    // Even a shared lock is refused, which shows that the writer's own lock is exclusive.
    EXPECT_EQ(memory.TryLock(hOther, CFileSystem::LockKind::Shared), CFileSystem::LockOutcome::Busy);
    second.Release();
    // The handle was opened before the release and still works after it: what blocked it was the
    // lock alone.
    EXPECT_EQ(memory.TryLock(hOther, CFileSystem::LockKind::Shared), CFileSystem::LockOutcome::Locked);
    // Closed before the failure cases, which use the same lock file and would otherwise meet this
    // handle's shared lock.
    memory.Close(hOther);

    struct CCase
    {
        const char* pszWhat;
        CFileSystem::Op op;
        int nError;
        const char* pszFailure;
    };
    const CCase cases[] = {
        {"open refused", CFileSystem::Op::Open, EACCES, ": cannot be opened: "},
        {"lock failing", CFileSystem::Op::Lock, EIO, ": cannot be locked: "},
        {"disk full", CFileSystem::Op::Write, ENOSPC, ": cannot be written: "},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Made anew for each case around the same memory, so one case's failure does not carry
        // over into the next.
        CFaultyFileSystem faulty(memory);
        faulty.FailAll(c.op);
        faulty.FailWith(c.nError);
        CWriterLock lock(faulty);
        EXPECT_EQ(lock.Acquire(szIndex), CWriterLock::Result::Failed);
        EXPECT_FALSE(lock.IsHeld());
        // The whole message is compared: for the full disk it is the lock file's path, ": cannot
        // be written: " and the system's text for ENOSPC.
        EXPECT_EQ(lock.GetLastFailure(), lockFile + c.pszFailure + std::strerror(c.nError));
        const auto left = memory.GetFile(lockFile);
        // A failed attempt may leave an empty file behind, but no text that names a holder.
        EXPECT_TRUE(!left.has_value() || left->empty()) << "no holder named";
    }
}
}  // namespace
