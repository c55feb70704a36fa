#include "database/TypeNameIndex.h"

#include "database/MatData.h"

#include <cstring>
#include <utility>

namespace
{
constexpr std::size_t MIN_SLOTS = 64;

void Prefetch(const void* pAddress)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(pAddress);
#else
    (void)pAddress;
#endif
}

// Slots for nRecords at a load of at most one half, where a linear probe run
// stays short.
std::size_t SlotsFor(std::size_t nRecords)
{
    std::size_t nSlots = MIN_SLOTS;
    while (nSlots < nRecords * 2)
        nSlots *= 2;
    return nSlots;
}
}  // namespace

std::uint64_t CTypeNameIndex::Hash(const char* pszType)
{
    // FNV-1a over the name's bytes.
    std::uint64_t nHash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszType); *p; ++p)
        nHash = (nHash ^ *p) * 1099511628211ull;
    return nHash;
}

void CTypeNameIndex::Reserve(std::size_t nRecords)
{
    const std::size_t nSlots = SlotsFor(nRecords);
    if (nSlots > m_slots.size())
        Rehash(nSlots);
}

void CTypeNameIndex::Rehash(std::size_t nSlots)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(nSlots, Slot{});
    for (const Slot& slot : old)
        if (slot.pRecord != nullptr)
            Place(slot);
}

void CTypeNameIndex::Place(Slot slot)
{
    std::size_t i = slot.nHash & Mask();
    while (m_slots[i].pRecord != nullptr)
    {
        // An older record of the same name gives way and moves on down the run.
        Slot& here = m_slots[i];
        if (here.nHash == slot.nHash && here.pRecord->m_nSequence < slot.pRecord->m_nSequence &&
            std::strcmp(here.pRecord->m_szType, slot.pRecord->m_szType) == 0)
            std::swap(here, slot);
        i = (i + 1) & Mask();
    }
    m_slots[i] = slot;
}

void CTypeNameIndex::Insert(CMatData* pRecord)
{
    if ((m_nCount + 1) * 4 > m_slots.size() * 3)
        Rehash(SlotsFor(m_nCount + 1));
    Place({Hash(pRecord->m_szType), pRecord});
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
    // Shift later members of the probe run back so that no gap breaks it;
    // the members keep their order, so the newest of a name stays first.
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

void CTypeNameIndex::PrefetchSlot(std::uint64_t nHash) const
{
    if (!m_slots.empty())
        Prefetch(&m_slots[nHash & Mask()]);
}

void CTypeNameIndex::PrefetchRecord(std::uint64_t nHash) const
{
    if (m_slots.empty())
        return;
    // The name and the member links of a record span its first two lines.
    if (const CMatData* pRecord = m_slots[nHash & Mask()].pRecord)
    {
        Prefetch(pRecord);
        Prefetch(reinterpret_cast<const char*>(pRecord) + 64);
    }
}

CMatData* CTypeNameIndex::Find(const char* pszType, std::uint64_t nHash) const
{
    if (m_slots.empty())
        return nullptr;
    for (std::size_t i = nHash & Mask(); m_slots[i].pRecord != nullptr; i = (i + 1) & Mask())
    {
        CMatData* pRecord = m_slots[i].pRecord;
        if (m_slots[i].nHash == nHash && std::strcmp(pRecord->m_szType, pszType) == 0)
            return pRecord;
    }
    return nullptr;
}
