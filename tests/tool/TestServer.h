#pragma once

// The PostgreSQL server that ./test.sh starts for the tests
// (scripts/with-postgres.sh), and a fresh database on it for each test.

#include "tests/helpers/SkipOutsideCi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace TestServer
{
// True when a server was started for this run.
bool Available();
// Why a test that needs the server cannot run; empty when it can.
std::string Missing();
// The password of role vorlin_password.
std::string Password();
// Stops the server at once and starts it again (only for a test that has
// a server of its own, see CMakeLists.txt).
void Restart();
// True when this test program has the server to itself.
bool Restartable();
}  // namespace TestServer

// Skips a test without a server, but never in CI, where it fails.
#define REQUIRE_TEST_SERVER()                       \
    do                                              \
    {                                               \
        if (!TestServer::Available())               \
            SKIP_OUTSIDE_CI(TestServer::Missing()); \
    } while (false)

// A database of its own for one test, dropped with the object.
class CTestDatabase
{
public:
    CTestDatabase();
    ~CTestDatabase();
    CTestDatabase(const CTestDatabase&) = delete;
    CTestDatabase& operator=(const CTestDatabase&) = delete;

    const std::string& Name() const { return m_strName; }
    // A URI for the given role (the superuser by default).
    std::string Uri(const std::string& strUser = "") const;
    // Runs SQL on this database as the superuser; fails the test on error.
    void Exec(const std::string& strSql) const;
    // The first value of a query's first row.
    std::string Query(const std::string& strSql) const;
    // Every row of a query as text, none for NULL.
    using Row = std::vector<std::optional<std::string>>;
    std::vector<Row> Rows(const std::string& strSql) const;
    // The name quoted as an SQL identifier.
    std::string QuotedName() const;

private:
    std::string m_strName;
};
