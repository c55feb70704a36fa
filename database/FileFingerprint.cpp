#include "database/FileFingerprint.h"

#include "database/BinaryFile.h"

#include <cstring>
#include <vector>

namespace
{
constexpr std::size_t READ_SIZE = 1 << 20;
constexpr std::uint64_t MULTIPLIER = 0x9e3779b97f4a7c15ULL;

std::uint64_t Mix(std::uint64_t nHash, std::uint64_t nWord)
{
    nHash ^= nWord * MULTIPLIER;
    nHash = (nHash << 27) | (nHash >> 37);
    return nHash * 5 + 0x52dce729;
}
}  // namespace

std::uint64_t CFileFingerprint::HashBytes(const unsigned char* pBytes, std::size_t nBytes,
                                          std::uint64_t nSeed)
{
    // Eight bytes a step, so that hashing keeps up with reading; the tail is
    // padded with zeros and the length folded in by the caller's size.
    std::uint64_t nHash = nSeed;
    std::size_t i = 0;
    for (; i + 8 <= nBytes; i += 8)
    {
        std::uint64_t nWord;
        std::memcpy(&nWord, pBytes + i, 8);
        nHash = Mix(nHash, nWord);
    }
    if (i < nBytes)
    {
        std::uint64_t nWord = 0;
        std::memcpy(&nWord, pBytes + i, nBytes - i);
        nHash = Mix(nHash, nWord);
    }
    return nHash;
}

bool CFileFingerprint::Of(CFileSystem& fileSystem, const char* pszPath, CFileFingerprint& fingerprint)
{
    CBinaryFile file(fileSystem, pszPath, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
        return false;
    file.SetBuffer(0);
    std::vector<unsigned char> buffer(READ_SIZE);
    std::int64_t nSize = 0;
    std::uint64_t nHash = 0;
    for (;;)
    {
        // Whole blocks keep the hash independent of how reads are split.
        std::size_t nFilled = 0;
        while (nFilled < buffer.size())
        {
            const std::size_t nRead = file.Read(buffer.data() + nFilled, buffer.size() - nFilled);
            if (nRead == 0)
                break;
            nFilled += nRead;
        }
        if (file.HasFailed())
            return false;
        nHash = HashBytes(buffer.data(), nFilled, nHash);
        nSize += static_cast<std::int64_t>(nFilled);
        if (nFilled < buffer.size())
            break;
    }
    fingerprint.nSize = nSize;
    fingerprint.nHash = nHash;
    return true;
}
