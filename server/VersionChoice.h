#pragma once

// Threads: the thread of the connection given.

#include <cstdint>
#include <string>

class CServerConnection;

// The published version that a reader asked for, as the server lists it.
struct CVersionFacts
{
    int nSchema = 0;
    std::int64_t nLibrary = 0;
    int nVersion = 0;
    std::int32_t nUnitSystem = 0;
    std::int64_t nCategories = 0;
    std::int64_t nMaterials = 0;
    std::int64_t nRecords = 0;
};

// Inside a snapshot: finds the version (nVersion 0: the latest) and sets it
// as the one the COPY queries of the version read. Throws CServerError
// when the library or the version is not there.
CVersionFacts ChooseVersion(CServerConnection& connection, const std::string& strName, int nVersion);

// Rows of a version that do not make a whole library; strConsequence
// follows the message ("; nothing was written").
[[noreturn]] void VersionNotWhole(const CServerConnection& connection, const std::string& strName, int nVersion,
                                  const std::string& strConsequence);
