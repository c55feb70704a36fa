#pragma once

#include <cstdint>

// What a file system tells of a path without opening it. A plain value:
// any thread.
struct CPathStatus
{
    enum class Kind
    {
        Missing,
        Regular,
        Folder,
        Other  // a pipe, a device, a socket
    };
    // What the path finally names, links followed (Missing for a dangling link).
    Kind kind = Kind::Missing;
    // The name itself is a symbolic link, dangling or not.
    bool bLink = false;
    // Somebody may write the file, and so may this user.
    bool bWritable = true;
    // The names (hard links) of what the path names.
    std::uintmax_t nLinks = 0;
};
