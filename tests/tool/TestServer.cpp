/*
 * Opens a short-lived libpq connection for each statement that the tests send to the server, and
 * gives each CTestDatabase object a database of its own. Its methods forward SQL to Run or
 * RunForRows, which connect, execute, copy the result out as text and disconnect. No session
 * state, such as a SET or an open transaction, therefore carries over from one call to the next.
 * The server's address, user and paths come from environment variables, read again at each use.
 */
#include "TestServer.h"

#include <libpq-fe.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace
{
std::string Env(const char* pszName)
{
    // getenv gives null for an unset variable, from which a std::string cannot be built; callers
    // see unset and empty alike.
    const char* pszValue = std::getenv(pszName);
    return pszValue ? pszValue : "";
}

struct CConnectionClose
{
    void operator()(PGconn* p) const { PQfinish(p); }
};
using Connection = std::unique_ptr<PGconn, CConnectionClose>;

Connection ConnectAdmin(const std::string& strDatabase)
{
    // libpq walks both arrays in step up to the null keyword, so a new keyword needs its value at
    // the same index.
    const char* keywords[] = {"host", "user", "dbname", nullptr};
    // Named strings keep the c_str() pointers valid until PQconnectdbParams has read them.
    const std::string strHost = Env("VORLIN_TEST_PGHOST");
    const std::string strUser = Env("VORLIN_TEST_PGUSER");
    const char* values[] = {strHost.c_str(), strUser.c_str(), strDatabase.c_str(), nullptr};
    Connection connection(PQconnectdbParams(keywords, values, 0));
    EXPECT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
    return connection;
}

std::string Run(const std::string& strDatabase, const std::string& strSql)
{
    Connection connection = ConnectAdmin(strDatabase);
    PGresult* pResult = PQexec(connection.get(), strSql.c_str());
    const ExecStatusType status = PQresultStatus(pResult);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << strSql << ": " << PQresultErrorMessage(pResult);
    // Stays empty for a command, for a query without rows and for NULL, which PQgetvalue gives as
    // an empty text.
    std::string strValue;
    if (status == PGRES_TUPLES_OK && PQntuples(pResult) > 0)
        strValue = PQgetvalue(pResult, 0, 0);
    // PQgetvalue points into the result, so the value is copied before this frees it.
    PQclear(pResult);
    return strValue;
}

std::vector<CTestDatabase::Row> RunForRows(const std::string& strDatabase, const std::string& strSql)
{
    Connection connection = ConnectAdmin(strDatabase);
    PGresult* pResult = PQexec(connection.get(), strSql.c_str());
    EXPECT_EQ(PQresultStatus(pResult), PGRES_TUPLES_OK) << strSql << ": " << PQresultErrorMessage(pResult);
    std::vector<CTestDatabase::Row> rows;
    // A failed query has no tuples, so the loop is skipped and the caller gets no rows.
    for (int nRow = 0; nRow < PQntuples(pResult); ++nRow)
    {
        CTestDatabase::Row& row = rows.emplace_back();
        for (int nColumn = 0; nColumn < PQnfields(pResult); ++nColumn)
            row.push_back(PQgetisnull(pResult, nRow, nColumn) ? std::nullopt
                                                              : std::optional(std::string(PQgetvalue(pResult, nRow, nColumn))));
    }
    PQclear(pResult);
    return rows;
}

std::string Quoted(const std::string& strIdentifier)
{
    // PQescapeIdentifier needs an open connection; "postgres" serves because the constructor
    // quotes the name before its database exists.
    Connection connection = ConnectAdmin("postgres");
    char* pszQuoted = PQescapeIdentifier(connection.get(), strIdentifier.c_str(), strIdentifier.size());
    std::string strQuoted = pszQuoted ? pszQuoted : "";
    PQfreemem(pszQuoted);
    return strQuoted;
}
}  // namespace

namespace TestServer
{
bool Available()
{
    return !Env("VORLIN_TEST_PGHOST").empty() && !Env("VORLIN_TEST_PGUSER").empty();
}

std::string Missing()
{
    return Available() ? ""
                       : "no PostgreSQL server for the tests: ./test.sh starts one through "
                         "scripts/with-postgres.sh (Debian package postgresql)";
}

std::string Password()
{
    return Env("VORLIN_TEST_PGPASSWORD");
}

bool Restartable()
{
    return Env("VORLIN_TEST_PG_RESTARTABLE") == "1";
}

void Restart()
{
    // An immediate stop skips the shutdown checkpoint, so the start goes through crash recovery;
    // -w waits up to 60 seconds for it.
    const std::string strCommand = Env("VORLIN_TEST_PGRUNAS") + " " + Env("VORLIN_TEST_PGBIN") +
                                   "/pg_ctl -D '" + Env("VORLIN_TEST_PGDATA") +
                                   "' -m immediate -w -t 60 restart >/dev/null 2>&1";
    ASSERT_EQ(std::system(strCommand.c_str()), 0) << strCommand;
}
}  // namespace TestServer

CTestDatabase::CTestDatabase()
{
    // The process id keeps apart programs that run at once, the counter the objects within one:
    // process 4711 makes vorlin_t4711_0, then vorlin_t4711_1.
    static std::atomic<int> s_nNext{0};
    m_strName = "vorlin_t" + std::to_string(::getpid()) + "_" + std::to_string(s_nNext++);
    Run("postgres", "CREATE DATABASE " + QuotedName());
}

CTestDatabase::~CTestDatabase()
{
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    Run("postgres", "DROP DATABASE IF EXISTS " + QuotedName() + " WITH (FORCE)");
}

std::string CTestDatabase::QuotedName() const
{
    return Quoted(m_strName);
}

std::string CTestDatabase::Uri(const std::string& strUser) const
{
    return "postgresql:///" + m_strName + "?host=" + Env("VORLIN_TEST_PGHOST") +
           "&user=" + (strUser.empty() ? Env("VORLIN_TEST_PGUSER") : strUser);
}

void CTestDatabase::Exec(const std::string& strSql) const
{
    Run(m_strName, strSql);
}

std::string CTestDatabase::Query(const std::string& strSql) const
{
    return Run(m_strName, strSql);
}

std::vector<CTestDatabase::Row> CTestDatabase::Rows(const std::string& strSql) const
{
    return RunForRows(m_strName, strSql);
}
