// vorlin-web as a program: where it refuses to start, --add-user, and
// what it says at start-up about a role that could write; a role made as
// docs/web.md says reads every page.

#include "tests/web/CatalogueFixture.h"
#include "web/UserFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace
{
// Runs the built program as a separate process and judges it by its exit code and by what it
// prints. Simple refusals are run directly through Web; a shell is used where input must be piped
// in or a running server has to be stopped. The start-up test publishes first, then starts the
// program once with the database's own role and once with a read-only role. The last test needs
// many pages rather than start-up messages, so it runs CCatalogueServer inside the test process.
std::string WebPath()
{
    return VORLIN_WEB_PATH;
}

std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WebProgramTest : public CatalogueTest
{
protected:
    CToolRun Web(const std::vector<std::string>& args) const { return RunProgramWith(WebPath(), args, m_folder); }

    // The program started on a free port and stopped with SIGTERM once it
    // says it serves (or after ten seconds).
    CToolRun StartAndStop(const std::string& strServer) const
    {
        // Port 0 lets the system choose a free port. All that the program prints goes to web.out,
        // which the loop searches up to 100 times, 0.1 s apart. wait then yields the program's own
        // exit status, and the script echoes it: exit=0 means it shut down in order, while a
        // process killed by an unhandled SIGTERM would give 143.
        const std::string strScript = QuotedArgument(WebPath()) + " --server " + QuotedArgument(strServer) +
                                      " --listen 127.0.0.1:0 --cache " + QuotedArgument(m_folder.string()) +
                                      " >" + QuotedArgument(PathOf("web.out")) + " 2>&1 & P=$!; "
                                      "for i in $(seq 100); do grep -q serving " + QuotedArgument(PathOf("web.out")) +
                                      " && break; sleep 0.1; done; kill $P; wait $P; echo exit=$?";
        return RunProgramWith("/bin/sh", {"-c", strScript}, m_folder);
    }

    // A role made as docs/web.md makes the catalogue's.
    void MakeReadOnlyRole(const std::string& strRole) const
    {
        // Roles belong to the whole PostgreSQL server and not to one database, so one left by a
        // broken run would make CREATE ROLE fail.
        m_pDatabase->Exec("DROP ROLE IF EXISTS " + strRole);
        m_pDatabase->Exec("CREATE ROLE " + strRole + " LOGIN");
        m_pDatabase->Exec("GRANT CONNECT ON DATABASE " + m_pDatabase->QuotedName() + " TO " + strRole);
        m_pDatabase->Exec("GRANT USAGE ON SCHEMA vorlin TO " + strRole);
        // Covers just the tables that exist at this moment, so the callers publish before they
        // make the role. Without USAGE on the schema, this right alone would not be enough.
        m_pDatabase->Exec("GRANT SELECT ON ALL TABLES IN SCHEMA vorlin TO " + strRole);
        // A default for sessions the role opens from now on, so it has to be set before the server
        // connects.
        m_pDatabase->Exec("ALTER ROLE " + strRole + " SET default_transaction_read_only = on");
    }
};

// Refusals exit with 2 and say why on the error stream. The addresses stand for all IPv4
// interfaces, all IPv6 interfaces, one network address and a host name.
TEST_F(WebProgramTest, AnAddressOtherMachinesReachNeedsUsers)
{
    for (const char* pszListen : {"0.0.0.0:8080", "[::]:8080", "192.168.1.5:8080", "catalogue.example.org:80"})
    {
        const CToolRun run = Web({"--server", "postgresql:///nowhere", "--listen", pszListen});
        EXPECT_EQ(run.nExit, 2) << pszListen;
        EXPECT_NE(run.strErr.find("give --users FILE"), std::string::npos) << run.strErr;
    }
    // A loopback address needs no users, so here the complaint is about the missing server
    // instead.
    const CToolRun noServer = Web({"--listen", "127.0.0.1:8080"});
    EXPECT_EQ(noServer.nExit, 2);
    EXPECT_NE(noServer.strErr.find("--server"), std::string::npos);
    const CToolRun withPassword = Web({"--server", "postgresql://alice:secret@db/materials"});
    EXPECT_EQ(withPassword.nExit, 2);
    // A password given in the address is refused, and the message must not repeat it.
    EXPECT_EQ(withPassword.strErr.find("secret"), std::string::npos) << withPassword.strErr;
}

TEST_F(WebProgramTest, AddUserAsksForThePasswordTwice)
{
    const std::string strUsers = PathOf("users");
    // Pipes the input in as if it were typed. The callers write \\n so that printf receives a
    // backslash and an n and turns them into the line break itself.
    const auto addUser = [&](const std::string& strInput, const std::string& strName) {
        return RunProgramWith("/bin/sh",
                              {"-c", "printf " + QuotedArgument(strInput) + " | " + QuotedArgument(WebPath()) +
                                         " --add-user " + QuotedArgument(strUsers) + " " + QuotedArgument(strName)},
                              m_folder);
    };
    const CToolRun added = addUser("s3cret pass\\ns3cret pass\\n", "alice");
    EXPECT_EQ(added.nExit, 0) << added.strErr;
    // The prompts are looked for on the error stream.
    EXPECT_NE(added.strErr.find("Password for alice: "), std::string::npos);
    EXPECT_NE(added.strErr.find("The same password again: "), std::string::npos);
    struct stat facts{};
    ASSERT_EQ(::stat(strUsers.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadText(strUsers).find("s3cret"), std::string::npos);
    EXPECT_TRUE(CUserFile::Load(strUsers).Verify("alice", "s3cret pass"));

    // Kept to show that no refusal below changes a byte of the file.
    const std::string strBefore = ReadText(strUsers);
    // Two different passwords, two that agree but are empty, and input that stops before the
    // repeat.
    for (const auto& [strInput, strSays] : {std::pair<std::string, std::string>{"one\\ntwo\\n", "differ"},
                                            {"\\n\\n", "cannot be empty"},
                                            {"only once\\n", "input ended"}})
    {
        const CToolRun refused = addUser(strInput, "bob");
        EXPECT_EQ(refused.nExit, 2) << strInput;
        EXPECT_NE(refused.strErr.find(strSays), std::string::npos) << refused.strErr;
    }
    // The passwords agree here, so the colon in the name is the one thing to refuse.
    EXPECT_EQ(addUser("pw\\npw\\n", "a:b").nExit, 2);
    EXPECT_EQ(ReadText(strUsers), strBefore);
}

TEST_F(WebProgramTest, StartUpSaysWhenTheRoleCouldWrite)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    const CToolRun asSuperuser = StartAndStop(m_pDatabase->Uri());
    EXPECT_NE(asSuperuser.strOut.find("exit=0"), std::string::npos) << asSuperuser.strOut;
    // Must be read before the second start, which overwrites web.out.
    const std::string strSaid = ReadText(PathOf("web.out"));
    EXPECT_NE(strSaid.find("with a role that could change it"), std::string::npos) << strSaid;
    EXPECT_NE(strSaid.find("is a superuser"), std::string::npos);
    EXPECT_NE(strSaid.find("serving the libraries of"), std::string::npos);

    // The process id keeps test runs at the same time from sharing a role, since role names are
    // common to the whole server.
    const std::string strRole = "vorlin_reader_" + std::to_string(::getpid());
    MakeReadOnlyRole(strRole);
    const CToolRun asReader = StartAndStop(m_pDatabase->Uri(strRole));
    EXPECT_NE(asReader.strOut.find("exit=0"), std::string::npos);
    const std::string strReaderSaid = ReadText(PathOf("web.out"));
    EXPECT_EQ(strReaderSaid.find("could change it"), std::string::npos) << strReaderSaid;
    // Needed beside the check above, which an empty output would also pass.
    EXPECT_NE(strReaderSaid.find("serving"), std::string::npos) << strReaderSaid;
    // Its cache folder is gone with it.
    for (const auto& item : std::filesystem::directory_iterator(m_folder))
        EXPECT_FALSE(item.path().filename().string().starts_with("vorlin-web-")) << item.path();
    // PostgreSQL will not drop a role that still holds rights; DROP OWNED takes back those granted
    // in this database, so it comes first.
    m_pDatabase->Exec("DROP OWNED BY " + strRole);
    m_pDatabase->Exec("DROP ROLE " + strRole);
}

TEST_F(WebProgramTest, AReadOnlyRoleReadsEveryView)
{
    REQUIRE_TEST_SERVER();
    Publish(SampleLibrary(), "sample");
    const std::string strRole = "vorlin_viewer_" + std::to_string(::getpid());
    MakeReadOnlyRole(strRole);
    {
        // The inner block ends the server's life before the role it connects with is dropped.
        CCatalogueSettings settings;
        settings.cacheFolder = m_folder / "cache";
        std::filesystem::create_directories(settings.cacheFolder);
        CCatalogueServer server(CServerAddress(m_pDatabase->Uri(strRole)), std::move(settings));
        EXPECT_TRUE(server.Catalogue().WriteRights().empty());
        // Bind returns the port the system chose, which the client needs; Listen then gets a
        // thread of its own so that the test can go on sending requests.
        const int nPort = server.Bind("127.0.0.1", 0);
        std::thread serving([&] { server.Listen(); });
        httplib::Client client("127.0.0.1", nPort);
        for (const char* pszPath : {"/", "/libraries/sample", "/libraries/sample/versions/1/materials/0",
                                    "/libraries/sample/diff", "/libraries/sample/versions/1/download/json",
                                    "/api/libraries/sample/versions/1/materials"})
        {
            const httplib::Result result = client.Get(pszPath);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200) << pszPath << ": " << result->body;
        }
        // Stop comes before join, which would otherwise wait for a Listen that nobody had ended.
        server.Stop();
        serving.join();
    }
    m_pDatabase->Exec("DROP OWNED BY " + strRole);
    m_pDatabase->Exec("DROP ROLE " + strRole);
}
}  // namespace
