#pragma once

#include <cstdint>
#include <unordered_map>

class CMatCategory;
class CMatData;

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
    // Where the next record goes: the new file is written only by the rewrite.
    std::int64_t GetEnd() const { return m_nEnd; }
    void Apply(CMatCategory* pRoot) const;
    std::size_t GetCount() const { return m_copies.size(); }

private:
    std::unordered_map<const CMatData*, Location> m_copies;
    std::int64_t m_nEnd = 0;
};
