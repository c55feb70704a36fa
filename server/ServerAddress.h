#pragma once

// Threads: any; an address is a plain value.

#include <string>

// Where a library server is: a PostgreSQL connection URI
// ("postgresql://user@host/db") or the folder of a server's Unix socket.
// A password never travels in it: those come from PGPASSWORD or the
// client library's password file.
class CServerAddress
{
public:
    // Throws CServerError for text that is neither, or that holds a password.
    explicit CServerAddress(const std::string& strTarget);

    // What the client library connects with, as a keyword and its value.
    const char* Keyword() const { return m_bFolder ? "host" : "dbname"; }
    const std::string& Value() const { return m_strTarget; }
    // The address as messages name it: user, host and database, no password.
    const std::string& Describe() const { return m_strShown; }

private:
    std::string m_strTarget;
    bool m_bFolder = false;
    std::string m_strShown;
};
