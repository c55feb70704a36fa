#pragma once

#include "database/DataFormat.h"
#include "database/MatTime.h"
#include "database/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CBinaryFile;
struct CIndexReadCounts;
class CMatCategory;
class CMatData;
class CMatDatabase;
class CRecordCopyMap;

// Threads: those of its library (see MatDatabase.h).

// A property data block: DATA_BLOCK_SIZE bytes, zero-filled when new.
using DataBlock = std::unique_ptr<unsigned char[]>;
DataBlock AllocDataBlock();

// One material type placed in one category (or held unplaced as a copy).
// Its property values live in the data file and are loaded on demand.
class CMaterial
{
public:
    CMaterial();
    CMaterial(const char* pszType, const char* pszDescription);
    ~CMaterial();
    CMaterial(const CMaterial&) = delete;
    CMaterial& operator=(const CMaterial&) = delete;
    // Entries come from one pool: a large library has very many of them.
    static void* operator new(std::size_t nBytes);
    static void operator delete(void* pEntry, std::size_t nBytes) noexcept;
    // About this many entries, with their texts, are about to be made.
    static void ExpectEntries(std::size_t nEntries);

    double GetValue(int nRow) const;
    int SetValue(int nRow, double dValue);
    unsigned char* HasData() const { return m_pData.get(); }
    void FreeData() { m_pData.reset(); }
    const CMatTime* GetTime() const;
    const char* GetCheckIn() const;
    CMaterial* GetNextShared() const { return m_pNextShared; }
    CMaterial* CloneMaterial() const;

    const char* GetType() const { return m_szType; }
    const char* GetDescription() const { return m_szDescription; }
    const char* GetPath() const { return m_szPath; }
    CMatCategory* GetCategory() const { return m_pCategory; }
    CMatData* GetShared() const { return m_pShared; }
    CMaterial* GetNext() const { return m_pNext; }
    // The database of the category this entry is placed in, or none.
    CMatDatabase* GetDatabase() const;

    void SetType(const char* pszType);
    void SetDescription(const char* pszDescription);
    // Both texts as an index record holds them: each up to its first zero
    // byte and cut to its field (19 and 83 bytes).
    void SetTexts(std::string_view type, std::string_view description);
    // An entry in a record of its own type name shows the record's name
    // instead of a copy (one that keeps its copy is as right, and takes
    // more memory).
    void UseRecordName();
    // Before leaving its record, or before the record's name changes under
    // it: the entry takes a copy of the name it shows.
    void KeepOwnName();

    // Data file records; a failure names the file, what failed and why.
    CResult WriteRecordHeader(CBinaryFile& file, const char* pszCheckIn, const CMatTime* pTime);
    CResult ReadRecordHeader(CBinaryFile& file);
    CResult ReadRecordHeaderAt(CBinaryFile& file, std::int64_t nOffset);
    CResult LoadData(CBinaryFile& file);
    CResult WriteData(CBinaryFile& file, const char* pszCheckIn = nullptr);
    CResult WriteDataTo(CBinaryFile& file);
    CResult CopyData(CBinaryFile& oldFile, CBinaryFile& newFile, CRecordCopyMap& copies);

    // Index file records: this entry and the entries that follow it.
    CResult WriteIndex(CBinaryFile& file) const;
    // Reading adds the entries it made to the counts.
    int ReadIndex(CBinaryFile& file, CIndexReadCounts& counts);

    // The type and the description, zero-terminated, within the byte limits
    // of their fields; they change through the setters only. They lie in one
    // exactly sized block of the shared text pool, the type first (none while
    // both are empty); an entry whose type is its record's name shows the
    // record's and its block holds the description alone.
    const char* m_szType = s_szNoText;
    const char* m_szDescription = s_szNoText;
    DataBlock m_pData;
    // Every block has the one size.
    static constexpr std::int32_t m_nDataSize = DATA_BLOCK_SIZE;
    std::int32_t m_nStoredSize = -1;
    std::int32_t m_nOffset = -1;
    CMaterial* m_pNext = nullptr;
    CMaterial* m_pPrev = nullptr;
    CMatCategory* m_pCategory = nullptr;
    // The category path, held once by the entry's category for all its
    // materials ("" for an entry that is not placed).
    const char* m_szPath = "";
    CMaterial* m_pNextShared = nullptr;
    CMaterial* m_pPrevShared = nullptr;
    CMatData* m_pShared = nullptr;

private:
    static const char s_szNoText[1];
    enum class TypeText { RecordsWhenSame, Own };
    // Replaces both texts with copies of these (which may lie in the old
    // block); a type equal to the record's name shows the record's unless
    // an own copy is asked for.
    void PutTexts(std::string_view type, std::string_view description,
                  TypeText typeText = TypeText::RecordsWhenSame);
    void PutDescriptionOnly(std::string_view description);
    // Places the entries of a chain just read with their records.
    void RegisterChain(std::vector<CMaterial*>& chain);
    void FreeTexts() noexcept;
    // Whether the type is the record's name (told by address alone: the
    // record may be gone while its entries are destroyed).
    bool ShowsRecordName() const;
    // The block the texts own (none: nothing to free) and its size.
    char* TextBlock() const;
    std::size_t TextBlockSize(const char* pBlock) const;
    void TakeRecordHeader(const unsigned char* pPrefix);
    enum class WriteStamp { Fresh, Kept };
    CResult WriteRecord(CBinaryFile& file, const char* pszCheckIn, WriteStamp stamp);
    // After a record was written, every member of the shared record points at it.
    void ShareRecordLocation();
};
