#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMatData;

// Finds shared records by type name in constant time. Open addressing with
// linear probing: one array of (hash, record) slots, so that a lookup costs
// about one cache miss for the slot and one for the record's name. Several
// records of one name may be held; Find returns the one nearest the head of
// the list (the largest sequence number).
class CTypeNameIndex
{
public:
    void Insert(CMatData* pRecord);
    void Erase(const CMatData* pRecord);
    CMatData* Find(const char* pszType) const;
    std::size_t GetCount() const { return m_nCount; }

private:
    struct Slot
    {
        std::uint64_t nHash = 0;
        CMatData* pRecord = nullptr;
    };

    static std::uint64_t Hash(const char* pszType);
    void Grow();
    std::size_t Mask() const { return m_slots.size() - 1; }

    std::vector<Slot> m_slots;
    std::size_t m_nCount = 0;
};
