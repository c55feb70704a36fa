#pragma once

#include "web/ConnectionPool.h"
#include "web/ServerCatalogue.h"
#include "web/SignIn.h"
#include "web/VersionCache.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace httplib
{
class Server;
struct Request;
struct Response;
}  // namespace httplib

class CServerAddress;

// How the catalogue serves.
struct CCatalogueSettings
{
    std::chrono::milliseconds statementLimit{5000};  // a longer query is stopped: 503
    std::size_t nConnections = 8;                    // to the team server, shared
    std::size_t nThreads = 16;                       // requests answered at once
    std::size_t nKeptVersions = 4;                   // pulled versions kept
    std::filesystem::path cacheFolder;               // made for the catalogue alone
    std::optional<CUserFile> users;                  // sign-in asked for when given
};

// The read-only web catalogue of one team server: pages, downloads and the
// JSON API, on GET and HEAD only (anything else is 405). Every response
// carries a Content-Security-Policy of default-src 'self'. A request that
// fails is answered with a clear status and message, never with the
// program's insides, and the server goes on serving.
class CCatalogueServer
{
public:
    CCatalogueServer(const CServerAddress& address, CCatalogueSettings settings);
    ~CCatalogueServer();
    CCatalogueServer(const CCatalogueServer&) = delete;
    CCatalogueServer& operator=(const CCatalogueServer&) = delete;

    // Binds; port 0 takes any free port. The port bound, or -1.
    int Bind(const std::string& strHost, int nPort);
    // Serves until Stop; false when it could not.
    bool Listen();
    void Stop();

    CServerCatalogue& Catalogue() { return m_catalogue; }

private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    void Route(const httplib::Request& request, httplib::Response& response);
    void RouteVersion(const std::string& strName, const std::string& strVersion, const std::vector<std::string>& rest,
                      bool bApi, const httplib::Request& request, httplib::Response& response);
    void AnswerDiff(const std::string& strName, const httplib::Request& request, httplib::Response& response);
    bool SignedIn(const httplib::Request& request, httplib::Response& response);

    CCatalogueSettings m_settings;
    CConnectionPool m_pool;
    CServerCatalogue m_catalogue;
    CVersionCache m_cache;
    std::unique_ptr<CSignIn> m_pSignIn;
    std::unique_ptr<httplib::Server> m_pServer;
};
