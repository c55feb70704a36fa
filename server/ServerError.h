#pragma once

// Threads: any; an error is a plain value.

#include <stdexcept>
#include <string>

// A publish, pull or listing that cannot be done, with a message for the
// user. Never carries a password.
class CServerError : public std::runtime_error
{
public:
    explicit CServerError(const std::string& strMessage, std::string strSqlState = "")
        : std::runtime_error(strMessage), m_strSqlState(std::move(strSqlState))
    {
    }

    // The five-character SQLSTATE the server gave with its error ("57014":
    // the statement was cancelled, as by statement_timeout); empty when
    // the failure was not a server's error.
    const std::string& SqlState() const { return m_strSqlState; }

private:
    std::string m_strSqlState;
};
