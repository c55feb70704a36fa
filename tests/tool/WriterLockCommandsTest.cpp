// The writer lock across real runs of the built vorlin-tool: an import that
// waits on a pipe for its input holds the library while other runs try it.

#include "database/MatDatabase.h"
#include "database/WriterLock.h"

#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// One header row and one material. The tests search the tree output for S355 to tell whether this
// row reached the library.
constexpr char IMPORT_TEXT[] =
    "path,type,description,elastic_modulus [(Pa)],thermal_expansion [1/(C)],poisson_ratio,"
    "tensile_yield [(Pa)],compressive_yield [(Pa)],tensile_ultimate [(Pa)],"
    "compressive_ultimate [(Pa)],mass_density [(kg)/(m)(m)(m)]\n"
    "~\\Material Category\\Metals\\,S355,Structural steel,210e9,12e-6,0.3,355e6,0,510e6,0,7850\n";

// Returns an empty string when the file cannot be opened, which lets StartHeldImport poll for a
// lock file that does not exist yet.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run of the tool in the background, its output in two files.
class CBackgroundTool
{
public:
    // Forks and returns at once in the parent. The child sends its output to the two files and
    // then becomes the tool; the paths are built before the fork, so both processes know them.
    CBackgroundTool(const std::vector<std::string>& args, const std::filesystem::path& folder)
        : m_out(folder / "background.out"), m_err(folder / "background.err")
    {
        m_nProcess = ::fork();
        if (m_nProcess == 0)
        {
            // Both files are emptied on opening, so Err shows this run alone. Descriptors 1 and 2
            // stay redirected across execv.
            const int nOut = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nErr = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(nOut, 1);
            ::dup2(nErr, 2);
            // execv takes pointers to writable strings, so the arguments are copied. The copies
            // and the tool's path must stay alive until the call, as argv only points into them.
            std::vector<char*> argv;
            std::string tool = VORLIN_TOOL_PATH;
            argv.push_back(tool.data());
            std::vector<std::string> copies = args;
            for (std::string& arg : copies)
                argv.push_back(arg.data());
            // The null pointer ends the list for execv, which returns only on failure. _exit then
            // ends the child with 127, without running the test program's own exit handlers a
            // second time.
            argv.push_back(nullptr);
            ::execv(tool.c_str(), argv.data());
            ::_exit(127);
        }
    }

    // A test that stops at a failed assertion would otherwise leave an import blocked on its pipe,
    // so a child not yet waited for is killed and reaped here.
    ~CBackgroundTool()
    {
        // The check matters: kill with -1 would signal every process the user may signal, not one
        // child.
        if (m_nProcess > 0)
        {
            ::kill(m_nProcess, SIGKILL);
            Wait();
        }
    }

    pid_t Id() const { return m_nProcess; }

    // The exit code; -1 when it was killed.
    int Wait()
    {
        int nStatus = 0;
        if (m_nProcess > 0)
            ::waitpid(m_nProcess, &nStatus, 0);
        // Once reaped, the number may be given to another process, so it is forgotten and the
        // destructor sends no signal to it.
        m_nProcess = -1;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    std::string Err() const { return ReadText(m_err); }

private:
    std::filesystem::path m_out;
    std::filesystem::path m_err;
    // Above 0 while there is a child to signal or wait for; -1 after Wait and after a failed fork.
    pid_t m_nProcess = -1;
};

class WriterLockCommandsTest : public ToolTestFolder
{
protected:
    // Each test starts from a library made by the tool's own "new" command. A failed assertion
    // here makes gtest skip the test body.
    void SetUp() override
    {
        ToolTestFolder::SetUp();
        ASSERT_EQ(Run({"new", Library()}).nExit, 0);
    }

    std::string Library() const { return PathOf("lib"); }
    // The lock sits beside the index file and adds .lock to its whole name: lib, lib.idx,
    // lib.idx.lock.
    std::string LockFile() const { return PathOf("lib.idx.lock"); }

