#pragma once

#include "database/RecordValueReader.h"
#include "selection/LibrarySnapshot.h"

#include <string>
#include <thread>

class CMatDatabase;

// An open library's snapshot read in two steps, so that the caller can go
// on (open the next library) while the values are read: the constructor
// takes the tree here and starts reading the values on other threads, in
// the order of the data file; Finish waits for them. The library must stay
// as it is until then, and the snapshot untouched.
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
    void ReadTree(const CMatDatabase& database);
    void ReadValues();

    CLibrarySnapshot& m_snapshot;
    std::string m_strDataFile;
    CRecordValueReader m_reader;
    std::thread m_values;
    int m_nRead = 0;
    std::string m_strThreadFailure;  // what stopped the reading, when it threw
};
