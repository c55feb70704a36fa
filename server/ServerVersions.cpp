/*
 * Turns the rows of a library's version query into structs, after checking the name and resolving
 * it to an id; an unacceptable or unknown name throws before that query is sent.
 */
#include "server/ServerVersions.h"

#include "server/ServerConnection.h"
#include "server/ServerSchema.h"
#include "server/ServerSql.h"

std::vector<CServerVersion> ListServerVersions(CServerConnection& connection, const std::string& strName)
{
    ServerSchema::CheckLibraryName(strName);
    const std::int64_t nLibrary = ServerSchema::RequireLibrary(connection, strName);
    const CPgResult result = connection.Exec(ServerSql::LIST_VERSIONS, {std::to_string(nLibrary)});
    std::vector<CServerVersion> versions;
    // Column numbers follow the select list of LIST_VERSIONS, so the two change together.
    for (int nRow = 0; nRow < result.Rows(); ++nRow)
        versions.push_back({static_cast<int>(result.Integer(nRow, 0)), result.Text(nRow, 1), result.Text(nRow, 2),
                            static_cast<int>(result.Integer(nRow, 3)), result.Integer(nRow, 4),
                            result.Integer(nRow, 5), result.Integer(nRow, 6)});
    return versions;
}
