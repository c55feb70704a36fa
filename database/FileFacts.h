#pragma once

#include <filesystem>
#include <string>

// Questions about paths that the engine asks before it writes. They only
// look; every change goes through the file system seam.
namespace FileFacts
{
bool Exists(const std::string& path);
// An existing regular file, or a link to one.
bool IsRegularFile(const std::string& path);
// An existing regular file that is not a link: the only kind of file the
// engine takes for a leftover of its own.
bool IsPlainFile(const std::string& path);
// Something at the path (a link, even a dangling one, a folder, ...) that is
// not a plain file: a name the engine must not write through or remove.
bool IsTakenByOther(const std::string& path);
// An existing path that is not a regular file (a folder, a pipe, a device).
bool IsSpecial(const std::string& path);
// True when two paths name one existing file, however they are spelt.
bool SameFile(const char* pszA, const char* pszB);
// The file a path finally names, so that replacing it keeps a link a link.
std::string ResolvedTarget(const char* pszPath);
// The folder of a path, "." for a bare file name.
std::string FolderOf(const std::string& path);
// An existing file that the user has protected: no write permission for
// anyone, or none for this user.
bool IsWriteProtected(const std::string& path);
// An existing file with more than one name (hard links).
bool HasOtherLinks(const std::string& path);
}  // namespace FileFacts
