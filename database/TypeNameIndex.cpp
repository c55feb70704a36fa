#include "database/TypeNameIndex.h"

#include "database/MatData.h"

#include <cstring>

std::uint64_t CTypeNameIndex::Hash(const char* pszType)
{
    // FNV-1a over the name's bytes.
    std::uint64_t nHash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszType); *p; ++p)
        nHash = (nHash ^ *p) * 1099511628211ull;
    return nHash;
}

void CTypeNameIndex::Grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& slot : old)
    {
        if (slot.pRecord == nullptr)
            continue;
        std::size_t i = slot.nHash & Mask();
        while (m_slots[i].pRecord != nullptr)
            i = (i + 1) & Mask();
        m_slots[i] = slot;
    }
}

void CTypeNameIndex::Insert(CMatData* pRecord)
{
    if ((m_nCount + 1) * 4 > m_slots.size() * 3)
        Grow();
    const std::uint64_t nHash = Hash(pRecord->m_szType);
    std::size_t i = nHash & Mask();
    while (m_slots[i].pRecord != nullptr)
        i = (i + 1) & Mask();
    m_slots[i] = {nHash, pRecord};
    ++m_nCount;
}

void CTypeNameIndex::Erase(const CMatData* pRecord)
{
    if (m_slots.empty())
        return;
    std::size_t i = Hash(pRecord->m_szType) & Mask();
    while (m_slots[i].pRecord != pRecord)
    {
        if (m_slots[i].pRecord == nullptr)
            return;
        i = (i + 1) & Mask();
    }
    // Shift later members of the probe run back so that no gap breaks it.
    std::size_t nHole = i;
    for (std::size_t j = (i + 1) & Mask(); m_slots[j].pRecord != nullptr; j = (j + 1) & Mask())
    {
        const std::size_t nHome = m_slots[j].nHash & Mask();
        const bool bMovable = ((j - nHome) & Mask()) >= ((j - nHole) & Mask());
        if (bMovable)
        {
            m_slots[nHole] = m_slots[j];
            nHole = j;
        }
    }
    m_slots[nHole] = Slot{};
    --m_nCount;
}

CMatData* CTypeNameIndex::Find(const char* pszType) const
{
    if (m_slots.empty())
        return nullptr;
    const std::uint64_t nHash = Hash(pszType);
    CMatData* pBest = nullptr;
    for (std::size_t i = nHash & Mask(); m_slots[i].pRecord != nullptr; i = (i + 1) & Mask())
    {
        CMatData* pRecord = m_slots[i].pRecord;
        if (m_slots[i].nHash == nHash && std::strcmp(pRecord->m_szType, pszType) == 0 &&
            (pBest == nullptr || pRecord->m_nSequence > pBest->m_nSequence))
            pBest = pRecord;
    }
    return pBest;
}
