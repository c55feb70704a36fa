#pragma once

#include <cstdint>
#include <map>
#include <vector>

// The bytes each shared record had at the last load or save, kept the first
// time the record is rewritten in place, so that closing without saving
// can give the saved library its records back. Records appended since
// need nothing: the saved index does not point at them.
class CKeptRecords
{
public:
    // Reads the record at the offset unless it is kept already; false when
    // it could not be read (it is then not kept).
    bool Keep(const char* pszDataFile, std::int32_t nOffset);
    // Gives the saved library of the index file its kept records back,
    // durably and all or none; false when that failed (a crash or a failure
    // leaves each record as saved or as rewritten, whole). The records stay
    // kept until Forget.
    bool Restore(const char* pszIndexFile) const;
    // The library was saved (or read again): its file is the reference now.
    void Forget() { m_records.clear(); }
    bool IsEmpty() const { return m_records.empty(); }

private:
    std::map<std::int32_t, std::vector<unsigned char>> m_records;
};
