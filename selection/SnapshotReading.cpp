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
// open addressing, since a large library has very many records and a node
// for each cost more than the rest of the snapshot.
class CRecordPlaces
{
public:
    explicit CRecordPlaces(std::size_t nRecords)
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
        CSlot& slot = Find(pRecord);
        if (slot.pRecord == pRecord)
            return {slot.nPlace, false};
        slot = {pRecord, nNext};
        ++m_nUsed;
        return {nNext, true};
    }

private:
    struct CSlot
    {
        const CMatData* pRecord;
        std::int32_t nPlace;
    };

    CSlot& Find(const CMatData* pRecord)
    {
        const std::size_t nMask = m_slots.size() - 1;
        std::size_t n = (reinterpret_cast<std::uintptr_t>(pRecord) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & nMask;
        while (m_slots[n].pRecord != nullptr && m_slots[n].pRecord != pRecord)
            n = (n + 1) & nMask;
        return m_slots[n];
    }

    void Grow()
    {
        std::vector<CSlot> old(2 * m_slots.size(), {nullptr, 0});
        old.swap(m_slots);
        for (const CSlot& slot : old)
            if (slot.pRecord != nullptr)
                Find(slot.pRecord) = slot;
    }

    std::vector<CSlot> m_slots;
    std::size_t m_nUsed = 0;
};
}  // namespace

CSnapshotReading::CSnapshotReading(const CMatDatabase& database, CLibrarySnapshot& snapshot)
    : m_snapshot(snapshot), m_strDataFile(database.GetDataFile())
{
    ReadTree(database);
    // A file system that reads one thing at a time (a test's) reads here,
    // so that its operations come in one order.
    if (!CFileSystem::Current().AllowsConcurrentReads())
    {
        ReadValues();
        return;
    }
    // Only the reader's list and the snapshot's values are touched from
    // here on, each value by one thread: the engine is left to the caller.
    m_values = std::thread([this] { ReadValues(); });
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

CSnapshotReading::~CSnapshotReading()
{
    if (m_values.joinable())
        m_values.join();
}

int CSnapshotReading::Finish(std::string& strFailure)
{
    if (m_values.joinable())
        m_values.join();
    if (m_nRead)
        return 1;
    strFailure = m_strThreadFailure.empty() ? m_reader.GetFailure() : m_strThreadFailure;
    return 0;
}

void CSnapshotReading::ReadTree(const CMatDatabase& database)
{
    CLibrarySnapshot& snapshot = m_snapshot;
    snapshot = CLibrarySnapshot();
    snapshot.m_nUnitSystem = database.GetUnitSystem();
    std::unordered_map<const CMatCategory*, std::int32_t> categoryIndex;
    const std::size_t nRecords = database.GetDataList() ? database.GetDataList()->GetCount() : 0;
    CRecordPlaces recordPlaces(nRecords);
    categoryIndex.reserve(static_cast<std::size_t>(database.GetOpenFacts().nCategories));
    snapshot.m_categories.reserve(static_cast<std::size_t>(database.GetOpenFacts().nCategories));
    snapshot.m_entries.reserve(static_cast<std::size_t>(database.GetOpenFacts().nEntries));
    snapshot.m_records.reserve(nRecords);
    WalkCategories(database.GetRoot(), [&](CMatCategory* pCategory) {
        const auto nCategory = static_cast<std::int32_t>(snapshot.m_categories.size());
        const auto parent = categoryIndex.find(pCategory->GetParent());
        snapshot.m_categories.push_back({parent != categoryIndex.end() ? parent->second : -1, pCategory->GetName()});
        categoryIndex.emplace(pCategory, nCategory);
        for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
        {
            const auto nNewRecord = static_cast<std::int32_t>(snapshot.m_records.size());
            // An entry outside every record (which a sound library never
            // has) stands alone, without values.
            const CMatData* pRecord = pEntry->GetShared();
            const auto [nRecord, bNew] = pRecord ? recordPlaces.Place(pRecord, nNewRecord) : std::pair{nNewRecord, true};
            if (bNew)
            {
                snapshot.m_records.push_back({});
                m_reader.Add(pRecord);
            }
            snapshot.m_entries.push_back({nCategory, snapshot.KeepText(pEntry->GetType()),
                                          snapshot.KeepText(pEntry->GetDescription()), nRecord, pEntry});
        }
        return true;
    });
}
