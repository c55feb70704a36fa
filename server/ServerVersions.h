#pragma once

// Threads: the thread of the connection given.

#include <cstdint>
#include <string>
#include <vector>

class CServerConnection;

// One published version of a library as the server lists it.
struct CServerVersion
{
    int nNumber = 0;
    std::string strPublished;  // UTC, "2026-12-21T04:31:00Z"
    std::string strPublishedBy;  // the server role that published it
    int nUnitSystem = 0;
    std::int64_t nCategories = 0;
    std::int64_t nMaterials = 0;
    std::int64_t nRecords = 0;
};

// The versions of a library, oldest first; throws CServerError when the
// server has no library of that name.
std::vector<CServerVersion> ListServerVersions(CServerConnection& connection, const std::string& strName);
