#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMatData;

// Finds shared records by type name in constant time. Open addressing with
// linear probing: one array of (hash, record) slots, so that a lookup costs
// about one cache miss for the slot and one for the record's name. Several
// records of one name may be held; they lie in their probe run newest first
// (the largest sequence number, nearest the head of the list), so that Find
// stops at the first record of the name.
class CTypeNameIndex
{
public:
    // Room for nRecords without growing (a library being read knows about
    // how many it will hold).
    void Reserve(std::size_t nRecords);
    void Insert(CMatData* pRecord);
    void Erase(const CMatData* pRecord);
    CMatData* Find(const char* pszType) const { return Find(pszType, Hash(pszType)); }
    // The same with the name's hash already taken.
    CMatData* Find(const char* pszType, std::uint64_t nHash) const;
    std::size_t GetCount() const { return m_nCount; }

    static std::uint64_t Hash(const char* pszType);
    // Hints for a run of lookups whose names are known ahead: bring the
    // home slot of a hash into the cache, and then the record it holds.
    void PrefetchSlot(std::uint64_t nHash) const;
    void PrefetchRecord(std::uint64_t nHash) const;

private:
    struct Slot
    {
        std::uint64_t nHash = 0;
        CMatData* pRecord = nullptr;
    };

    // Puts a slot into the table in its run, ahead of older records of its name.
    void Place(Slot slot);
    void Rehash(std::size_t nSlots);
    std::size_t Mask() const { return m_slots.size() - 1; }

    std::vector<Slot> m_slots;
    std::size_t m_nCount = 0;
};
