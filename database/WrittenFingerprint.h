#pragma once

#include "database/FileFingerprint.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Threads: any; each object is used by one thread at a time.

// The fingerprint of a file worked out from the bytes written to it, while
// they are written: the same as CFileFingerprint::Of gives for the file
// afterwards, without reading it back. It holds only while every write
// continues where the last one ended, from the start of an empty file; any
// other write leaves no fingerprint, and the file must be read instead.
class CWrittenFingerprint
{
public:
    void Add(std::int64_t nPosition, const unsigned char* pBytes, std::size_t nBytes);
    // After a write that failed or changed bytes already written.
    void Lose() { m_bKept = false; }
    std::optional<CFileFingerprint> Result() const;

private:
    bool m_bKept = true;
    std::int64_t m_nSize = 0;
    std::uint64_t m_nHash = 0;
    // The bytes after the last whole eight, hashed once the word is whole
    // or, padded with zeros, at the end.
    unsigned char m_tail[8] = {};
    std::size_t m_nTail = 0;
};
