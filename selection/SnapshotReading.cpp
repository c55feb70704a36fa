#include "selection/SnapshotReading.h"

#include "database/CategoryWalk.h"
#include "database/FileSystem.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace
{
// Reading the values is copying from the file cache: more threads than
// this gained nothing on 100,000 materials.
constexpr unsigned MAX_READING_THREADS = 8;

// Where each record of an open library goes in the snapshot: a table of
// open addressing keyed by the record's number in its list. The numbers of
// a library's records mostly run without gaps, from the list's tail, so
// that each record has a slot of its own and records that lie close in the
// tree lie close in the table; a node for each, or slots spread by a hash,
// cost more than the rest of the snapshot.
class CRecordPlaces
{
public:
    CRecordPlaces(std::size_t nRecords, std::uint64_t nFirstNumber) : m_nFirstNumber(nFirstNumber)
    {
        std::size_t nSize = 16;
        while (nSize < 2 * nRecords)
            nSize *= 2;
        m_slots.assign(nSize, {nullptr, 0});
    }

    // The record's place, and whether it is new.
    std::pair<std::int32_t, bool> Place(const CMatData* pRecord, std::int32_t nNext)
    {
        if (2 * (m_nUsed + 1) > m_slots.size())
            Grow();
        CSlot& slot = m_slots[SlotOf(pRecord)];
        if (slot.pRecord == pRecord)
            return {slot.nPlace, false};
        slot = {pRecord, nNext};
        ++m_nUsed;
        return {nNext, true};
    }

    // The record's place; -1 for none, or for a record never placed.
    std::int32_t Find(const CMatData* pRecord) const
    {
        if (pRecord == nullptr)
            return -1;
        const CSlot& slot = m_slots[SlotOf(pRecord)];
        return slot.pRecord == pRecord ? slot.nPlace : -1;
    }

private:
    struct CSlot
    {
        const CMatData* pRecord;
        std::int32_t nPlace;
    };

    // The record's slot, or the empty one where it would go.
    std::size_t SlotOf(const CMatData* pRecord) const
    {
        const std::size_t nMask = m_slots.size() - 1;
        std::size_t n = static_cast<std::size_t>(pRecord->m_nSequence - m_nFirstNumber) & nMask;
        while (m_slots[n].pRecord != nullptr && m_slots[n].pRecord != pRecord)
            n = (n + 1) & nMask;
        return n;
    }

    void Grow()
    {
        std::vector<CSlot> old(2 * m_slots.size(), {nullptr, 0});
        old.swap(m_slots);
        for (const CSlot& slot : old)
            if (slot.pRecord != nullptr)
                m_slots[SlotOf(slot.pRecord)] = slot;
    }

    std::uint64_t m_nFirstNumber;
    std::vector<CSlot> m_slots;
    std::size_t m_nUsed = 0;
};

// Every shared record of the library in the order of its list, each with
// its place for its values in the snapshot and in the reader.
CRecordPlaces ListRecords(const CMatDatabase& database, CLibrarySnapshot& snapshot, CRecordValueReader& reader)
{
    const CMatDataList* pList = database.GetDataList();
    CRecordPlaces places(pList ? pList->GetCount() : 0, pList && pList->m_pTail ? pList->m_pTail->m_nSequence : 0);
    snapshot.m_records.reserve(pList ? pList->GetCount() : 0);
    for (const CMatData* pRecord = pList ? pList->GetHead() : nullptr; pRecord; pRecord = pRecord->m_pNext)
    {
        const auto nPlace = static_cast<std::int32_t>(snapshot.m_records.size());
        if (places.Place(pRecord, nPlace).second)
        {
            snapshot.m_records.push_back({});
            reader.Add(pRecord);
        }
    }
    return places;
}

// The tree in the order of the index file, each entry with the place of
// its record; the entries outside every listed record go to alone.
void ReadTree(const CMatDatabase& database, const CRecordPlaces& places, CLibrarySnapshot& snapshot,
              std::vector<std::size_t>& alone)
{
    std::unordered_map<const CMatCategory*, std::int32_t> categoryIndex;
    categoryIndex.reserve(static_cast<std::size_t>(database.GetOpenFacts().nCategories));
    snapshot.m_categories.reserve(static_cast<std::size_t>(database.GetOpenFacts().nCategories));
    snapshot.m_entries.reserve(static_cast<std::size_t>(database.GetOpenFacts().nEntries));
    WalkCategories(database.GetRoot(), [&](CMatCategory* pCategory) {
        const auto nCategory = static_cast<std::int32_t>(snapshot.m_categories.size());
        const auto parent = categoryIndex.find(pCategory->GetParent());
        snapshot.m_categories.push_back({parent != categoryIndex.end() ? parent->second : -1, pCategory->GetName()});
        categoryIndex.emplace(pCategory, nCategory);
        for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
        {
            const std::int32_t nRecord = places.Find(pEntry->GetShared());
            if (nRecord < 0)
                alone.push_back(snapshot.m_entries.size());
            snapshot.m_entries.push_back({nCategory, snapshot.KeepText(pEntry->GetType()),
                                          snapshot.KeepText(pEntry->GetDescription()), nRecord, pEntry});
        }
        return true;
    });
}
}  // namespace

CSnapshotReading::CSnapshotReading(const CMatDatabase& database, CLibrarySnapshot& snapshot)
    : m_snapshot(snapshot), m_strDataFile(database.GetDataFile()), m_reader(database.GetFileSystem())
{
    m_snapshot = CLibrarySnapshot();
    m_snapshot.m_nUnitSystem = database.GetUnitSystem();
    // The records come from the library's list, so that their values can
    // be read while the tree is taken.
    const CRecordPlaces places = ListRecords(database, m_snapshot, m_reader);
    // A file system that reads one thing at a time (a test's) reads here,
    // so that its operations come in one order.
    if (!CFileSystem::Current().AllowsConcurrentReads())
        ReadValues();
    else
    {
        // Only the reader's list and the snapshot's values are touched
        // there, each value by one thread: the engine stays with the caller.
        m_values = std::thread([this] { ReadValues(); });
    }
    ReadTree(database, places, m_snapshot, m_alone);
}

CSnapshotReading::~CSnapshotReading()
{
    if (m_values.joinable())
        m_values.join();
}

int CSnapshotReading::Finish(std::string& strFailure)
{
    if (m_values.joinable())
        m_values.join();
    // An entry outside every record of the list (which a sound library
    // never has) stands alone, without values.
    for (const std::size_t nEntry : m_alone)
    {
        m_snapshot.m_entries[nEntry].nRecord = static_cast<std::int32_t>(m_snapshot.m_records.size());
        m_snapshot.m_records.push_back({});
    }
    m_alone.clear();
    if (m_nRead)
        return 1;
    strFailure = m_strThreadFailure.empty() ? m_reader.GetFailure() : m_strThreadFailure;
    return 0;
}

void CSnapshotReading::ReadValues()
{
    const unsigned nThreads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_READING_THREADS);
    try
    {
        m_nRead = m_reader.ReadConcurrently(m_strDataFile.c_str(), nThreads,
                                            [this](std::size_t nRecord, const CPropertyValues& values) {
                                                m_snapshot.m_records[nRecord] = values;
                                            });
    }
    catch (const std::exception& error)
    {
        m_strThreadFailure = m_strDataFile + ": the values cannot be read: " + error.what();
    }
}

