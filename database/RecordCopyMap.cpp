/*
 * Keeps new locations by record address, so that entries sharing one record all receive the same
 * one. Add and AddMissing fill the map first; Apply then looks up the record of each entry in the
 * tree.
 */
#include "database/RecordCopyMap.h"

#include "database/CategoryWalk.h"
#include "database/DataFormat.h"
#include "database/Material.h"

const CRecordCopyMap::Location* CRecordCopyMap::Find(const CMatData* pRecord) const
{
    auto it = m_copies.find(pRecord);
    return it == m_copies.end() ? nullptr : &it->second;
}

void CRecordCopyMap::Add(const CMatData* pRecord, Location location)
{
    m_copies.emplace(pRecord, location);
    // Widened before the sum, which could overflow 32 bits for an offset near the limit.
    m_nEnd = std::int64_t{location.nOffset} + DataFormat::DATA_RECORD_SIZE;
}

void CRecordCopyMap::AddMissing(const CMatData* pRecord, std::int32_t nOldOffset)
{
    // The -1 pair is a real entry, so Apply overwrites the old offset, which would mean nothing in
    // the new file.
    m_copies.emplace(pRecord, Location{-1, -1});
    m_missing.emplace_back(pRecord, nOldOffset);
}

void CRecordCopyMap::Apply(CMatCategory* pRoot) const
{
    WalkCategories(pRoot, [this](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
        {
            if (const Location* pLocation = Find(pEntry->m_pShared))
            {
                pEntry->m_nOffset = pLocation->nOffset;
                pEntry->m_nStoredSize = pLocation->nStoredSize;
            }
        }
        return true;
    });
}
