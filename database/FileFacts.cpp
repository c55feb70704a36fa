/*
 * Answers questions about a path from the status its file system reports, combining the kind, the
 * link flag, the write permission and the link count. No answer is kept, so each holds only for
 * the moment of the call. The forms without a file system pass the current one on.
 */
#include "database/FileFacts.h"

#include "database/FileSystem.h"

#include <filesystem>

namespace FileFacts
{
bool Exists(CFileSystem& fileSystem, const std::string& path)
{
    const CPathStatus status = fileSystem.Status(path.c_str());
    // The link flag is tested as well, because a dangling link has no target and may count as
    // Missing, yet its name is in use.
    return status.bLink || status.kind != CPathStatus::Kind::Missing;
}

bool IsRegularFile(CFileSystem& fileSystem, const std::string& path)
{
    // The link flag is left out on purpose: a link to a regular file passes here but fails
    // IsPlainFile.
    return fileSystem.Status(path.c_str()).kind == CPathStatus::Kind::Regular;
}

bool IsPlainFile(CFileSystem& fileSystem, const std::string& path)
{
    const CPathStatus status = fileSystem.Status(path.c_str());
    return !status.bLink && status.kind == CPathStatus::Kind::Regular;
}

bool IsTakenByOther(CFileSystem& fileSystem, const std::string& path)
{
    // A free name and a plain file both give false; a folder or a link, even one to a regular
    // file, gives true.
    return Exists(fileSystem, path) && !IsPlainFile(fileSystem, path);
}

bool IsSpecial(CFileSystem& fileSystem, const std::string& path)
{
    const CPathStatus::Kind kind = fileSystem.Status(path.c_str()).kind;
    return kind == CPathStatus::Kind::Folder || kind == CPathStatus::Kind::Other;
}

bool SameFile(CFileSystem& fileSystem, const char* pszA, const char* pszB)
{
    return fileSystem.SameFile(pszA, pszB);
}

std::string ResolvedTarget(CFileSystem& fileSystem, const char* pszPath)
{
    return fileSystem.ResolvedTarget(pszPath);
}

bool IsWriteProtected(CFileSystem& fileSystem, const std::string& path)
{
    const CPathStatus status = fileSystem.Status(path.c_str());
    // A missing path is not protected, whatever its write flag says.
    return status.kind != CPathStatus::Kind::Missing && !status.bWritable;
}

bool HasOtherLinks(CFileSystem& fileSystem, const std::string& path)
{
    return fileSystem.Status(path.c_str()).nLinks > 1;
}

bool Exists(const std::string& path) { return Exists(CFileSystem::Current(), path); }
bool IsRegularFile(const std::string& path) { return IsRegularFile(CFileSystem::Current(), path); }
bool IsPlainFile(const std::string& path) { return IsPlainFile(CFileSystem::Current(), path); }
bool IsTakenByOther(const std::string& path) { return IsTakenByOther(CFileSystem::Current(), path); }
bool IsSpecial(const std::string& path) { return IsSpecial(CFileSystem::Current(), path); }
bool SameFile(const char* pszA, const char* pszB) { return SameFile(CFileSystem::Current(), pszA, pszB); }
std::string ResolvedTarget(const char* pszPath) { return ResolvedTarget(CFileSystem::Current(), pszPath); }
bool IsWriteProtected(const std::string& path) { return IsWriteProtected(CFileSystem::Current(), path); }
bool HasOtherLinks(const std::string& path) { return HasOtherLinks(CFileSystem::Current(), path); }

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare "a.dat" has an empty parent and gives ".", while "lib/a.dat" gives "lib".
    return folder.empty() ? "." : folder;
}
}  // namespace FileFacts
