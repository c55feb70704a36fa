#pragma once

// Threads: any; each object is used by one thread at a time.

// File and folder names for material cards: the library's names kept as
// they are (UTF-8 letters, digits, spaces, '.', '-', '%' and the rest)
// but for what a file system forbids, unique in any case within a folder.

#include <string>
#include <unordered_set>

class CCardFileNames
{
public:
    // A name in this folder not taken before, with the extension appended.
    std::string Take(const std::string& strName, const std::string& strExtension = "");

    // The name with what Windows or POSIX file systems forbid replaced by
    // '_': control characters, < > : " / \ | ? *, bytes that are not
    // UTF-8, a leading dot, trailing dots and spaces, and device names.
    static std::string Safe(const std::string& strName);

private:
    std::unordered_set<std::string> m_taken;
};
