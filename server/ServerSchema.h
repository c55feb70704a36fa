#pragma once

// Threads: the thread of the connection given.

#include <cstdint>
#include <optional>
#include <string>

class CServerConnection;

// The tables that hold published libraries, in the server's schema
// "vorlin", with a version number of their own for later migrations.
namespace ServerSchema
{
// Inside a transaction: creates the tables when they are missing and
// migrates older ones. Throws when the server's schema is newer than this
// program knows.
void Ensure(CServerConnection& connection);

// The version of the server's tables, 0 when it holds none of ours;
// throws when they are newer than this program knows.
int Version(CServerConnection& connection);

// False when the server holds no tables of ours; throws when they are newer.
bool Exists(CServerConnection& connection);

// The id of a published library, none when no library has that name.
std::optional<std::int64_t> FindLibrary(CServerConnection& connection, const std::string& strName);

// The library's id, or a CServerError that names what is missing.
std::int64_t RequireLibrary(CServerConnection& connection, const std::string& strName);

// A library name as the commands accept it: not empty, printable, short.
void CheckLibraryName(const std::string& strName);
}  // namespace ServerSchema
