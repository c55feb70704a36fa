/*
 * Turns a library name and a requested number into the facts of one published version. The latest
 * version is looked up before the requested one, because it serves both as the default and as the
 * hint in the error message. Failures leave as exceptions, so ending the transaction is up to the
 * caller.
 */
#include "server/VersionChoice.h"

#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerSchema.h"
#include "server/ServerSql.h"

CVersionFacts ChooseVersion(CServerConnection& connection, const std::string& strName, int nVersion)
{
    CVersionFacts facts;
    facts.nLibrary = ServerSchema::RequireLibrary(connection, strName);
    facts.nSchema = ServerSchema::Version(connection);
    const std::string strLibrary = std::to_string(facts.nLibrary);
    const CPgResult latest = connection.Exec(ServerSql::LATEST_VERSION, {strLibrary});
    // A null means that nothing was published, and has to be caught before Integer reads the
    // field.
    if (latest.IsNull(0, 0))
        throw CServerError("the library \"" + strName + "\" on the server at " + connection.Describe() +
                           " has no version yet");
    // With 7 as the latest, nVersion 0 gives 7 and nVersion 3 gives 3.
    facts.nVersion = nVersion > 0 ? nVersion : static_cast<int>(latest.Integer(0, 0));
    const CPgResult version = connection.Exec(ServerSql::READ_VERSION, {strLibrary, std::to_string(facts.nVersion)});
    if (version.Rows() != 1)
        throw CServerError("the library \"" + strName + "\" on the server at " + connection.Describe() +
                           " has no version " + std::to_string(facts.nVersion) + " (its latest is " +
                           latest.Text(0, 0) + ")");
    facts.nUnitSystem = static_cast<std::int32_t>(version.Integer(0, 0));
    facts.nCategories = version.Integer(0, 1);
    facts.nMaterials = version.Integer(0, 2);
    facts.nRecords = version.Integer(0, 3);
    // Comes last, so that a version without a row is never set for the COPY queries.
    connection.Exec(ServerSql::CHOOSE_VERSION, {strLibrary, std::to_string(facts.nVersion)});
    return facts;
}

void VersionNotWhole(const CServerConnection& connection, const std::string& strName, int nVersion,
                     const std::string& strConsequence)
{
    throw CServerError("version " + std::to_string(nVersion) + " of \"" + strName + "\" on the server at " +
                       connection.Describe() + " is not whole" + strConsequence);
}
