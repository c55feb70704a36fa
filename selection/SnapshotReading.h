#pragma once

#include "database/RecordValueReader.h"
#include "selection/LibrarySnapshot.h"

#include <string>
#include <thread>
#include <vector>

class CMatDatabase;

// An open library's snapshot read in two steps, so that the caller can go
// on (open the next library) while the values are read: the constructor
// starts reading the values of the library's records on other threads, in
// the order of the data file, and meanwhile takes the tree here; Finish
// waits for them. The snapshot is whole once Finish returns; the library
// must stay as it is until then. Meanwhile the snapshot's categories and
// entries may be read, not changed, and its records neither.
class CSnapshotReading
{
public:
    CSnapshotReading(const CMatDatabase& database, CLibrarySnapshot& snapshot);
    // Waits for the values when Finish was not called.
    ~CSnapshotReading();
    CSnapshotReading(const CSnapshotReading&) = delete;
    CSnapshotReading& operator=(const CSnapshotReading&) = delete;

    // 0 when the data file cannot be read; strFailure then says why.
    int Finish(std::string& strFailure);

private:
    void ReadValues();

    CLibrarySnapshot& m_snapshot;
    std::string m_strDataFile;
    CRecordValueReader m_reader;
    std::thread m_values;
    int m_nRead = 0;
    std::string m_strThreadFailure;  // what stopped the reading, when it threw
    std::vector<std::size_t> m_alone;  // entries outside every listed record
};
