/*
 * Turns a list of shared records into few large reads. Add notes where each record's block starts
 * and how much of it is needed; Read sorts these places, drops duplicates, reports records without
 * bytes, then reads the rest run by run and decodes each from the common buffer. The record
 * pointers are kept from Add to Read, so the records must outlive both.
 */
#include "database/RecordValueReader.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/MatData.h"
#include "database/Material.h"

#include <algorithm>
#include <cstring>

namespace
{
// The rows in use all lie in the first part of the block.
constexpr std::size_t VALUE_BYTES = ROW_MASS_DENSITY * DATA_ROW_SIZE + sizeof(double);
// Records are read together while they lie this close and the read stays this small.
constexpr std::int64_t MAX_GAP = 64 << 10;
// 4 MiB, which also bounds the buffer, as a single record is far smaller.
constexpr std::int64_t RUN_BYTES = 4 << 20;

CPropertyValues DecodeValues(const unsigned char* pBlock, std::size_t nAvailable)
{
    // Zero filled, so that rows beyond a short block decode as 0.0, the unset value.
    unsigned char block[VALUE_BYTES] = {};
    std::memcpy(block, pBlock, std::min(nAvailable, VALUE_BYTES));
    CPropertyValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = ByteCodec::GetDouble(block + MATERIAL_PROPERTIES[i].nRow * DATA_ROW_SIZE);
    return values;
}
}  // namespace

void CRecordValueReader::Add(const CMatData* pRecord)
{
    if (pRecord == nullptr)
        return;
    const CMaterial* pEntry = pRecord->GetFirst();
    // The stored size and offset come from a file: a negative one has no bytes.
    if (pEntry == nullptr || pEntry->m_nOffset < 0 || pEntry->m_nStoredSize <= 0)
    {
        // The start of -1 sorts ahead of every real position, which lets Read deal with these
        // records before it opens the file.
        m_records.push_back({-1, 0, pRecord});
        return;
    }
    // The sum is made in 64 bits, as the stored offset may lie near the 32-bit limit. A stored
    // size larger than the rows in use is cut to VALUE_BYTES.
    m_records.push_back({std::int64_t{pEntry->m_nOffset} + DataFormat::OFFSET_BLOCK,
                         std::min<std::size_t>(static_cast<std::size_t>(pEntry->m_nStoredSize), VALUE_BYTES),
                         pRecord});
}

int CRecordValueReader::Read(const char* pszDataFile, const Visitor& visit)
{
    // Equal starts are ordered by address, so that a record added twice ends up next to itself;
    // unique below removes only neighbours.
    std::sort(m_records.begin(), m_records.end(), [](const CPlaced& a, const CPlaced& b) {
        return a.nStart != b.nStart ? a.nStart < b.nStart : a.pRecord < b.pRecord;
    });
    m_records.erase(std::unique(m_records.begin(), m_records.end(),
                                [](const CPlaced& a, const CPlaced& b) { return a.pRecord == b.pRecord; }),
                    m_records.end());

    const CPropertyValues unset{};
    std::size_t nNext = 0;
    for (; nNext < m_records.size() && m_records[nNext].nStart < 0; ++nNext)
        visit(*m_records[nNext].pRecord, unset);
    // Nothing needs the file, so a missing one is no failure here.
    if (nNext == m_records.size())
        return 1;

    CBinaryFile file(pszDataFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
    {
        m_strFailure = std::string(pszDataFile) + ": the data file cannot be opened";
        return 0;
    }
    std::vector<unsigned char> buffer;
    while (nNext < m_records.size())
    {
        // One run: the records that follow closely, read in one call.
        const std::int64_t nStart = m_records[nNext].nStart;
        // A run takes its first record unconditionally, so each pass of the outer loop moves on.
        // With a run ending at 1000, a record starting at 66536 still joins (a gap of exactly
        // 65536), one at 66537 starts the next run.
        std::int64_t nEnd = nStart + static_cast<std::int64_t>(m_records[nNext].nWanted);
        std::size_t nLast = nNext + 1;
        for (; nLast < m_records.size(); ++nLast)
        {
            const CPlaced& next = m_records[nLast];
            const std::int64_t nNextEnd = next.nStart + static_cast<std::int64_t>(next.nWanted);
            if (next.nStart - nEnd > MAX_GAP || nNextEnd - nStart > RUN_BYTES)
                break;
            // The maximum matters when records overlap: a later start can have an earlier end.
            nEnd = std::max(nEnd, nNextEnd);
        }
        buffer.resize(static_cast<std::size_t>(nEnd - nStart));
        const std::size_t nHave = file.ReadAt(nStart, buffer.data(), buffer.size());
        // Visits made for earlier runs stand, so a caller may have seen part of the records when 0
        // comes back.
        if (file.HasFailed())
        {
            m_strFailure = std::string(pszDataFile) + ": the data file cannot be read";
            return 0;
        }
        for (; nNext < nLast; ++nNext)
        {
            const CPlaced& placed = m_records[nNext];
            const auto nAt = static_cast<std::size_t>(placed.nStart - nStart);
            // The end of the file may cut a record short, or leave it out.
            const std::size_t nAvailable = nAt < nHave ? std::min(placed.nWanted, nHave - nAt) : 0;
            visit(*placed.pRecord, nAvailable > 0 ? DecodeValues(buffer.data() + nAt, nAvailable) : unset);
        }
    }
    return 1;
}
