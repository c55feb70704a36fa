#pragma once

// Threads: one thread at a time for each connection (the client library's
// connection is not shared between threads).

#include "server/PgResult.h"
#include "server/ServerAddress.h"

#include <libpq-fe.h>

#include <initializer_list>
#include <string>
#include <string_view>

// One connection to a library server, closed with the object. Every
// failure throws CServerError with a message that names the server (never
// a password) and says what went wrong.
class CServerConnection
{
public:
    explicit CServerConnection(const CServerAddress& address);
    ~CServerConnection();
    CServerConnection(const CServerConnection&) = delete;
    CServerConnection& operator=(const CServerConnection&) = delete;

    const std::string& Describe() const { return m_strShown; }

    // A statement with its parameters as text; the result of a query or of
    // a command that succeeded.
    CPgResult Exec(const char* pszSql, std::initializer_list<std::string> params = {});
    // Several statements without parameters, in one message.
    void ExecScript(const char* pszSql);

    // COPY ... FROM STDIN: start, send rows in pieces of any size, finish.
    void BeginCopyIn(const char* pszSql);
    void PutCopyData(std::string_view data);
    void EndCopyIn();

    // COPY ... TO STDOUT: start, then take one piece after another until
    // NextCopyData returns false; the piece stays valid until the next call.
    void BeginCopyOut(const char* pszSql);
    bool NextCopyData(std::string_view& piece);

    // Ends an open transaction without committing, ignoring a lost
    // connection: for cleaning up after a failure.
    void RollbackQuietly() noexcept;

private:
    [[noreturn]] void Fail(const std::string& strDoing) const;
    void ExpectResult(CPgResult& result, ExecStatusType expected, const std::string& strDoing) const;
    void FreeCopyPiece() noexcept;

    PGconn* m_pConnection = nullptr;
    std::string m_strShown;
    char* m_pCopyPiece = nullptr;
};
