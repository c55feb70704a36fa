#pragma once

#include "database/RecordStamp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBinaryFile;
class CMatDatabase;
class CMaterial;

// A material a step took out of its library, kept so that it can be put
// back as it was: its type, its description and, when its shared record
// left the library with it, that record. The record stays in the data file
// unused until the file is rewritten, so it is named by its offset and
// stamp; before a rewrite its bytes are read into memory instead.
class CKeptEntry
{
public:
    // bBringsRecord: no other member of the entry's record stays behind,
    // and this entry is the one that brings it back.
    CKeptEntry(const CMaterial& entry, bool bBringsRecord);

    // The entries about to leave the library, in the order they will be put
    // back: the first of each record whose members all leave brings it.
    static std::vector<CKeptEntry> KeepLeaving(const std::vector<const CMaterial*>& leaving);
    // Whether entries kept so, in that order, can go back into the library
    // as it is: each that brings its record finds no record of its name,
    // each other finds one (or one an entry before it brings).
    static bool FitLibrary(const std::vector<const CKeptEntry*>& kept, const CMatDatabase& database);

    const std::string& Type() const { return m_strType; }
    bool BringsRecord() const { return m_bBringsRecord; }
    bool HoldsRecordBytes() const { return !m_block.empty(); }

    // A new unplaced entry, as CMatDatabase::PutBackMaterial takes it with
    // Stamp(): on the kept record's offset, carrying its block when the
    // record is in memory, or with neither when it joins its type's record.
    std::unique_ptr<CMaterial> MakeEntry() const;
    const CRecordStamp& Stamp() const { return m_stamp; }

    // The bytes a record in memory takes, and reading them from the data
    // file the offset names; false when they cannot be read.
    std::size_t BytesToKeepRecord() const;
    bool KeepRecordFrom(CBinaryFile& dataFile);
    // The same for every entry of a list.
    static std::size_t BytesToKeepRecords(const std::vector<CKeptEntry>& entries);
    static bool KeepRecordsFrom(std::vector<CKeptEntry>& entries, CBinaryFile& dataFile);

    std::size_t MemoryBytes() const;

private:
    std::string m_strType;
    std::string m_strDescription;
    bool m_bBringsRecord = false;
    std::int32_t m_nOffset = -1;
    std::int32_t m_nStoredSize = -1;
    CRecordStamp m_stamp;
    std::vector<unsigned char> m_block; // the record's block, once it is kept in memory
};
