#pragma once

// Threads: one thread at a time for each puller, on the thread of its
// connection.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CServerConnection;

// What a pull wrote.
struct CPulledVersion
{
    int nVersion = 0;
    std::size_t nCategories = 0;
    std::size_t nMaterials = 0;
    std::size_t nRecords = 0;
    // What the pull cleared away first: work files that an earlier write of
    // the same name (a killed pull) left behind.
    std::vector<std::string> notes;
};

// Writes one published version of a library as a new local library. All
// rows are read in one snapshot; the files are written under scratch names
// beside the target by the engine's own writers and renamed into place
// only when complete, so a pull that fails leaves no library behind.
class CLibraryPuller
{
public:
    explicit CLibraryPuller(CServerConnection& connection) : m_connection(connection) {}
    CLibraryPuller(const CLibraryPuller&) = delete;
    CLibraryPuller& operator=(const CLibraryPuller&) = delete;

    // nVersion 0 pulls the latest. The target must not exist yet.
    CPulledVersion Pull(const std::string& strName, int nVersion, const std::string& strLibrary);

    // Called after each record is written, with the records so far.
    std::function<void(std::size_t)> m_onRecordWritten;

private:
    CServerConnection& m_connection;
};
