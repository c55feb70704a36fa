/*
 * Collects the records of a library's list in a reader, which then hands back their values for a
 * map keyed by record address.
 */
#include "selection/RecordValues.h"

#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/RecordValueReader.h"

int ReadAllRecordValues(const CMatDatabase& database, CRecordValues& values, std::string& strFailure)
{
    values.clear();
    CRecordValueReader reader(database.GetFileSystem());
    if (database.GetDataList() != nullptr)
        for (const CMatData* pRecord = database.GetDataList()->GetHead(); pRecord; pRecord = pRecord->m_pNext)
            reader.Add(pRecord);
    values.reserve(reader.Count());
    // What was handed over before a failure stays in the map, so callers must go by the result.
    if (!reader.Read(database.GetDataFile(), [&](const CMatData& record, const CPropertyValues& read) {
            values.emplace(&record, read);
        }))
    {
        strFailure = reader.GetFailure();
        return 0;
    }
    return 1;
}
