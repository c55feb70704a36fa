/*
 * Wraps one prepared statement for writing and reading. Writers bind parameters and call Run once
 * per row; readers bind, call Step until it returns false, and read the columns in between.
 * Parameters count from 1, columns from 0. Errors are thrown through the connection, which is held
 * by reference and must outlive the statement.
 */
#pragma once

// A prepared SQLite statement, finalized when it goes.

#include "bench/SqlitePeerConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

class CSqlitePeerStatement
{
public:
    CSqlitePeerStatement(CSqlitePeerConnection& db, const char* pszSql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db.Get(), pszSql, -1, &m_pStatement, nullptr) != SQLITE_OK)
            db.Fail();
    }
    ~CSqlitePeerStatement() { sqlite3_finalize(m_pStatement); }
    CSqlitePeerStatement(const CSqlitePeerStatement&) = delete;
    CSqlitePeerStatement& operator=(const CSqlitePeerStatement&) = delete;

    // True while a row is ready; false once done.
    bool Step()
    {
        const int nResult = sqlite3_step(m_pStatement);
        if (nResult == SQLITE_ROW)
            return true;
        if (nResult != SQLITE_DONE)
            m_db.Fail();
        return false;
    }

    // Runs an insert to its end and makes the statement ready for the next.
    void Run()
    {
        Step();
        // Rewinds the statement, without which the next Bind would be refused. The bound values
        // stay, so only parameters that change need binding again.
        sqlite3_reset(m_pStatement);
    }

    int Int(int nColumn) const { return sqlite3_column_int(m_pStatement, nColumn); }
    double Double(int nColumn) const { return sqlite3_column_double(m_pStatement, nColumn); }
    // Tells NULL from a stored 0, since Int returns 0 for both. Ask before reading the column: a
    // type conversion leaves the reported type undefined.
    bool IsNull(int nColumn) const { return sqlite3_column_type(m_pStatement, nColumn) == SQLITE_NULL; }

    // The column's text, cut to fit and terminated.
    template <std::size_t N>
    void Text(int nColumn, char (&szOut)[N]) const
    {
        const auto* pText = sqlite3_column_text(m_pStatement, nColumn);
        // The length is asked for after the text, because fetching the text may convert the value
        // and change its size. With N = 8, an 11-byte text keeps 7 bytes.
        const std::size_t nLength = std::min<std::size_t>(sqlite3_column_bytes(m_pStatement, nColumn), N - 1);
        if (pText != nullptr)
            std::memcpy(szOut, pText, nLength);
        szOut[pText != nullptr ? nLength : 0] = '\0';
    }
    std::string Text(int nColumn) const
    {
        const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(m_pStatement, nColumn));
        return pText ? std::string(pText, sqlite3_column_bytes(m_pStatement, nColumn)) : std::string();
    }

    void Bind(int nParameter, int nValue) { Check(sqlite3_bind_int(m_pStatement, nParameter, nValue)); }
    void Bind(int nParameter, double dValue) { Check(sqlite3_bind_double(m_pStatement, nParameter, dValue)); }
    void Bind(int nParameter, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
        Check(sqlite3_bind_text(m_pStatement, nParameter, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void BindNull(int nParameter) { Check(sqlite3_bind_null(m_pStatement, nParameter)); }

private:
    void Check(int nResult) const
    {
        if (nResult != SQLITE_OK)
            m_db.Fail();
    }

    CSqlitePeerConnection& m_db;
    sqlite3_stmt* m_pStatement = nullptr;
};
