// vorlin-web: the read-only web catalogue of a team server.
//   vorlin-web --server SERVER [--listen 127.0.0.1:8080] [--users FILE] ...
//   vorlin-web --add-user FILE NAME

#include "server/ServerAddress.h"
#include "server/ServerError.h"
#include "web/CatalogueServer.h"
#include "web/ListenAddress.h"
#include "web/PasswordPrompt.h"
#include "web/UserFile.h"

#include <CLI/CLI.hpp>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
constexpr int EXIT_FAILED = 2;

// These defaults stand when an option is not given. The help texts in main repeat them, so a
// change here needs one there.
struct CWebArgs
{
    std::string strServer;
    std::string strListen = "127.0.0.1:8080";
    std::string strUsers;
    // Either empty or the file and then the name.
    std::vector<std::string> addUser;
    std::string strCache;
    std::size_t nConnections = 8;
    std::size_t nThreads = 16;
    std::size_t nKeptVersions = 4;
    // In seconds; Serve turns it into milliseconds.
    double dQueryLimit = 5.0;
};

int AddUser(const std::string& strFile, const std::string& strName)
{
    // Checked before the password is asked for, so that nobody types one for a name that will be
    // refused.
    const std::string strProblem = CUserFile::NameProblem(strName);
    if (!strProblem.empty())
        throw std::runtime_error(strProblem);
    CUserFile::AddUser(strFile, strName, AskNewPassword(strName));
    std::cerr << "vorlin-web: " << strFile << ": " << strName << " may sign in\n";
    return 0;
}

// A folder of the catalogue's own, for the versions it pulls.
std::filesystem::path MakeCacheFolder(const std::string& strParent)
{
    const char* pszTemporary = std::getenv("TMPDIR");
    // The --cache folder goes first, then TMPDIR, then /tmp.
    const std::filesystem::path parent = !strParent.empty() ? strParent : pszTemporary ? pszTemporary : "/tmp";
    std::string strTemplate = (parent / "vorlin-web-XXXXXX").string();
    // mkdtemp writes the name it made over the X's in the string itself, so strTemplate holds the
    // real path afterwards. The name is a new one for each run, so catalogues running side by side
    // do not share a folder.
    if (::mkdtemp(strTemplate.data()) == nullptr)
        throw std::runtime_error(parent.string() + ": no folder for the pulled versions can be made there");
    return strTemplate;
}

void SayWriteRights(CServerCatalogue& catalogue, const std::string& strServer)
{
    // This only warns: Serve goes on whatever the list holds.
    const std::vector<std::string> reasons = catalogue.WriteRights();
    if (reasons.empty())
        return;
    std::cerr << "vorlin-web: warning: the catalogue reads the server at " << strServer
              << " with a role that could change it:\n";
    for (const std::string& strReason : reasons)
        std::cerr << "  " << strReason << '\n';
    std::cerr << "vorlin-web never writes, but give it a role that may only read the schema vorlin "
                 "(docs/web.md shows how)\n";
}

