#include "database/TypeNameIndex.h"

#include "database/MatData.h"
#include "database/Prefetch.h"

#include <cstring>
#include <utility>

namespace
{
constexpr std::size_t MIN_SLOTS = 64;

// The table grows past this load (in fifths). A probe runs over the tags,
// four bytes a slot, so a run stays within a cache line or two even near
// this load; a lower one would cost a library of 50,000 records another
// 0.75 MiB for no measurable gain in speed.
constexpr std::size_t MAX_LOAD_FIFTHS = 4;

bool Exceeds(std::size_t nRecords, std::size_t nSlots)
{
    return nRecords * 5 > nSlots * MAX_LOAD_FIFTHS;
}

// Slots for nRecords within the load.
std::size_t SlotsFor(std::size_t nRecords)
{
    std::size_t nSlots = MIN_SLOTS;
    while (Exceeds(nRecords, nSlots))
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
    if (nSlots > m_tags.size())
        Rehash(nSlots);
}

void CTypeNameIndex::Rehash(std::size_t nSlots)
{
    std::vector<std::uint32_t> oldTags = std::move(m_tags);
    std::vector<CMatData*> oldRecords = std::move(m_records);
    m_tags.assign(nSlots, 0);
    m_records.assign(nSlots, nullptr);
    for (std::size_t i = 0; i < oldTags.size(); ++i)
        if (oldTags[i] != 0)
            Place(oldTags[i], oldRecords[i]);
}

void CTypeNameIndex::Place(std::uint32_t nTag, CMatData* pRecord)
{
    std::size_t i = HomeOf(nTag);
    while (m_tags[i] != 0)
    {
        // An older record of the same name gives way and moves on down the run.
        if (m_tags[i] == nTag && m_records[i]->m_nSequence < pRecord->m_nSequence &&
            std::strcmp(m_records[i]->m_szType, pRecord->m_szType) == 0)
            std::swap(m_records[i], pRecord);
        i = (i + 1) & Mask();
    }
    m_tags[i] = nTag;
    m_records[i] = pRecord;
}

void CTypeNameIndex::Insert(CMatData* pRecord)
{
    if (m_tags.empty() || Exceeds(m_nCount + 1, m_tags.size()))
        Rehash(SlotsFor(m_nCount + 1));
    Place(TagOf(Hash(pRecord->m_szType)), pRecord);
    ++m_nCount;
}

void CTypeNameIndex::Erase(const CMatData* pRecord)
{
    if (m_tags.empty())
        return;
    std::size_t i = HomeOf(TagOf(Hash(pRecord->m_szType)));
    while (m_records[i] != pRecord)
    {
        if (m_tags[i] == 0)
            return;
        i = (i + 1) & Mask();
    }
    // Shift later members of the probe run back so that no gap breaks it;
    // the members keep their order, so the newest of a name stays first.
    std::size_t nHole = i;
    for (std::size_t j = (i + 1) & Mask(); m_tags[j] != 0; j = (j + 1) & Mask())
    {
        const std::size_t nHome = HomeOf(m_tags[j]);
        const bool bMovable = ((j - nHome) & Mask()) >= ((j - nHole) & Mask());
        if (bMovable)
        {
            m_tags[nHole] = m_tags[j];
            m_records[nHole] = m_records[j];
            nHole = j;
        }
    }
    m_tags[nHole] = 0;
    m_records[nHole] = nullptr;
    --m_nCount;
}

void CTypeNameIndex::PrefetchSlot(std::uint64_t nHash) const
{
    if (m_tags.empty())
        return;
    const std::size_t nHome = HomeOf(TagOf(nHash));
    Prefetch(&m_tags[nHome]);
    Prefetch(&m_records[nHome]);
}

void CTypeNameIndex::PrefetchRecord(std::uint64_t nHash) const
{
    if (m_tags.empty())
        return;
    // The record of the first slot of the probe run that bears the name's
    // tag, which a lookup will compare (the tags have arrived by now); the
    // name and the member links of a record span its first two lines.
    const std::uint32_t nTag = TagOf(nHash);
    for (std::size_t i = HomeOf(nTag); m_tags[i] != 0; i = (i + 1) & Mask())
    {
        if (m_tags[i] == nTag)
        {
            Prefetch(m_records[i]);
            Prefetch(reinterpret_cast<const char*>(m_records[i]) + 64);
            return;
        }
    }
}

CMatData* CTypeNameIndex::Find(const char* pszType, std::uint64_t nHash) const
{
    if (m_tags.empty())
        return nullptr;
    const std::uint32_t nTag = TagOf(nHash);
    for (std::size_t i = HomeOf(nTag); m_tags[i] != 0; i = (i + 1) & Mask())
    {
        if (m_tags[i] == nTag && std::strcmp(m_records[i]->m_szType, pszType) == 0)
            return m_records[i];
    }
    return nullptr;
}
