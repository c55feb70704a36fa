/*
 * Sorts a target into a socket folder or a connection URI and works out the text that messages
 * show for it. A folder is shown as it stands. A URI is parsed by libpq, refused if it holds a
 * password, and shown by its user, host and database. The target itself is kept unchanged for
 * connecting.
 */
#include "server/ServerAddress.h"

#include "server/ServerError.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

namespace
{
constexpr char MISSING_PASSWORD_HINT[] =
    "; give the password in PGPASSWORD or the password file (~/.pgpass) instead";

struct CConninfoFree
{
    void operator()(PQconninfoOption* pOptions) const { PQconninfoFree(pOptions); }
};

bool IsUri(const std::string& strTarget)
{
    return strTarget.starts_with("postgresql://") || strTarget.starts_with("postgres://");
}

// "user@host/db" from the parsed options; the parts not given are left out.
std::string Shown(const PQconninfoOption* pOptions, const std::string& strFallback)
{
    std::string strUser;
    std::string strHost;
    std::string strDatabase;
    // A host wins over a hostaddr whichever comes first in the list.
    for (const PQconninfoOption* p = pOptions; p->keyword != nullptr; ++p)
    {
        if (p->val == nullptr)
            continue;
        if (std::strcmp(p->keyword, "user") == 0)
            strUser = p->val;
        else if (std::strcmp(p->keyword, "host") == 0 || (std::strcmp(p->keyword, "hostaddr") == 0 && strHost.empty()))
            strHost = p->val;
        else if (std::strcmp(p->keyword, "dbname") == 0)
            strDatabase = p->val;
    }
    if (strHost.empty() && strDatabase.empty() && strUser.empty())
        return strFallback;
    std::string strShown = strUser.empty() ? "" : strUser + "@";
    // User reader and database stock without a host give reader@localhost/stock.
    strShown += strHost.empty() ? "localhost" : strHost;
    if (!strDatabase.empty())
        strShown += "/" + strDatabase;
    return strShown;
}
}  // namespace

CServerAddress::CServerAddress(const std::string& strTarget) : m_strTarget(strTarget)
{
    m_bFolder = strTarget.starts_with("/");
    if (!m_bFolder && !IsUri(strTarget))
        throw CServerError("the server address is neither a PostgreSQL URI "
                           "(postgresql://user@host/db) nor the folder of a server's socket");
    if (m_bFolder)
    {
        m_strShown = strTarget;
        return;
    }
    char* pszError = nullptr;
    // The deleter frees the option list on the throwing paths too.
    std::unique_ptr<PQconninfoOption, CConninfoFree> pOptions(PQconninfoParse(strTarget.c_str(), &pszError));
    if (!pOptions)
    {
        // The client library's message may quote the URI; it is not repeated.
        PQfreemem(pszError);
        throw CServerError("the server URI cannot be read; the form is postgresql://user@host/db");
    }
    // Looking at the parsed options finds a password both before the host and among the URI's
    // parameters. The message does not repeat it.
    for (const PQconninfoOption* p = pOptions.get(); p->keyword != nullptr; ++p)
        if (std::strcmp(p->keyword, "password") == 0 && p->val != nullptr)
            throw CServerError(std::string("the server URI holds a password") + MISSING_PASSWORD_HINT);
    m_strShown = Shown(pOptions.get(), "the server");
}
