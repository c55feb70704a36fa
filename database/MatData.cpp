/*
 * Maintains the doubly linked chain of entries that show one data-file record, together with that
 * record's name, time and check-in name. Attach puts an entry at the front of the chain and gives
 * it the size and offset of the members already there; Detach takes it out again. A rename passes
 * through the owning list's name index and then through the members, so index, record and entries
 * agree on the name.
 */
#include "database/MatData.h"

#include "database/BinaryFile.h"
#include "database/BlockPool.h"
#include "database/ByteCodec.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <cstring>

void* CMatData::operator new(std::size_t nBytes)
{
    return PooledNew<CMatData>(nBytes);
}

void CMatData::operator delete(void* pRecord, std::size_t nBytes) noexcept
{
    PooledDelete<CMatData>(pRecord, nBytes);
}

CMatData::CMatData(const char* pszType, CMaterial* pFirstEntry)
{
    ByteCodec::CopyText(m_szType, pszType);
    if (pFirstEntry != nullptr)
        Attach(pFirstEntry);
}

// Returns the record the entry ends up on, which is another one than this if the entry was already
// registered elsewhere. A differing type name, compared exactly, gives nullptr and changes
// nothing.
CMatData* CMatData::Attach(CMaterial* pEntry)
{
    if (pEntry->m_pShared != nullptr)
        return pEntry->m_pShared;
    if (std::strcmp(pEntry->m_szType, m_szType) != 0)
        return nullptr;

    ++m_nMembers;
    pEntry->m_pPrevShared = nullptr;
    pEntry->m_pNextShared = m_pFirst;
    if (m_pFirst != nullptr)
    {
        // A joining entry drops its own values and shows the record's.
        pEntry->FreeData();
        // Members agree on size and offset, so copying from the current first is enough: an entry
        // at offset -1 joining a record at 4096 ends up at 4096.
        pEntry->m_nStoredSize = m_pFirst->m_nStoredSize;
        pEntry->m_nOffset = m_pFirst->m_nOffset;
        m_pFirst->m_pPrevShared = pEntry;
    }
    else
    {
        // The founding member keeps its own size and offset, which become those of the record.
        // Later entries join in front, so it stays last until it leaves.
        m_pLast = pEntry;
    }
    m_pFirst = pEntry;
    pEntry->m_pShared = this;
    return this;
}

// Leaves an emptied record in place; deleting it is up to CMatDataList::Release.
int CMatData::Detach(CMaterial* pEntry)
{
    if (pEntry == nullptr || pEntry->m_pShared != this)
        return 0;
    // Comes first because the caller may delete this record as soon as the entry has left it.
    pEntry->KeepOwnName();
    if (pEntry->m_pPrevShared != nullptr)
        pEntry->m_pPrevShared->m_pNextShared = pEntry->m_pNextShared;
    else
        m_pFirst = pEntry->m_pNextShared;
    if (pEntry->m_pNextShared != nullptr)
        pEntry->m_pNextShared->m_pPrevShared = pEntry->m_pPrevShared;
    else
        m_pLast = pEntry->m_pPrevShared;
    if (--m_nMembers == 0)
        m_pFirst = m_pLast = nullptr;
    pEntry->m_pShared = nullptr;
    pEntry->m_pNextShared = pEntry->m_pPrevShared = nullptr;
    return 1;
}

int CMatData::Rename(const char* pszType, const char* /*pszCheckIn*/)
{
    // The check-in name reaches the record with the stamped write that follows.
    if (m_pList != nullptr)
        m_pList->Unindex(this);
    // Stands between the two index calls so that the record leaves the index under its old name
    // and enters it under the new one.
    ByteCodec::CopyText(m_szType, pszType);
    if (m_pList != nullptr)
        m_pList->Index(this);
    for (CMaterial* pMember = m_pFirst; pMember; pMember = pMember->m_pNextShared)
        pMember->SetType(m_szType);
    return 1;
}

// An offset of -1 means there is no record in the data file yet, which counts as success and
// leaves the time as it was. Otherwise the data file is opened for this one read.
int CMatData::LoadHeader(CMaterial* pEntry)
{
    if (pEntry->m_nOffset == -1)
        return 1;
    CMatDatabase* pDatabase = pEntry->GetDatabase();
    if (pDatabase == nullptr)
        return 0;
    CBinaryFile file(pDatabase->GetFileSystem(), pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
    return file.IsOpen() && pEntry->ReadRecordHeaderAt(file, pEntry->m_nOffset);
}

void CMatData::KeepMemberNames()
{
    for (CMaterial* pMember = m_pFirst; pMember; pMember = pMember->m_pNextShared)
        pMember->KeepOwnName();
}

void CMatData::TakeHeader(const unsigned char* pPrefix)
{
    m_tmUpdated = DataFormat::DecodeRecordTime(pPrefix);
    DataFormat::DecodeRecordCheckIn(pPrefix, m_szCheckIn);
}
