#pragma once

#include "database/DataFormat.h"
#include "database/MatTime.h"

#include <cstddef>
#include <cstdint>

class CMaterial;
class CMatDataList;

// Threads: those of its library (see MatDatabase.h).

// The one shared data record of a type name: every entry of that name in a
// database is a member and points at the same data-file record.
class CMatData
{
public:
    CMatData(const char* pszType, CMaterial* pFirstEntry);
    CMatData(const CMatData&) = delete;
    CMatData& operator=(const CMatData&) = delete;
    // Records come from one pool, as entries do.
    static void* operator new(std::size_t nBytes);
    static void operator delete(void* pRecord, std::size_t nBytes) noexcept;

    CMatData* Attach(CMaterial* pEntry);
    int Detach(CMaterial* pEntry);
    int Rename(const char* pszType, const char* pszCheckIn = nullptr);
    // Before m_szType is changed directly: the members keep the name they show.
    void KeepMemberNames();
    int LoadHeader(CMaterial* pEntry);
    // Takes the time and check-in name from a record's 256-byte prefix.
    void TakeHeader(const unsigned char* pPrefix);

    CMaterial* GetFirst() const { return m_pFirst; }
    const CMatTime& GetTime() const { return m_tmUpdated; }
    const char* GetCheckIn() const { return m_szCheckIn; }
    const char* GetType() const { return m_szType; }
    int GetMemberCount() const { return m_nMembers; }

    char m_szType[DataFormat::NAME_SIZE] = {};
    CMatTime m_tmUpdated;
    char m_szCheckIn[DataFormat::NAME_SIZE] = {};
    // Here, where the texts leave room before the pointers.
    std::int32_t m_nMembers = 0;
    CMaterial* m_pFirst = nullptr;  // joined last
    CMaterial* m_pLast = nullptr;   // joined first
    CMatData* m_pPrev = nullptr;
    CMatData* m_pNext = nullptr;
    CMatDataList* m_pList = nullptr;
    // Position in the list, larger nearer the head; breaks ties between
    // records of one name in the list's name index.
    std::uint64_t m_nSequence = 0;
};
