/*
 * Lends out server connections and keeps m_nOut equal to those borrowed or being made. Borrow
 * raises the count under the mutex; the lease's end lowers it through GiveBack, or through Forget
 * if the connection was discarded, and each wakes one waiting request.
 */
#include "web/ConnectionPool.h"

#include "server/ServerError.h"
#include "web/HttpError.h"
#include "web/WebSql.h"

// A size of 0 becomes 1, since with 0 the wait in Borrow could never be met.
CConnectionPool::CConnectionPool(const CServerAddress& address, std::size_t nSize,
                                 std::chrono::milliseconds statementLimit)
    : m_address(address), m_nSize(nSize == 0 ? 1 : nSize), m_statementLimit(statementLimit)
{
}

CConnectionPool::CLease::~CLease()
{
    if (m_pConnection)
    {
        // Ends whatever transaction the read left open, so the next borrower does not inherit it.
        m_pConnection->RollbackQuietly();
        m_pool.GiveBack(std::move(m_pConnection));
    }
    else
        m_pool.Forget();
}

CConnectionPool::CLease CConnectionPool::Borrow()
{
    std::unique_lock lock(m_mutex);
    if (!m_returned.wait_for(lock, m_statementLimit, [this] { return !m_idle.empty() || m_nOut < m_nSize; }))
        throw CHttpError(503, "the team server is busy: every connection to it is in use; try again");
    // The place is taken before the lock is released, so that other requests cannot exceed m_nSize
    // while this one connects.
    ++m_nOut;
    if (!m_idle.empty())
    {
        std::unique_ptr<CServerConnection> pConnection = std::move(m_idle.back());
        m_idle.pop_back();
        return CLease(*this, std::move(pConnection));
    }
    // Connecting can be slow, so it runs unlocked and others can still borrow and give back.
    lock.unlock();
    try
    {
        return CLease(*this, Connect());
    }
    catch (const CServerError& error)
    {
        Forget();
        throw CHttpError(503, error.what());
    }
}

std::unique_ptr<CServerConnection> CConnectionPool::Connect() const
{
    auto pConnection = std::make_unique<CServerConnection>(m_address);
    pConnection->Exec(WebSql::SET_UP_SESSION, {std::to_string(m_statementLimit.count())});
    return pConnection;
}

void CConnectionPool::GiveBack(std::unique_ptr<CServerConnection> pConnection)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(pConnection));
        --m_nOut;
    }
    m_returned.notify_one();
}

void CConnectionPool::Forget()
{
    {
        std::lock_guard lock(m_mutex);
        --m_nOut;
    }
    m_returned.notify_one();
}
