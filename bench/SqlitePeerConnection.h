/*
 * Owns one sqlite3 handle from constructor to destructor and turns failed calls into exceptions.
 * Statements prepared on it must be finalized first, because sqlite3_close refuses to close while
 * some remain.
 */
#pragma once

// An open SQLite database, closed when it goes; every failure throws
// std::runtime_error with SQLite's message.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

class CSqlitePeerConnection
{
public:
    CSqlitePeerConnection(const std::string& path, int nFlags)
    {
        const int nResult = sqlite3_open_v2(path.c_str(), &m_pDb, nFlags, nullptr);
        if (nResult != SQLITE_OK)
        {
            // SQLite usually hands back a handle even when opening fails, and the destructor does
            // not run after a throwing constructor, so the message is copied and the handle closed
            // here.
            const std::string message = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(nResult);
            sqlite3_close(m_pDb);
            throw std::runtime_error(path + ": " + message);
        }
    }
    ~CSqlitePeerConnection() { sqlite3_close(m_pDb); }
    CSqlitePeerConnection(const CSqlitePeerConnection&) = delete;
    CSqlitePeerConnection& operator=(const CSqlitePeerConnection&) = delete;

    sqlite3* Get() const { return m_pDb; }

    void Execute(const char* pszSql)
    {
        char* pszError = nullptr;
        if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszError) != SQLITE_OK)
        {
            // Copied before sqlite3_free releases the buffer it comes from.
            const std::string message = pszError ? pszError : sqlite3_errmsg(m_pDb);
            sqlite3_free(pszError);
            throw std::runtime_error(message);
        }
    }

    [[noreturn]] void Fail() const { throw std::runtime_error(sqlite3_errmsg(m_pDb)); }

private:
    sqlite3* m_pDb = nullptr;
};
