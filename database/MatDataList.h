#pragma once

#include "database/TypeNameIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CHeaderBatch;
class CMatData;
class CMaterial;
struct CRecordStamp;

// Threads: those of its library (see MatDatabase.h).

// The shared data records of one database, newest first. Owns its records.
// Lookups by type name go through a hash index kept in step with the list.
class CMatDataList
{
public:
    CMatDataList() = default;
    ~CMatDataList();
    CMatDataList(const CMatDataList&) = delete;
    CMatDataList& operator=(const CMatDataList&) = delete;

    CMatData* Register(CMaterial* pEntry);
    // Register for an entry put back as it was: a record it founds takes the
    // stamp given instead of reading its header from the data file.
    CMatData* Register(CMaterial* pEntry, const CRecordStamp& stamp);
    // Registers entries one after another, as Register does, fetching the
    // names' slots and records ahead of the lookups (a library being read);
    // the entries keep the type texts they have.
    void RegisterAll(CMaterial* const* ppEntries, std::size_t nEntries);
    CMatData* FindFor(const CMaterial* pEntry) const;
    CMatData* Find(const char* pszType) const;
    int Add(CMatData* pRecord);
    int Release(CMaterial* pEntry);
    int Remove(CMatData* pRecord);

    CMatData* GetHead() const { return m_pHead; }
    std::size_t GetCount() const { return m_index.GetCount(); }

    // While a library is read, the header of each new record is not read at
    // once but handed to a batch (none: read at once again).
    void SetHeaderBatch(CHeaderBatch* pBatch) { m_pHeaderBatch = pBatch; }
    // Room for about this many records without the name index growing.
    void Reserve(std::size_t nRecords);

    // Keep the name index in step when a record's type name changes.
    void Unindex(CMatData* pRecord);
    void Index(CMatData* pRecord);

    CMatData* m_pHead = nullptr;  // created last
    CMatData* m_pTail = nullptr;  // created first

private:
    CMatData* Lookup(const char* pszType) const { return m_index.Find(pszType); }
    CMatData* Register(CMaterial* pEntry, std::uint64_t nHash);
    // Puts a record in front and indexes it; its header is not read.
    void Link(CMatData* pRecord);

    CTypeNameIndex m_index;
    std::uint64_t m_nNextSequence = 1;
    CHeaderBatch* m_pHeaderBatch = nullptr;
};
