#pragma once

#include <filesystem>
#include <string>

class CFileSystem;

// Questions about paths that the engine asks before it writes, asked of a
// file system (the default one where none is given). They only look; every
// change goes through the file system itself. Threads: as the file system.
namespace FileFacts
{
bool Exists(CFileSystem& fileSystem, const std::string& path);
// An existing regular file, or a link to one.
bool IsRegularFile(CFileSystem& fileSystem, const std::string& path);
// An existing regular file that is not a link: the only kind of file the
// engine takes for a leftover of its own.
bool IsPlainFile(CFileSystem& fileSystem, const std::string& path);
// Something at the path (a link, even a dangling one, a folder, ...) that is
// not a plain file: a name the engine must not write through or remove.
bool IsTakenByOther(CFileSystem& fileSystem, const std::string& path);
// An existing path that is not a regular file (a folder, a pipe, a device).
bool IsSpecial(CFileSystem& fileSystem, const std::string& path);
// True when two paths name one existing file, however they are spelt.
bool SameFile(CFileSystem& fileSystem, const char* pszA, const char* pszB);
// The file a path finally names, so that replacing it keeps a link a link.
std::string ResolvedTarget(CFileSystem& fileSystem, const char* pszPath);
// An existing file that the user has protected: no write permission for
// anyone, or none for this user.
bool IsWriteProtected(CFileSystem& fileSystem, const std::string& path);
// An existing file with more than one name (hard links).
bool HasOtherLinks(CFileSystem& fileSystem, const std::string& path);

// The same of the default file system.
bool Exists(const std::string& path);
bool IsRegularFile(const std::string& path);
bool IsPlainFile(const std::string& path);
bool IsTakenByOther(const std::string& path);
bool IsSpecial(const std::string& path);
bool SameFile(const char* pszA, const char* pszB);
std::string ResolvedTarget(const char* pszPath);
bool IsWriteProtected(const std::string& path);
bool HasOtherLinks(const std::string& path);

// The folder of a path, "." for a bare file name.
std::string FolderOf(const std::string& path);
}  // namespace FileFacts
