#pragma once

#include "database/MaterialProperty.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBinaryFile;
class CFileSystem;
class CMatData;

// Reads the eight values of many shared records from a data file: each
// record once, in the order the records lie in the file, records that lie
// close together in one read. Only the bytes up to the last row in use are
// needed. A record without bytes in the file (never written, or past its
// end) reads as unset: every value 0.0. The data file is read through the
// file system it was given (that of the library it serves), which outlives
// it; one made without uses the program's default one at each read.
class CRecordValueReader
{
public:
    CRecordValueReader() = default;
    explicit CRecordValueReader(CFileSystem& fileSystem) : m_pFileSystem(&fileSystem) {}

    using Visitor = std::function<void(const CMatData& record, const CPropertyValues& values)>;
    // nAdded: the number of the Add call that gave the record, from 0.
    using IndexedVisitor = std::function<void(std::size_t nAdded, const CPropertyValues& values)>;

    // A null record is counted and never visited.
    void Add(const CMatData* pRecord);
    std::size_t Count() const { return m_records.size(); }

    // Calls visit for every record added, in file order; a record given
    // twice is read once. 0 when the data file cannot be opened while
    // records are waiting for it, or when a read fails; GetFailure then
    // says why.
    int Read(const char* pszDataFile, const Visitor& visit);

    // The same on up to nThreads threads, each reading a stretch of the
    // file through a handle of its own, where the file system allows reads
    // side by side (elsewhere on this thread alone): visit runs on several
    // threads at once, once for each Add of a record.
    int ReadConcurrently(const char* pszDataFile, unsigned nThreads, const IndexedVisitor& visit);

    const std::string& GetFailure() const { return m_strFailure; }

private:
    struct CPlaced
    {
        std::int64_t nStart;  // first block byte in the file; -1 without a record
        std::size_t nWanted;  // block bytes that hold the rows in use
        const CMatData* pRecord;
        std::size_t nAdded;
    };
    using Placed = std::vector<CPlaced>::const_iterator;
    using PlacedVisitor = std::function<void(const CPlaced& placed, const CPropertyValues& values)>;

    void SortByPlace();
    // Visits the records of [first, last) that have bytes, read in runs; 0
    // when a read fails.
    int ReadRuns(CBinaryFile& file, Placed first, Placed last, std::int64_t nRunBytes,
                 const PlacedVisitor& visit) const;
    int FailToOpen(const char* pszDataFile);
    int FailToRead(const char* pszDataFile);
    CFileSystem& GetFileSystem() const;

    std::vector<CPlaced> m_records;
    std::string m_strFailure;
    CFileSystem* m_pFileSystem = nullptr;  // none: the default one
};
