#pragma once

// Threads: one thread at a time for each publisher, on the thread of its
// connection and of the library it publishes; inside, it makes the record
// rows on threads of its own.

#include <cstddef>
#include <string>

class CMatDatabase;
class CServerConnection;

// What a publish wrote.
struct CPublishedVersion
{
    int nVersion = 0;
    std::size_t nCategories = 0;
    std::size_t nMaterials = 0;
    std::size_t nRecords = 0;
};

// Writes a whole library into the server as the next version of a name, in
// one transaction: a reader sees the new version whole or not at all, and a
// publish that is interrupted leaves the versions before it as they were.
class CLibraryPublisher
{
public:
    // The library is one opened for this publish alone: each record's block
    // is loaded through one of its entries and released again.
    CLibraryPublisher(CServerConnection& connection, CMatDatabase& database);
    CLibraryPublisher(const CLibraryPublisher&) = delete;
    CLibraryPublisher& operator=(const CLibraryPublisher&) = delete;

    CPublishedVersion Publish(const std::string& strName);

private:
    void Commit(int nVersion);

    CServerConnection& m_connection;
    CMatDatabase& m_database;
};