    // An import that holds the library's lock while it waits for its input
    // on a pipe; false when it never took the lock.
    bool StartHeldImport(std::unique_ptr<CBackgroundTool>& pImport)
    {
        // Opening a named pipe for reading blocks until something opens it for writing, so the
        // import stays in the middle of its run until FeedImport is called or it is killed.
        if (::mkfifo(PathOf("in.csv").c_str(), 0600) != 0)
            return false;
        pImport = std::make_unique<CBackgroundTool>(
            std::vector<std::string>{"import", Library(), PathOf("in.csv")}, m_folder);
        // Up to 1000 tries 10 ms apart, so the wait gives up after roughly ten seconds.
        for (int nTry = 0; nTry < 1000; ++nTry)
        {
            // execv keeps the process id, so the id the tool records in the lock is the one fork
            // returned to the test.
            if (CLockHolder::Decode(ReadText(LockFile())).m_nProcess == pImport->Id())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The child may still be running here; pImport owns it and its destructor ends it.
        return false;
    }

    void FeedImport() const
    {
        // Opening the pipe for writing releases the blocked import. The temporary stream closes at
        // the end of the statement, which gives the import its end of file.
        std::ofstream(PathOf("in.csv"), std::ios::binary) << IMPORT_TEXT;
    }
};

TEST_F(WriterLockCommandsTest, ASecondWriterIsRefusedWithTheHolderAndTheFirstCompletes)
{
    std::unique_ptr<CBackgroundTool> pImport;
    ASSERT_TRUE(StartHeldImport(pImport));
    // Kept to compare after the refused runs, which must neither rewrite nor remove a lock they do
    // not hold.
    const std::string held = ReadText(LockFile());
    // The import runs under the same user and on the same host as this test, so only the process
    // number has to come from the child. The expected text stops at "since " because the time is
    // not known here.
    const CLockHolder self = CLockHolder::Current();
    const std::string holder = self.m_strUser + " on " + self.m_strHost + ", process " +
                               std::to_string(pImport->Id()) + ", since ";

    std::ofstream(PathOf("other.csv"), std::ios::binary) << IMPORT_TEXT;
    // Breaking the lock is refused as well while its holder is alive on this host, and "new" meets
    // the lock like the other writers.
    const std::vector<std::vector<std::string>> writers = {
        {"compact", Library()},
        {"compact", Library(), "--break-lock"},
        {"import", Library(), PathOf("other.csv")},
        {"new", Library()},
    };
    for (const auto& args : writers)
    {
        SCOPED_TRACE(args[0] + " " + args.back());
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_NE(run.strErr.find("lib.idx: the library is in use by " + holder), std::string::npos)
            << run.strErr;
        EXPECT_NE(run.strErr.find("; nothing was written"), std::string::npos);
    }
    // Readers neither wait nor lock.
    for (const char* pszReader : {"info", "tree", "check", "export"})
        EXPECT_EQ(Run({pszReader, Library()}).nExit, 0) << pszReader;
    // With --dry-run an import counts as a reader and succeeds while the lock is held.
    EXPECT_EQ(Run({"import", Library(), PathOf("other.csv"), "--dry-run"}).nExit, 0);
    EXPECT_EQ(ReadText(LockFile()), held);

    // Feeding must come before Wait, or the import would stay blocked on the pipe and Wait would
    // not return.
    FeedImport();
    EXPECT_EQ(pImport->Wait(), 0) << pImport->Err();
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    const CToolRun tree = Run({"tree", Library()});
    EXPECT_NE(tree.strOut.find("S355"), std::string::npos) << tree.strOut;
    const CToolRun check = Run({"check", Library()});
    EXPECT_EQ(check.nExit, 0) << check.strOut << check.strErr;
}

TEST_F(WriterLockCommandsTest, AKilledWritersLockIsTakenOver)
{
    std::unique_ptr<CBackgroundTool> pImport;
    ASSERT_TRUE(StartHeldImport(pImport));
    ::kill(pImport->Id(), SIGKILL);
    // Reaping has to come before the next run: until then the killed child still has an entry
    // under its process id, and the lock would name a process that exists.
    EXPECT_EQ(pImport->Wait(), -1);
    ASSERT_TRUE(std::filesystem::exists(LockFile()));  // left behind

    // No --break-lock is needed when the recorded process on this host is gone. The new writer
    // takes the lock over and removes it when done.
    const CToolRun compact = Run({"compact", Library()});
    EXPECT_EQ(compact.nExit, 0) << compact.strErr;
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
}

TEST_F(WriterLockCommandsTest, AnotherHostsLockIsTakenOverOnlyWhenBroken)
{
    // Written by hand in the lock's own format, with a host that is not this one, so the process
    // number says nothing about a process running here.
    std::ofstream(LockFile(), std::ios::binary)
        << "user=someone\nhost=elsewhere.example\nprocess=4242\nsince=1766290000\n";
    const CToolRun refused = Run({"compact", Library()});
    EXPECT_EQ(refused.nExit, 1);
    EXPECT_NE(refused.strErr.find("locked by someone on elsewhere.example, process 4242, since "),
              std::string::npos)
        << refused.strErr;
    EXPECT_NE(refused.strErr.find("--break-lock"), std::string::npos);
    // A refusal leaves the other host's lock in place, so the next run starts from the same state.
    EXPECT_TRUE(std::filesystem::exists(LockFile()));

    const CToolRun broken = Run({"compact", Library(), "--break-lock"});
    EXPECT_EQ(broken.nExit, 0) << broken.strErr;
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
}

TEST_F(WriterLockCommandsTest, ALinkAtTheLocksNameRefusesEveryWriterAndIsLeftAlone)
{
    // The text is read again at the end: a writer that opened the lock through the link would have
    // changed it.
    const std::string target = PathOf("victim.txt");
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, LockFile());
    // A regular file this time, so that an import that was not refused would run to its end and
    // show up in the tree.
    std::ofstream(PathOf("in.csv"), std::ios::binary) << IMPORT_TEXT;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"compact", Library(), "--break-lock"},
          std::vector<std::string>{"import", Library(), PathOf("in.csv")},
          std::vector<std::string>{"new", PathOf("lib2")}})
    {
        // The library lib2 does not exist yet, so its link is set up just before the run that
        // would create it.
        if (args[0] == "new")
            std::filesystem::create_symlink(target, PathOf("lib2.idx.lock"));
        const CToolRun run = Run(args);
        // Exit code 2 sets this case apart from a library in use or locked, which gives 1.
        EXPECT_EQ(run.nExit, 2) << args[0];
        EXPECT_NE(run.strErr.find(".idx.lock: not a regular file; it is left alone; nothing was written"),
                  std::string::npos)
            << run.strErr;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(LockFile()));
    EXPECT_EQ(ReadText(target), "keep");
    EXPECT_FALSE(std::filesystem::exists(PathOf("lib2.idx")));
    // S355 missing from the tree shows that the refused import added nothing.
    EXPECT_EQ(Run({"tree", Library()}).strOut.find("S355"), std::string::npos);
}
}  // namespace
