#pragma once

#include "server/ServerVersions.h"

#include <cstdint>
#include <string>
#include <vector>

class CConnectionPool;

// A published library as the front page lists it: its latest version.
struct CLibrarySummary
{
    std::string strName;
    int nLatest = 0;
    std::string strPublished;  // UTC, "2026-12-21T04:31:00Z"
    std::string strPublishedBy;
    std::int64_t nMaterials = 0;
};

// What the team server lists: its libraries and their versions, read on
// connections of the pool. Unknown names are CHttpError 404.
class CServerCatalogue
{
public:
    explicit CServerCatalogue(CConnectionPool& pool) : m_pool(pool) {}

    std::vector<CLibrarySummary> Libraries();

    // The versions of a library, oldest first.
    std::vector<CServerVersion> Versions(const std::string& strName);

    // The number a URL's version names: "latest" or one of the versions.
    static int ChooseVersion(const std::vector<CServerVersion>& versions, const std::string& strName,
                             const std::string& strVersion);

    // Why the catalogue's role could change the server (superuser, may
    // create schemas, ...), one reason each; none when it may only read.
    std::vector<std::string> WriteRights();

private:
    CConnectionPool& m_pool;
};
