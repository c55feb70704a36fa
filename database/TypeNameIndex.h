#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMatData;

// Threads: those of its library (see MatDatabase.h).

// Finds shared records by type name in constant time. Open addressing with
// linear probing over two arrays: the low 32 bits of each record's name hash
// (its tag; 0 marks a free slot) and the record, so that a slot costs 12
// bytes and a lookup about one cache miss for the tags, one for the record
// pointer and one for the record's name. Several records of one name may be
// held; they lie in their probe run newest first (the largest sequence
// number, nearest the head of the list), so that Find stops at the first
// record of the name.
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
    static std::uint32_t TagOf(std::uint64_t nHash)
    {
        const auto nTag = static_cast<std::uint32_t>(nHash);
        return nTag != 0 ? nTag : 1;
    }
    std::size_t HomeOf(std::uint32_t nTag) const { return nTag & Mask(); }
    // Puts a record into the table in its run, ahead of older records of its name.
    void Place(std::uint32_t nTag, CMatData* pRecord);
    void Rehash(std::size_t nSlots);
    std::size_t Mask() const { return m_tags.size() - 1; }

    std::vector<std::uint32_t> m_tags;
    std::vector<CMatData*> m_records;
    std::size_t m_nCount = 0;
};
