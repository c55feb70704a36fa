/*
 * Brings the server's tables up to the version this program writes and looks up libraries in them
 * by name. Ensure climbs a ladder of migrations inside the caller's transaction, so a failure on
 * any rung leaves the old tables once that is rolled back. The lookups change nothing and rest on
 * the same version check, which refuses tables newer than the program.
 */
#include "server/ServerSchema.h"

#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerSql.h"

namespace
{
constexpr std::size_t MAX_NAME_LENGTH = 200;

int CheckedVersion(CServerConnection& connection)
{
    const CPgResult result = connection.Exec(ServerSql::READ_SCHEMA_VERSION);
    // max() over no rows still gives one row, holding null, which counts as 0.
    const std::int64_t nVersion = result.IsNull(0, 0) ? 0 : result.Integer(0, 0);
    if (nVersion > ServerSql::SCHEMA_VERSION)
        throw CServerError("the libraries on the server at " + connection.Describe() +
                           " are stored in schema version " + std::to_string(nVersion) +
                           ", newer than this program's " +
                           std::to_string(ServerSql::SCHEMA_VERSION) + "; update Vorlin");
    return static_cast<int>(nVersion);
}

// Runs one of the statements that choose lz4 for long columns, or leaves
// the server's default where it has no lz4.
void PreferLz4(CServerConnection& connection, const char* pszCompress)
{
    // A failed statement aborts the whole PostgreSQL transaction; the savepoint confines that to
    // the compression choice, so the migration can go on.
    connection.Exec(ServerSql::SAVEPOINT_COMPRESSION);
    try
    {
        connection.Exec(pszCompress);
        connection.Exec(ServerSql::RELEASE_COMPRESSION);
    }
    catch (const CServerError&)
    {
        connection.Exec(ServerSql::UNDO_COMPRESSION);
    }
}
}  // namespace

namespace ServerSchema
{
int Version(CServerConnection& connection)
{
    // A query on a missing table would be an error and abort an open transaction, so existence is
    // asked first.
    if (!connection.Exec(ServerSql::SCHEMA_EXISTS).Boolean(0, 0))
        return 0;
    return CheckedVersion(connection);
}

bool Exists(CServerConnection& connection)
{
    return Version(connection) != 0;
}

void Ensure(CServerConnection& connection)
{
    // Held until the transaction ends and taken before the version is read: a second publisher
    // waits, then finds the tables already made.
    connection.Exec(ServerSql::LOCK_SCHEMA);
    int nVersion = Version(connection);
    if (nVersion == 0)
    {
        connection.ExecScript(ServerSql::CREATE_SCHEMA);
        connection.Exec(ServerSql::SET_SCHEMA_VERSION, {"1"});
        nVersion = 1;
    }
    // nVersion keeps its starting value while each script stores its own number. From 3, the steps
    // to 4, 5 and 6 run.
    if (nVersion < 2)
    {
        connection.ExecScript(ServerSql::MIGRATE_TO_2);
        PreferLz4(connection, ServerSql::COMPRESS_BLOCKS);
    }
    if (nVersion < 3)
        connection.ExecScript(ServerSql::MIGRATE_TO_3);
    if (nVersion < 4)
    {
        connection.ExecScript(ServerSql::MIGRATE_TO_4);
        PreferLz4(connection, ServerSql::COMPRESS_MATERIAL_RUNS);
    }
    if (nVersion < 5)
        connection.ExecScript(ServerSql::MIGRATE_TO_5);
    if (nVersion < 6)
    {
        // Creates only the empty table; version 6 is recorded by the fill, after compression is
        // chosen.
        connection.ExecScript(ServerSql::MIGRATE_TO_6);
        PreferLz4(connection, ServerSql::COMPRESS_VALUE_RUNS);
        connection.ExecScript(ServerSql::FILL_VALUE_RUNS);
    }
}

std::optional<std::int64_t> FindLibrary(CServerConnection& connection, const std::string& strName)
{
    const CPgResult result = connection.Exec(ServerSql::FIND_LIBRARY, {strName});
    if (result.Rows() == 0)
        return std::nullopt;
    return result.Integer(0, 0);
}

std::int64_t RequireLibrary(CServerConnection& connection, const std::string& strName)
{
    const std::optional<std::int64_t> nId =
        Exists(connection) ? FindLibrary(connection, strName) : std::nullopt;
    if (!nId)
        throw CServerError("the server at " + connection.Describe() + " has no library named \"" +
                           strName + "\"");
    return *nId;
}

void CheckLibraryName(const std::string& strName)
{
    if (strName.empty())
        throw CServerError("a library name on the server cannot be empty");
    if (strName.size() > MAX_NAME_LENGTH)
        throw CServerError("a library name on the server has at most " +
                           std::to_string(MAX_NAME_LENGTH) + " characters");
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and refused
    // as control characters.
    for (const char c : strName)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw CServerError("a library name on the server cannot hold control characters");
}
}  // namespace ServerSchema
