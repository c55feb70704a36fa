/*
 * Keeps what is needed to rebuild materials that leave a library. KeepLeaving decides which entry
 * of each shared record carries that record, FitLibrary checks that the same list can still go
 * back, and MakeEntry builds the new objects. A carried record is known by its offset until
 * KeepRecordFrom reads its block, after which the block takes the offset's place.
 */
#include "document/KeptEntry.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

CKeptEntry::CKeptEntry(const CMaterial& entry, bool bBringsRecord)
    : m_strType(entry.GetType()), m_strDescription(entry.GetDescription()), m_bBringsRecord(bBringsRecord)
{
    if (!bBringsRecord)
        return;
    m_nOffset = entry.m_nOffset;
    m_nStoredSize = entry.m_nStoredSize;
    if (entry.GetShared() != nullptr)
        m_stamp = CRecordStamp::Of(*entry.GetShared());
}

std::vector<CKeptEntry> CKeptEntry::KeepLeaving(const std::vector<const CMaterial*>& leaving)
{
    std::unordered_map<const CMatData*, std::int32_t> leavingMembers;
    for (const CMaterial* pEntry : leaving)
        ++leavingMembers[pEntry->GetShared()];
    std::vector<CKeptEntry> kept;
    kept.reserve(leaving.size());
    for (const CMaterial* pEntry : leaving)
    {
        const CMatData* pRecord = pEntry->GetShared();
        auto found = leavingMembers.find(pRecord);
        // All members must be leaving for the record to go too. With three members and two
        // leaving, 2 differs from 3 and neither brings it; with all three leaving, the first
        // matches and the -1 set below stops the other two.
        const bool bBrings = pRecord == nullptr || found->second == pRecord->GetMemberCount();
        kept.emplace_back(*pEntry, bBrings);
        if (bBrings && pRecord != nullptr)
            found->second = -1; // the entries after it join what it brings
    }
    return kept;
}

bool CKeptEntry::FitLibrary(const std::vector<const CKeptEntry*>& kept, const CMatDatabase& database)
{
    std::unordered_set<std::string_view> brought;
    for (const CKeptEntry* pKept : kept)
    {
        const bool bThere = brought.contains(pKept->m_strType) || database.FindData(pKept->m_strType.c_str()) != nullptr;
        // Both mismatches refuse: a record brought where one of that name exists, and an entry
        // that would join a record nobody has. Order counts, as a joining entry only sees records
        // brought before it.
        if (pKept->m_bBringsRecord == bThere)
            return false;
        if (pKept->m_bBringsRecord)
            brought.insert(pKept->m_strType);
    }
    return true;
}

std::unique_ptr<CMaterial> CKeptEntry::MakeEntry() const
{
    auto entry = std::make_unique<CMaterial>(m_strType.c_str(), m_strDescription.c_str());
    if (!m_bBringsRecord)
        return entry;
    if (!m_block.empty())
    {
        entry->m_pData = AllocDataBlock();
        if (entry->m_pData)
            std::memcpy(entry->m_pData.get(), m_block.data(), DATA_BLOCK_SIZE);
        return entry; // appended when it is put back
    }
    entry->m_nOffset = m_nOffset;
    entry->m_nStoredSize = m_nStoredSize;
    return entry;
}

std::size_t CKeptEntry::BytesToKeepRecord() const
{
    return m_bBringsRecord && m_block.empty() && m_nOffset >= 0 ? DATA_BLOCK_SIZE : 0;
}

bool CKeptEntry::KeepRecordFrom(CBinaryFile& dataFile)
{
    if (BytesToKeepRecord() == 0)
        return true;
    // As a rewrite copies a record: the block as stored, zeros past its end.
    std::vector<unsigned char> block(DATA_BLOCK_SIZE, 0);
    // A negative stored size becomes 0, which leaves a block of zeros, and an oversized one cannot
    // run past the buffer.
    const auto nWanted = static_cast<std::size_t>(std::clamp<std::int32_t>(m_nStoredSize, 0, DATA_BLOCK_SIZE));
    dataFile.ReadAt(std::int64_t{m_nOffset} + DataFormat::OFFSET_BLOCK, block.data(), nWanted);
    if (dataFile.HasFailed())
        return false;
    // The entry changes only after a good read, so a failure leaves it still naming its offset.
    m_block = std::move(block);
    m_nOffset = -1;
    return true;
}

std::size_t CKeptEntry::BytesToKeepRecords(const std::vector<CKeptEntry>& entries)
{
    std::size_t nBytes = 0;
    for (const CKeptEntry& entry : entries)
        nBytes += entry.BytesToKeepRecord();
    return nBytes;
}

bool CKeptEntry::KeepRecordsFrom(std::vector<CKeptEntry>& entries, CBinaryFile& dataFile)
{
    // Stops at the first entry that fails; those before it already hold their blocks.
    return std::all_of(entries.begin(), entries.end(), [&dataFile](CKeptEntry& entry) { return entry.KeepRecordFrom(dataFile); });
}

std::size_t CKeptEntry::MemoryBytes() const
{
    // A short text lies inside the string itself.
    const auto heap = [](const std::string& text) { return text.capacity() > std::string().capacity() ? text.capacity() : 0; };
    return sizeof *this + heap(m_strType) + heap(m_strDescription) + m_block.capacity();
}
