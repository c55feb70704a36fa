#include "selection/LibrarySnapshot.h"

#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/RecordValueReader.h"

#include <unordered_map>

std::vector<std::string> CLibrarySnapshot::CategoryPaths() const
{
    std::vector<std::string> paths;
    paths.reserve(m_categories.size());
    for (const CCategory& category : m_categories)
    {
        // Parents come first, so a parent's path is there to build on.
        const bool bHasParent = category.nParent >= 0 && static_cast<std::size_t>(category.nParent) < paths.size();
        std::string strPath = bHasParent ? paths[static_cast<std::size_t>(category.nParent)] : std::string("~\\");
        strPath.append(category.strName).push_back('\\');
        paths.push_back(std::move(strPath));
    }
    return paths;
}

int CLibrarySnapshot::Read(const CMatDatabase& database, CLibrarySnapshot& snapshot, std::string& strFailure)
{
    snapshot = CLibrarySnapshot();
    snapshot.m_nUnitSystem = database.GetUnitSystem();
    std::unordered_map<const CMatCategory*, std::int32_t> categoryIndex;
    std::unordered_map<const CMatData*, std::int32_t> recordIndex;
    CRecordValueReader reader;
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
            const auto [found, bNew] =
                pRecord ? recordIndex.emplace(pRecord, nNewRecord) : std::pair{recordIndex.end(), true};
            if (bNew)
            {
                snapshot.m_records.push_back({});
                reader.Add(pRecord);
            }
            snapshot.m_entries.push_back({nCategory, pEntry->GetType(), pEntry->GetDescription(),
                                          bNew ? nNewRecord : found->second, pEntry});
        }
        return true;
    });
    const int nRead = reader.Read(database.GetDataFile(), [&](const CMatData& record, const CPropertyValues& values) {
        snapshot.m_records[static_cast<std::size_t>(recordIndex.at(&record))] = values;
    });
    if (!nRead)
        strFailure = reader.GetFailure();
    return nRead;
}
