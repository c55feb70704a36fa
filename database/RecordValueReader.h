#pragma once

#include "database/MaterialProperty.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMatData;

// Reads the eight values of many shared records from a data file: each
// record once, in the order the records lie in the file, records that lie
// close together in one read. Only the bytes up to the last row in use are
// needed. A record without bytes in the file (never written, or past its
// end) reads as unset: every value 0.0.
class CRecordValueReader
{
public:
    using Visitor = std::function<void(const CMatData& record, const CPropertyValues& values)>;

    // A record given twice is read once.
    void Add(const CMatData* pRecord);
    std::size_t Count() const { return m_records.size(); }

    // Calls visit for every record added, in file order. 0 when the data
    // file cannot be opened while records are waiting for it, or when a
    // read fails; GetFailure then says why.
    int Read(const char* pszDataFile, const Visitor& visit);
    const std::string& GetFailure() const { return m_strFailure; }

private:
    struct CPlaced
    {
        std::int64_t nStart;  // first block byte in the file; -1 without a record
        std::size_t nWanted;  // block bytes that hold the rows in use
        const CMatData* pRecord;
    };

    std::vector<CPlaced> m_records;
    std::string m_strFailure;
};
