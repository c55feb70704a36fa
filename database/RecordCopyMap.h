#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CMatCategory;
class CMatData;

// Threads: those of its library (see MatDatabase.h).

// The new location of each shared record copied during one rewrite of the
// data file. Entries keep their old offsets until the whole rewrite has
// succeeded; Apply then moves every entry of the tree onto the new file.
class CRecordCopyMap
{
public:
    struct Location
    {
        std::int32_t nOffset;
        std::int32_t nStoredSize;
    };

    const Location* Find(const CMatData* pRecord) const;
    // Records the copy of a record appended at the end of the new file.
    void Add(const CMatData* pRecord, Location location);
    // Records a record that has no bytes in the old file: its entries go
    // on without a record, and the rewrite reports them.
    void AddMissing(const CMatData* pRecord, std::int32_t nOldOffset);
    const std::vector<std::pair<const CMatData*, std::int32_t>>& GetMissing() const { return m_missing; }
    // Where the next record goes: the new file is written only by the rewrite.
    std::int64_t GetEnd() const { return m_nEnd; }
    void Apply(CMatCategory* pRoot) const;
    std::size_t GetCount() const { return m_copies.size(); }

private:
    std::unordered_map<const CMatData*, Location> m_copies;
    std::int64_t m_nEnd = 0;
    std::vector<std::pair<const CMatData*, std::int32_t>> m_missing;
};
