/*
 * Joins entries to the shared record of their type name, founding a record when the hash index
 * finds none. A new record goes to the head of the list with the next sequence number and is
 * indexed at once, so a later entry of the same name finds it. Its header then comes from the data
 * file, from a batch, or from a stamp the caller gives. Releasing the last member removes and
 * deletes the record.
 */
#include "database/MatDataList.h"

#include "database/BlockPool.h"
#include "database/HeaderBatch.h"
#include "database/MatData.h"
#include "database/Material.h"
#include "database/RecordStamp.h"

CMatDataList::~CMatDataList()
{
    // Entries are left alone: they are destroyed by their categories.
    CMatData* pRecord = m_pHead;
    while (pRecord != nullptr)
    {
        // Read before the delete, which takes the link with it.
        CMatData* pNext = pRecord->m_pNext;
        delete pRecord;
        pRecord = pNext;
    }
}

void CMatDataList::Reserve(std::size_t nRecords)
{
    m_index.Reserve(nRecords);
    PoolOf<CMatData>().Expect(nRecords);
}

CMatData* CMatDataList::Register(CMaterial* pEntry)
{
    if (pEntry == nullptr)
        return nullptr;
    CMatData* pRecord = Register(pEntry, CTypeNameIndex::Hash(pEntry->m_szType));
    if (pRecord != nullptr)
        pEntry->UseRecordName();
    return pRecord;
}

void CMatDataList::RegisterAll(CMaterial* const* ppEntries, std::size_t nEntries)
{
    // Slots are fetched this many lookups ahead, records half as many: by
    // then the slot that names the record has arrived.
    constexpr std::size_t AHEAD = 16;
    // All hashes are worked out beforehand because the loop below needs those of entries it has
    // not reached yet.
    std::vector<std::uint64_t> hashes(nEntries);
    for (std::size_t i = 0; i < nEntries; ++i)
        hashes[i] = CTypeNameIndex::Hash(ppEntries[i]->m_szType);
    for (std::size_t i = 0; i < nEntries; ++i)
    {
        // Entry 16, for example, has its slot fetched at i = 0 and its record at i = 8, and is
        // registered at i = 16. The bounds checks end the fetching near the end of the array.
        if (i + AHEAD < nEntries)
            m_index.PrefetchSlot(hashes[i + AHEAD]);
        if (i + AHEAD / 2 < nEntries)
            m_index.PrefetchRecord(hashes[i + AHEAD / 2]);
        Register(ppEntries[i], hashes[i]);
    }
}

CMatData* CMatDataList::Register(CMaterial* pEntry, std::uint64_t nHash)
{
    if (pEntry->m_pShared != nullptr)
        return pEntry->m_pShared;
    if (CMatData* pRecord = m_index.Find(pEntry->m_szType, nHash))
        return pRecord->Attach(pEntry);
    // The constructor attaches the entry, so Add already finds a founding member whose offset
    // tells where the header is.
    auto* pRecord = new CMatData(pEntry->m_szType, pEntry);  // owned by this list
    Add(pRecord);
    return pRecord;
}

CMatData* CMatDataList::Register(CMaterial* pEntry, const CRecordStamp& stamp)
{
    if (pEntry == nullptr)
        return nullptr;
    if (pEntry->m_pShared != nullptr)
        return pEntry->m_pShared;
    CMatData* pRecord = Lookup(pEntry->m_szType);
    if (pRecord != nullptr)
        pRecord = pRecord->Attach(pEntry);
    else
    {
        pRecord = new CMatData(pEntry->m_szType, pEntry);  // owned by this list
        // Link rather than Add, so no header is read from the file or queued in the batch; the
        // stamp supplies the time and check-in name.
        Link(pRecord);
        stamp.ApplyTo(*pRecord);
    }
    if (pRecord != nullptr)
        pEntry->UseRecordName();
    return pRecord;
}

CMatData* CMatDataList::FindFor(const CMaterial* pEntry) const
{
    if (pEntry == nullptr)
        return nullptr;
    // A registered entry answers with its own record, without a lookup; the name counts only for
    // an entry that has none.
    return pEntry->m_pShared ? pEntry->m_pShared : Lookup(pEntry->m_szType);
}

CMatData* CMatDataList::Find(const char* pszType) const
{
    if (pszType == nullptr || *pszType == '\0')
        return nullptr;
    return Lookup(pszType);
}

// Takes ownership of the record. The result is 1 even when the header could not be read, and a
// record without members is linked with no read, since it has no offset to read from.
int CMatDataList::Add(CMatData* pRecord)
{
    if (pRecord == nullptr)
        return 0;
    Link(pRecord);
    if (pRecord->m_pFirst == nullptr)
        return 1;
    if (m_pHeaderBatch != nullptr)
        m_pHeaderBatch->Add(pRecord, pRecord->m_pLast->m_nOffset);  // the founding member's record
    else
        pRecord->LoadHeader(pRecord->m_pFirst);  // a missing header leaves a zero time
    return 1;
}

void CMatDataList::Link(CMatData* pRecord)
{
    pRecord->m_pPrev = nullptr;
    pRecord->m_pNext = m_pHead;
    if (m_pHead != nullptr)
        m_pHead->m_pPrev = pRecord;
    else
        m_pTail = pRecord;
    m_pHead = pRecord;
    pRecord->m_pList = this;
    // Set before indexing, because the index uses it to order records of the same name.
    pRecord->m_nSequence = m_nNextSequence++;
    Index(pRecord);
}

// Refuses an entry that is unregistered or belongs to another list. The record may be gone
// afterwards, so a pointer to it must not be used after this call.
int CMatDataList::Release(CMaterial* pEntry)
{
    if (pEntry == nullptr)
        return 0;
    CMatData* pRecord = pEntry->m_pShared;
    if (pRecord == nullptr || pRecord->m_pList != this || !pRecord->Detach(pEntry))
        return 0;
    if (pRecord->m_nMembers == 0)
        Remove(pRecord);
    return 1;
}

// Only an empty record of this list can go; one with members is refused, as they would be left
// pointing at freed memory.
int CMatDataList::Remove(CMatData* pRecord)
{
    if (pRecord == nullptr || pRecord->m_pList != this || pRecord->m_nMembers != 0)
        return 0;
    if (pRecord->m_pPrev != nullptr)
        pRecord->m_pPrev->m_pNext = pRecord->m_pNext;
    else
        m_pHead = pRecord->m_pNext;
    if (pRecord->m_pNext != nullptr)
        pRecord->m_pNext->m_pPrev = pRecord->m_pPrev;
    else
        m_pTail = pRecord->m_pPrev;
    // Must come before the delete, since the index still refers to the record.
    Unindex(pRecord);
    delete pRecord;
    return 1;
}

void CMatDataList::Index(CMatData* pRecord)
{
    m_index.Insert(pRecord);
}

void CMatDataList::Unindex(CMatData* pRecord)
{
    m_index.Erase(pRecord);
}
