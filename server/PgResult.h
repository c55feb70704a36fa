#pragma once

// Threads: one thread at a time for each result; results of one connection stay on its thread.

#include <libpq-fe.h>

#include <cstdint>
#include <string>

// Owns one result of the client library and reads its text values.
class CPgResult
{
public:
    CPgResult() = default;
    explicit CPgResult(PGresult* pResult) : m_pResult(pResult) {}
    ~CPgResult() { PQclear(m_pResult); }
    // The source is left null so that only one of the two clears the result; PQclear accepts null.
    CPgResult(CPgResult&& other) noexcept : m_pResult(other.m_pResult) { other.m_pResult = nullptr; }
    CPgResult& operator=(CPgResult&& other) noexcept
    {
        if (this != &other)
        {
            PQclear(m_pResult);
            m_pResult = other.m_pResult;
            other.m_pResult = nullptr;
        }
        return *this;
    }
    CPgResult(const CPgResult&) = delete;
    CPgResult& operator=(const CPgResult&) = delete;

    PGresult* Get() const { return m_pResult; }
    ExecStatusType Status() const { return PQresultStatus(m_pResult); }
    int Rows() const { return PQntuples(m_pResult); }
    bool IsNull(int nRow, int nColumn) const { return PQgetisnull(m_pResult, nRow, nColumn) != 0; }
    std::string Text(int nRow, int nColumn) const { return PQgetvalue(m_pResult, nRow, nColumn); }
    std::int64_t Integer(int nRow, int nColumn) const;
    // A null field reads as empty text and therefore as false.
    bool Boolean(int nRow, int nColumn) const { return Text(nRow, nColumn) == "t"; }

private:
    PGresult* m_pResult = nullptr;
};
