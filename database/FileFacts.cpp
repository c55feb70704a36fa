/*
 * Answers questions about a path with file system queries that report errors through an error_code
 * instead of throwing them. The answers differ in whether a link is followed: symlink_status looks
 * at the link itself, while status and the calls that take a path look at what it points to. A
 * query that fails gives false, or the path unchanged.
 */
#include "database/FileFacts.h"

#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileFacts
{
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error)) && !error;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && !error;
}

bool IsPlainFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) && !error;
}

bool IsTakenByOther(const std::string& path)
{
    // A dangling link exists by its own status and is not plain, so it counts as taken; a free
    // name does not.
    return Exists(path) && !IsPlainFile(path);
}

bool IsSpecial(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool SameFile(const char* pszA, const char* pszB)
{
    std::error_code error;
    return std::filesystem::equivalent(pszA, pszB, error) && !error;
}

std::string ResolvedTarget(const char* pszPath)
{
    std::error_code error;
    std::filesystem::path target = std::filesystem::weakly_canonical(pszPath, error);
    return error ? std::string(pszPath) : target.string();
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool IsWriteProtected(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return false;
    using std::filesystem::perms;
    const perms writable = perms::owner_write | perms::group_write | perms::others_write;
    // Tested before access, which grants root writing even where no write bit is set.
    if ((status.permissions() & writable) == perms::none)
        return true;
#ifndef _WIN32
    return ::access(path.c_str(), W_OK) != 0;
#else
    return false;
#endif
}

bool HasOtherLinks(const std::string& path)
{
    std::error_code error;
    const auto nLinks = std::filesystem::hard_link_count(path, error);
    // On an error the count is the largest value of its type, so the error has to be tested as
    // well.
    return !error && nLinks > 1;
}
}  // namespace FileFacts
