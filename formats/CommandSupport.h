#pragma once

// Threads: the main thread of the tool.

// Helpers shared by the library commands: opening a library for reading,
// file sizes, the unused-record count and JSON text.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CMatDatabase;
class CWriterLock;

// JSON objects keep their keys in the order they were added.
using Json = nlohmann::ordered_json;

// Exit code of a command that failed; a check with findings exits with 1.
inline constexpr int EXIT_COMMAND_FAILED = 2;

// The library at a path, opened without the version upgrade: nothing is
// written. Throws CCommandError when the path names no readable library.
std::unique_ptr<CMatDatabase> OpenLibraryForReading(const std::string& strLibrary);

// Exit code of a writing command that found its library locked by another.
inline constexpr int EXIT_LIBRARY_LOCKED = 1;

// The writer lock of a library, for a command that writes it: taken before
// the library is opened and held until the result goes. bBreakLock takes
// over a lock left from another host. When another holds it, names the
// holder on standard error and exits with EXIT_LIBRARY_LOCKED; throws
// CCommandError when the lock cannot be taken at all.
std::unique_ptr<CWriterLock> LockLibraryForWriting(const std::string& strLibrary, bool bBreakLock);

// The same for a command that writes the library: the open also recovers
// from an interrupted write (see CMatDatabase::SetRecoveryAllowed).
std::unique_ptr<CMatDatabase> OpenLibraryForWriting(const std::string& strLibrary);

// Keeps a library open until the process ends, for a command that reads one
// library and exits: taking 100,000 entries apart would cost more than the
// command itself, and the system takes the memory back at once.
CMatDatabase* KeepUntilExit(std::unique_ptr<CMatDatabase> pDatabase);

// The data and index file names of a library path; throws CCommandError
// when they would not fit.
void LibraryFileNames(const std::string& strLibrary, std::string& strDataFile,
                      std::string& strIndexFile);

// Size of a file in bytes; 0 when it does not exist.
std::int64_t FileSizeOrZero(const char* pszPath);

// Whole records the data file holds beyond those in use; never below 0.
std::int64_t CountUnusedRecords(std::int64_t nDataFileSize, std::size_t nUsedRecords);

// True when a whole record at this offset lies inside the data file.
bool RecordInsideDataFile(std::int32_t nOffset, std::int64_t nDataFileSize);

// Records in use: the distinct offsets of the shared records whose record
// lies inside the data file. An offset past its end uses no record there.
std::size_t CountUsedRecords(const CMatDatabase& database, std::int64_t nDataFileSize);

// One line of compact JSON. Names come from files and need not be UTF-8:
// invalid bytes are replaced rather than failing the output.
std::string JsonText(const Json& value);
