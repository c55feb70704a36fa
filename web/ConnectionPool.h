#pragma once

#include "server/ServerAddress.h"
#include "server/ServerConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// A few connections to the team server, shared by all requests: a request
// borrows one for as long as it reads and gives it back. Connections are
// made when first needed; one that failed is closed, not given back, and a
// new one is made in its place. Each is set up as WebSql::SET_UP_SESSION
// says, with the statement limit of the pool.
class CConnectionPool
{
public:
    CConnectionPool(const CServerAddress& address, std::size_t nSize, std::chrono::milliseconds statementLimit);
    CConnectionPool(const CConnectionPool&) = delete;
    CConnectionPool& operator=(const CConnectionPool&) = delete;

    // A borrowed connection, given back when the lease ends.
    class CLease
    {
    public:
        CLease(CConnectionPool& pool, std::unique_ptr<CServerConnection> pConnection)
            : m_pool(pool), m_pConnection(std::move(pConnection))
        {
        }
        ~CLease();
        CLease(const CLease&) = delete;
        CLease& operator=(const CLease&) = delete;

        CServerConnection& operator*() const { return *m_pConnection; }
        CServerConnection* operator->() const { return m_pConnection.get(); }
        // The connection failed: it is closed instead of given back.
        void Discard() { m_pConnection.reset(); }

    private:
        CConnectionPool& m_pool;
        std::unique_ptr<CServerConnection> m_pConnection;
    };

    // Waits for a free connection as long as a statement may run; throws
    // CHttpError 503 when none comes free, or when the server cannot be
    // reached (the message names the server, never a password).
    CLease Borrow();

    // Runs a read on a borrowed connection; a server's error closes the
    // connection and is passed on as CHttpError (see ServerFailure).
    template <typename Read>
    auto Use(Read&& read)
    {
        CLease lease = Borrow();
        try
        {
            return read(*lease);
        }
        catch (...)
        {
            lease.Discard();
            throw;
        }
    }

    std::chrono::milliseconds StatementLimit() const { return m_statementLimit; }
    const std::string& Describe() const { return m_address.Describe(); }

private:
    std::unique_ptr<CServerConnection> Connect() const;
    void GiveBack(std::unique_ptr<CServerConnection> pConnection);
    void Forget();

    CServerAddress m_address;
    std::size_t m_nSize;
    std::chrono::milliseconds m_statementLimit;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<CServerConnection>> m_idle;
    std::size_t m_nOut = 0;  // borrowed, or being made
};