int Serve(const CWebArgs& args)
{
    const CListenAddress listen = CListenAddress::Parse(args.strListen);
    if (!listen.IsLoopback() && args.strUsers.empty())
        throw std::runtime_error("--listen " + args.strListen +
                                 " can be reached from other machines: give --users FILE (made with "
                                 "vorlin-web --add-user FILE NAME), and serve it behind a proxy that gives TLS");
    CCatalogueSettings settings;
    if (!args.strUsers.empty())
        settings.users = CUserFile::Load(args.strUsers);
    // The fraction of a millisecond is cut off. The range main allows, 0.1 to 600 seconds, gives
    // 100 to 600000, so never 0, which PostgreSQL takes as no limit.
    settings.statementLimit = std::chrono::milliseconds(static_cast<long long>(args.dQueryLimit * 1000.0));
    settings.nConnections = args.nConnections;
    settings.nThreads = args.nThreads;
    settings.nKeptVersions = args.nKeptVersions;
    const CServerAddress address(args.strServer);

    // Stop on SIGINT and SIGTERM, taken by one thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the one that starts them, so this comes before the server and
    // the stopper are made. A blocked signal stays pending until sigwait takes it, instead of
    // ending the process before the folder is removed.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Made only after the address, the user file and the server argument have been read, so that
    // an error in those leaves no folder behind.
    settings.cacheFolder = MakeCacheFolder(args.strCache);
    // Copied because settings is moved into the server below, and the path is needed again at the
    // end.
    const std::filesystem::path cacheFolder = settings.cacheFolder;
    int nExit = 0;
    {
        // The inner block destroys the server before its cache folder is removed.
        CCatalogueServer server(address, std::move(settings));
        try
        {
            // The list itself is not used: asking for it here lets an error from the server end
            // the start before a port is taken.
            server.Catalogue().Libraries();
            SayWriteRights(server.Catalogue(), address.Describe());
            const int nPort = server.Bind(listen.strHost, listen.nPort);
            if (nPort < 0)
                throw std::runtime_error("cannot listen on " + args.strListen);
            const bool bBracket = listen.strHost.find(':') != std::string::npos;
            std::cout << "vorlin-web: serving the libraries of " << address.Describe() << " at http://"
                      << (bBracket ? "[" : "") << listen.strHost << (bBracket ? "]" : "") << ":" << nPort << "/"
                      << std::endl;
            // Waits in sigwait and then calls Stop from an ordinary thread, which may do things
            // that a signal handler may not.
            std::thread stopper([&server, &stopSignals] {
                int nSignal = 0;
                sigwait(&stopSignals, &nSignal);
                server.Stop();
            });
            if (!server.Listen())
                nExit = EXIT_FAILED;
            // Wakes the stopper when serving ended without a signal.
            kill(getpid(), SIGTERM);
            // The stopper uses server and stopSignals by reference, so it must end before they do.
            // After a stop by signal it has already taken one, and the SIGTERM sent above just
            // stays pending behind the mask, leaving nExit as it is.
            stopper.join();
        }
        catch (const std::exception& error)
        {
            std::cerr << "vorlin-web: " << error.what() << '\n';
            nExit = EXIT_FAILED;
        }
    }
    std::error_code ignored;
    // With the error_code form a folder that cannot be removed neither throws nor changes the exit
    // code.
    std::filesystem::remove_all(cacheFolder, ignored);
    return nExit;
}
}  // namespace

int main(int argc, char** argv)
{
    CWebArgs args;
    CLI::App app("vorlin-web: a read-only web catalogue of the libraries on a team server");
    app.add_option("--server", args.strServer,
                   "the team server: a PostgreSQL URI (postgresql://user@host/db) or a socket folder; "
                   "a password comes from PGPASSWORD or ~/.pgpass, never the command line");
    app.add_option("--listen", args.strListen, "HOST:PORT to serve on (default 127.0.0.1:8080, this machine only)");
    app.add_option("--users", args.strUsers,
                   "users who may sign in (made with --add-user); required on an address other machines reach");
    // Taking exactly two values is what lets main read addUser[0] and addUser[1] once the list is
    // not empty.
    app.add_option("--add-user", args.addUser, "FILE NAME: add a user (or change a password) and exit")
        ->expected(2);
    app.add_option("--cache", args.strCache, "folder for the pulled versions (default: TMPDIR or /tmp)");
    app.add_option("--connections", args.nConnections, "connections to the server, shared (default 8)")
        ->check(CLI::Range(1, 100));
    app.add_option("--threads", args.nThreads, "requests answered at once (default 16)")->check(CLI::Range(1, 256));
    app.add_option("--keep-versions", args.nKeptVersions, "pulled versions kept (default 4)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--query-limit", args.dQueryLimit, "seconds a query may run before it is stopped (default 5)")
        ->check(CLI::Range(0.1, 600.0));
    // Returns from main by itself after --help or a wrong argument.
    CLI11_PARSE(app, argc, argv);
    try
    {
        // Comes before the check for --server, which adding a user does not need; that is why the
        // option is not marked as required above.
        if (!args.addUser.empty())
            return AddUser(args.addUser[0], args.addUser[1]);
        if (args.strServer.empty())
            throw std::runtime_error("give --server SERVER (or --add-user FILE NAME)");
        return Serve(args);
    }
    catch (const std::exception& error)
    {
        std::cerr << "vorlin-web: " << error.what() << '\n';
        return EXIT_FAILED;
    }
}
