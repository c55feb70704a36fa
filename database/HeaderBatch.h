#pragma once

#include <cstdint>
#include <vector>

class CBinaryFile;
class CMatData;

// The record headers of a library being opened, read together once the
// index has been read: the time and check-in name of each shared record
// from its founding member's record. Each header touches its own record
// only, so on a file system that allows it the reads run on a few threads.
class CHeaderBatch
{
public:
    void Add(CMatData* pRecord, std::int32_t nOffset);
    // 0 when the file gave an I/O error; a header cut short by the end of
    // the file leaves its record's time at zero.
    // The file is open at pszPath; threads open it again for themselves.
    int Read(CBinaryFile& file, const char* pszPath);

private:
    struct CPending
    {
        CMatData* pRecord;
        std::int32_t nOffset;
    };
    // Reads and applies m_pending[nBegin, nEnd); false on an I/O error.
    bool ReadRange(CBinaryFile& file, std::size_t nBegin, std::size_t nEnd) const;

    std::vector<CPending> m_pending;
};
