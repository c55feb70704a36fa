/*
 * Answers the catalogue's questions to the team server, each on a connection borrowed from the
 * pool for the length of one callback. Names and version texts from a URL end either in a value or
 * in a 404 error. Versions throws rather than return an empty list, and ChooseVersion relies on
 * that when it takes the last element as the latest.
 */
#include "web/ServerCatalogue.h"

#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerSchema.h"
#include "web/ConnectionPool.h"
#include "web/HttpError.h"
#include "web/WebSql.h"

#include <charconv>

namespace
{
[[noreturn]] void NoLibrary(const std::string& strName)
{
    throw CHttpError(404, "the team server has no library named \"" + strName + "\"");
}
}  // namespace

std::vector<CLibrarySummary> CServerCatalogue::Libraries()
{
    // The rows are copied into summaries inside the callback, so no query result outlives the use
    // of its connection.
    return m_pool.Use([](CServerConnection& connection) {
        std::vector<CLibrarySummary> libraries;
        // A server on which nothing has been set up yet shows an empty list; the query would fail
        // on tables that do not exist.
        if (!ServerSchema::Exists(connection))
            return libraries;
        const CPgResult result = connection.Exec(WebSql::LIST_LIBRARIES);
        // The columns are taken by position and fill CLibrarySummary in its field order: name,
        // latest number, time, publisher, material count. A change to the query or the struct must
        // keep the two in step.
        for (int nRow = 0; nRow < result.Rows(); ++nRow)
            libraries.push_back({result.Text(nRow, 0), static_cast<int>(result.Integer(nRow, 1)),
                                 result.Text(nRow, 2), result.Text(nRow, 3), result.Integer(nRow, 4)});
        return libraries;
    });
}

std::vector<CServerVersion> CServerCatalogue::Versions(const std::string& strName)
{
    // A name that breaks the naming rules cannot belong to a library, so it gets the same 404 as
    // an unknown one. Only the name check is inside the try; a CServerError from the queries below
    // passes through.
    try
    {
        ServerSchema::CheckLibraryName(strName);
    }
    catch (const CServerError&)
    {
        NoLibrary(strName);
    }
    std::vector<CServerVersion> versions = m_pool.Use([&](CServerConnection& connection) {
        if (!ServerSchema::Exists(connection) || !ServerSchema::FindLibrary(connection, strName))
            return std::vector<CServerVersion>();
        return ListServerVersions(connection, strName);
    });
    // A missing schema, an unknown library and a library without versions all arrive here as an
    // empty list. The 404 is thrown after Use has returned, not from inside the callback.
    if (versions.empty())
        NoLibrary(strName);
    return versions;
}

// The list must not be empty and must run from oldest to newest, as Versions returns it, because
// back() is read both for "latest" and for the error text.
int CServerCatalogue::ChooseVersion(const std::vector<CServerVersion>& versions, const std::string& strName,
                                    const std::string& strVersion)
{
    if (strVersion == "latest")
        return versions.back().nNumber;
    int nVersion = 0;
    const char* pEnd = strVersion.data() + strVersion.size();
    const auto [pStop, error] = std::from_chars(strVersion.data(), pEnd, nVersion);
    // The whole text must be a number and the number must be in the list: with versions 1 to 3,
    // "2" gives 2, while "2x", "9" and an empty text reach the 404.
    if (error == std::errc() && pStop == pEnd)
        for (const CServerVersion& version : versions)
            if (version.nNumber == nVersion)
                return nVersion;
    throw CHttpError(404, "the library \"" + strName + "\" has no version \"" + strVersion + "\" (its latest is " +
                              std::to_string(versions.back().nNumber) + ")");
}

std::vector<std::string> CServerCatalogue::WriteRights()
{
    return m_pool.Use([](CServerConnection& connection) {
        const CPgResult result = connection.Exec(WebSql::ROLE_RIGHTS);
        std::vector<std::string> reasons;
        if (result.Rows() != 1)
            return reasons;
        // Columns 0 to 3 are yes-or-no flags and column 4 is the role's name. The flags are tested
        // independently, so one role can collect up to four reasons.
        const std::string strRole = "the role " + result.Text(0, 4);
        if (result.Boolean(0, 0))
            reasons.push_back(strRole + " is a superuser");
        if (result.Boolean(0, 1))
            reasons.push_back(strRole + " may create schemas in the database");
        if (result.Boolean(0, 2))
            reasons.push_back(strRole + " may create tables in schema vorlin");
        if (result.Boolean(0, 3))
            reasons.push_back(strRole + " may change rows of the tables in schema vorlin");
        return reasons;
    });
}
