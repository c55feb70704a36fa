#pragma once

#include <cstdint>

class CFileSystem;

// Threads: any; Of reads through the file system given, as its threads allow.

// The size of a file and a hash of its bytes, read through the file system
// given: enough to tell one version of a library's file from another.
struct CFileFingerprint
{
    std::int64_t nSize = -1;
    std::uint64_t nHash = 0;

    bool operator==(const CFileFingerprint&) const = default;

    // False when the file cannot be opened or read to its end.
    static bool Of(CFileSystem& fileSystem, const char* pszPath, CFileFingerprint& fingerprint);
    // A hash of a block of bytes, in the same family.
    static std::uint64_t HashBytes(const unsigned char* pBytes, std::size_t nBytes,
                                   std::uint64_t nSeed = 0);
};
