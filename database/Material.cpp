#include "database/Material.h"

#include "database/BinaryFile.h"
#include "database/BlockPool.h"
#include "database/ByteCodec.h"
#include "database/IndexFormat.h"
#include "database/IndexReadCounts.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/RecordCopyMap.h"
#include "database/TextPool.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <new>
#include <vector>

using namespace DataFormat;

DataBlock AllocDataBlock()
{
    return DataBlock(new (std::nothrow) unsigned char[DATA_BLOCK_SIZE]());
}

void* CMaterial::operator new(std::size_t nBytes)
{
    return PooledNew<CMaterial>(nBytes);
}

void CMaterial::operator delete(void* pEntry, std::size_t nBytes) noexcept
{
    PooledDelete<CMaterial>(pEntry, nBytes);
}

namespace
{
// A text given by a caller, up to its terminator and at most nMax bytes.
std::string_view BoundedText(const char* pszText, std::size_t nMax)
{
    return pszText ? std::string_view(pszText, ByteCodec::BoundedLength(pszText, nMax)) : std::string_view();
}

// A text field of a file or a caller's bytes: up to the first zero byte, at most nMax.
std::string_view FieldText(std::string_view bytes, std::size_t nMax)
{
    bytes = bytes.substr(0, std::min(bytes.find('\0'), nMax));
    return bytes;
}

constexpr std::size_t MAX_TYPE_BYTES = IndexFormat::MAX_TYPE_BYTES;
constexpr std::size_t MAX_STORED_DESCRIPTION_BYTES = IndexFormat::MAX_DESCRIPTION_BYTES;
static_assert(MAX_TYPE_BYTES + MAX_STORED_DESCRIPTION_BYTES + 2 <= CTextPool::MAX_TEXT_SIZE);

constexpr char RECORD_OFFSETS_FULL[] = "full: a record's offset would not fit the formats' 32 bits";

// A record that could not be read whole: an error, or the file ending early.
CResult ReadFailure(const CBinaryFile& file, std::int64_t nOffset)
{
    const std::string where = "the record at offset " + std::to_string(nOffset);
    return file.HasFailed() ? file.Failure(where + " cannot be read") : file.Failure(where + " is cut short by the file's end");
}
}  // namespace

const char CMaterial::s_szNoText[1] = {};

void CMaterial::ExpectEntries(std::size_t nEntries)
{
    PoolOf<CMaterial>().Expect(nEntries);
    CTextPool::Shared().Expect(nEntries);
}

CMaterial::CMaterial() = default;

CMaterial::CMaterial(const char* pszType, const char* pszDescription)
{
    PutTexts(BoundedText(pszType, MAX_TYPE_BYTES), BoundedText(pszDescription, MAX_DESCRIPTION_LENGTH));
}

CMaterial::~CMaterial()
{
    FreeTexts();
    FreeData();
    // Only a placed entry belongs to a shared record; a copy in the edit
    // buffer leaves the database's records alone.
    if (m_pCategory != nullptr && m_pShared != nullptr && m_pShared->m_pList != nullptr)
        m_pShared->m_pList->Release(this);
}

void CMaterial::SetType(const char* pszType)
{
    PutTexts(BoundedText(pszType, MAX_TYPE_BYTES), m_szDescription);
}

void CMaterial::SetDescription(const char* pszDescription)
{
    PutTexts(m_szType, BoundedText(pszDescription, MAX_DESCRIPTION_LENGTH));
}

void CMaterial::SetTexts(std::string_view type, std::string_view description)
{
    PutTexts(FieldText(type, MAX_TYPE_BYTES), FieldText(description, MAX_STORED_DESCRIPTION_BYTES));
}

bool CMaterial::ShowsRecordName() const
{
    return m_pShared != nullptr && m_szType == m_pShared->m_szType;
}

char* CMaterial::TextBlock() const
{
    // An own type is followed by the description in the same block.
    const bool bTypeInBlock = m_szType != s_szNoText && !ShowsRecordName() &&
                              m_szDescription == m_szType + std::strlen(m_szType) + 1;
    if (bTypeInBlock)
        return const_cast<char*>(m_szType);
    return m_szDescription != s_szNoText ? const_cast<char*>(m_szDescription) : nullptr;
}

std::size_t CMaterial::TextBlockSize(const char* pBlock) const
{
    return static_cast<std::size_t>(m_szDescription - pBlock) + std::strlen(m_szDescription) + 1;
}

void CMaterial::FreeTexts() noexcept
{
    if (char* pBlock = TextBlock())
        CTextPool::Shared().Free(pBlock, TextBlockSize(pBlock));
    m_szType = m_szDescription = s_szNoText;
}

void CMaterial::PutTexts(std::string_view type, std::string_view description, TypeText typeText)
{
    const bool bRecordsName = typeText == TypeText::RecordsWhenSame && m_pShared != nullptr &&
                              type == std::string_view(m_pShared->m_szType);
    // Nothing to copy when only the type moves over to the record's name.
    if (bRecordsName && TextBlock() != m_szType && description.data() == m_szDescription)
    {
        m_szType = m_pShared->m_szType;
        return;
    }
    // The old block, which the texts may come from, is freed last.
    char* pOld = TextBlock();
    const std::size_t nOld = pOld != nullptr ? TextBlockSize(pOld) : 0;
    if (bRecordsName)
    {
        PutDescriptionOnly(description);
        m_szType = m_pShared->m_szType;
    }
    else if (type.empty() && description.empty())
    {
        m_szType = m_szDescription = s_szNoText;
    }
    else
    {
        // Type, zero, description, zero.
        char* pBlock = CTextPool::Shared().Allocate(type.size() + description.size() + 2);
        std::memcpy(pBlock, type.data(), type.size());
        pBlock[type.size()] = '\0';
        char* pDescription = pBlock + type.size() + 1;
        std::memcpy(pDescription, description.data(), description.size());
        pDescription[description.size()] = '\0';
        m_szType = pBlock;
        m_szDescription = pDescription;
    }
    if (pOld != nullptr)
        CTextPool::Shared().Free(pOld, nOld);
}

void CMaterial::PutDescriptionOnly(std::string_view description)
{
    // Sets the description without freeing the one it replaces.
    if (description.empty())
    {
        m_szDescription = s_szNoText;
        return;
    }
    char* pDescription = CTextPool::Shared().Allocate(description.size() + 1);
    std::memcpy(pDescription, description.data(), description.size());
    pDescription[description.size()] = '\0';
    m_szDescription = pDescription;
}

void CMaterial::UseRecordName()
{
    if (m_pShared == nullptr || ShowsRecordName() || std::strcmp(m_szType, m_pShared->m_szType) != 0)
        return;
    // A type outside the block (none, or a name being read) is only pointed at.
    if (TextBlock() != m_szType)
        m_szType = m_pShared->m_szType;
    else
        PutTexts(m_szType, m_szDescription);
}

void CMaterial::KeepOwnName()
{
    if (ShowsRecordName())
        PutTexts(m_szType, m_szDescription, TypeText::Own);
}

double CMaterial::GetValue(int nRow) const
{
    if (!m_pData)
        return 0.0;
    return GetRowValue(m_pData.get(), nRow);
}

int CMaterial::SetValue(int nRow, double dValue)
{
    if (!m_pData)
        return 0;
    PutRowValue(m_pData.get(), nRow, dValue);
    return 1;
}

const CMatTime* CMaterial::GetTime() const
{
    return m_pShared ? &m_pShared->m_tmUpdated : nullptr;
}

const char* CMaterial::GetCheckIn() const
{
    return m_pShared ? m_pShared->m_szCheckIn : nullptr;
}

CMatDatabase* CMaterial::GetDatabase() const
{
    return m_pCategory ? m_pCategory->m_pDatabase : nullptr;
}

CMaterial* CMaterial::CloneMaterial() const
{
    auto pCopy = std::make_unique<CMaterial>(m_szType, m_szDescription);
    pCopy->m_nStoredSize = m_nStoredSize;
    pCopy->m_nOffset = m_nOffset;

    if (!m_pData && m_nOffset == -1)
    {
        pCopy->m_pData = AllocDataBlock();
    }
    else if (!m_pData)
    {
        CMatDatabase* pDatabase = GetDatabase();
        if (pDatabase == nullptr)
            return nullptr;
        CBinaryFile file(pDatabase->GetFileSystem(), pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
        // A record that cannot be read leaves the copy without values, as an
        // entry whose data file is gone.
        if (file.IsOpen())
            static_cast<void>(pCopy->LoadData(file));
        pCopy->SetType(m_szType);  // the copy keeps the name it was made from
    }

    if (!pCopy->m_pData)
    {
        pCopy->m_pData = AllocDataBlock();
        if (pCopy->m_pData && m_pData)
            std::memcpy(pCopy->m_pData.get(), m_pData.get(), DATA_BLOCK_SIZE);
    }
    pCopy->m_nOffset = -1;
    return pCopy.release();
}

CResult CMaterial::WriteRecordHeader(CBinaryFile& file, const char* pszCheckIn, const CMatTime* pTime)
{
    if (pszCheckIn == nullptr || pTime == nullptr)
        return CResult::Failure(file.GetPath(), "a record header needs a check-in name and a time");
    unsigned char prefix[RECORD_PREFIX_SIZE];
    EncodeRecordPrefix(prefix, m_szType, pszCheckIn, *pTime);
    if (file.Write(prefix, RECORD_HEADER_SIZE) && file.Write(prefix + RECORD_HEADER_SIZE, RECORD_RESERVED_SIZE))
        return CResult();
    return file.Failure("a record header cannot be written");
}

CResult CMaterial::ReadRecordHeader(CBinaryFile& file)
{
    // Header and reserved area come in one read; either one short fails.
    unsigned char prefix[RECORD_PREFIX_SIZE];
    if (file.Read(prefix, RECORD_PREFIX_SIZE) != RECORD_PREFIX_SIZE)
        return ReadFailure(file, file.Tell());
    TakeRecordHeader(prefix);
    return CResult();
}

CResult CMaterial::ReadRecordHeaderAt(CBinaryFile& file, std::int64_t nOffset)
{
    unsigned char prefix[RECORD_PREFIX_SIZE];
    if (file.ReadAt(nOffset, prefix, RECORD_PREFIX_SIZE) != RECORD_PREFIX_SIZE)
        return ReadFailure(file, nOffset);
    TakeRecordHeader(prefix);
    return CResult();
}

void CMaterial::TakeRecordHeader(const unsigned char* pPrefix)
{
    // Every member of a shared record keeps the record's name: a name left
    // in the data file by a rename that was never saved must not split it.
    if (m_pShared == nullptr)
        PutTexts(DecodeRecordType(pPrefix), m_szDescription);
    else
        m_pShared->TakeHeader(pPrefix);
}

CResult CMaterial::LoadData(CBinaryFile& file)
{
    if (m_pData)
        return CResult();
    DataBlock pBlock = AllocDataBlock();
    if (!pBlock)
        return CResult::Failure(file.GetPath(), "no memory for a record's values", ENOMEM);
    if (m_nStoredSize >= 0)
    {
        // A stored size or offset read from a file is not trusted: the block
        // never takes more than its own size, and a negative offset is a
        // failed seek.
        if (m_nOffset < 0 || !file.Seek(m_nOffset))
            return ReadFailure(file, m_nOffset);
        if (CResult header = ReadRecordHeader(file); !header)
            return header;
        const auto nWanted = std::min<std::int32_t>(m_nStoredSize, DATA_BLOCK_SIZE);
        // The end of the file may cut the block short; an error may not.
        file.Read(pBlock.get(), static_cast<std::size_t>(nWanted));
        if (file.HasFailed())
            return ReadFailure(file, m_nOffset);
    }
    m_pData = std::move(pBlock);
    return CResult();
}

CResult CMaterial::WriteData(CBinaryFile& file, const char* pszCheckIn)
{
    return WriteRecord(file, pszCheckIn ? pszCheckIn : "", WriteStamp::Fresh);
}

CResult CMaterial::WriteDataTo(CBinaryFile& file)
{
    if (m_pShared == nullptr)
        return CResult::Failure(file.GetPath(), std::string(m_szType) + ": the entry has no shared record");
    return WriteRecord(file, m_pShared->m_szCheckIn, WriteStamp::Kept);
}

CResult CMaterial::WriteRecord(CBinaryFile& file, const char* pszCheckIn, WriteStamp stamp)
{
    if (!m_pData && m_nOffset != -1)
        return CResult();  // nothing new to write; the record keeps its time stamp
    if (!m_pData)
    {
        m_pData = AllocDataBlock();
        if (!m_pData)
            return CResult::Failure(file.GetPath(), "no memory for a record's values", ENOMEM);
    }

    std::int64_t nPosition = m_nOffset;
    const bool bAppend = m_nOffset == -1;
    if (bAppend)
    {
        if (!file.SeekToEnd())
            return file.Failure("its end cannot be found");
        nPosition = file.Tell();
    }
    // Offsets are int32 in both files: refuse rather than wrap.
    if (nPosition >= RECORD_OFFSET_LIMIT)
        return CResult::Failure(file.GetPath(), RECORD_OFFSETS_FULL);
    if (nPosition < 0 || !file.Seek(nPosition))
        return file.Failure("offset " + std::to_string(nPosition) + " cannot be reached");
    if (!bAppend)
        m_nStoredSize = m_nDataSize;

    CMatTime time = stamp == WriteStamp::Fresh ? CMatTime::Now() : m_pShared->m_tmUpdated;
    if (CResult header = WriteRecordHeader(file, pszCheckIn, &time); !header)
        return header;
    if (stamp == WriteStamp::Fresh && m_pShared != nullptr)
    {
        m_pShared->m_tmUpdated = time;
        ByteCodec::CopyText(m_pShared->m_szCheckIn, pszCheckIn);
    }
    if (!file.Write(m_pData.get(), static_cast<std::size_t>(m_nDataSize)))
        return file.Failure("the record cannot be written");

    // An appended record counts only once it is whole.
    m_nOffset = static_cast<std::int32_t>(nPosition);
    m_nStoredSize = m_nDataSize;
    ShareRecordLocation();
    FreeData();
    return CResult();
}

void CMaterial::ShareRecordLocation()
{
    if (m_pShared == nullptr)
        return;
    for (CMaterial* pMember = m_pShared->m_pFirst; pMember; pMember = pMember->m_pNextShared)
    {
        pMember->m_nOffset = m_nOffset;
        pMember->m_nStoredSize = m_nStoredSize;
    }
}

CResult CMaterial::CopyData(CBinaryFile& oldFile, CBinaryFile& newFile, CRecordCopyMap& copies)
{
    if (m_pShared == nullptr)
        return CResult::Failure(oldFile.GetPath(), std::string(m_szType) + ": the entry has no shared record");
    if (copies.Find(m_pShared) != nullptr)
        return CResult();  // each shared record is copied once

    // The whole record is read with one call and written with one call; the
    // block goes straight from the old record into the new one.
    unsigned char record[DATA_RECORD_SIZE];
    std::size_t nFilled = RECORD_PREFIX_SIZE;  // bytes past this are a new record's zeros
    if (m_pData)
    {
        std::memcpy(record + RECORD_PREFIX_SIZE, m_pData.get(), DATA_BLOCK_SIZE);
        nFilled = DATA_RECORD_SIZE;
    }
    else if (m_nStoredSize >= 0)
    {
        if (m_nOffset < 0)
        {
            // No position to read from: carried on like a record past the end.
            copies.AddMissing(m_pShared, m_nOffset);
            return CResult();
        }
        const std::size_t nWanted =
            RECORD_PREFIX_SIZE + static_cast<std::size_t>(std::min<std::int32_t>(m_nStoredSize, DATA_BLOCK_SIZE));
        const std::size_t nRead = oldFile.ReadAt(m_nOffset, record, nWanted);
        if (oldFile.HasFailed())
            return ReadFailure(oldFile, m_nOffset);
        if (nRead == 0)
        {
            // Nothing of the record is in the file: its entries go on
            // without values rather than failing the whole library.
            copies.AddMissing(m_pShared, m_nOffset);
            return CResult();
        }
        // A record that cannot be read whole is never completed with zeros.
        if (nRead != nWanted)
            return ReadFailure(oldFile, m_nOffset);
        TakeRecordHeader(record);
        nFilled = nWanted;
    }
    std::memset(record + nFilled, 0, DATA_RECORD_SIZE - nFilled);

    // The new file receives nothing but these records, one after another,
    // so its end is known without asking the file (which would flush it).
    const std::int64_t nPosition = copies.GetEnd();
    if (nPosition >= RECORD_OFFSET_LIMIT)
        return CResult::Failure(newFile.GetPath(), RECORD_OFFSETS_FULL);
    EncodeRecordPrefix(record, m_szType, m_pShared->m_szCheckIn, m_pShared->m_tmUpdated);
    if (!newFile.Write(record, DATA_RECORD_SIZE))
        return newFile.Failure("a record cannot be copied into it");
    copies.Add(m_pShared, {static_cast<std::int32_t>(nPosition), m_nDataSize});
    FreeData();
    return CResult();
}

CResult CMaterial::WriteIndex(CBinaryFile& file) const
{
    using IndexFormat::MATERIAL_RECORD_SIZE;
    // Records are encoded into a batch and written a batch at a time.
    constexpr std::size_t nBatch = 256;
    unsigned char batch[nBatch * MATERIAL_RECORD_SIZE];
    std::size_t nFilled = 0;
    for (const CMaterial* pEntry = this; pEntry; pEntry = pEntry->m_pNext)
    {
        IndexFormat::EncodeMaterialRecord(batch + nFilled * MATERIAL_RECORD_SIZE,
                                          {pEntry->m_szType, pEntry->m_szDescription, pEntry->m_nStoredSize,
                                           pEntry->m_nOffset, pEntry->m_pNext != nullptr});
        if (++nFilled == nBatch || pEntry->m_pNext == nullptr)
        {
            if (!file.Write(batch, nFilled * MATERIAL_RECORD_SIZE))
                return file.Failure("cannot be written");
            nFilled = 0;
        }
    }
    return CResult();
}

int CMaterial::ReadIndex(CBinaryFile& file, CIndexReadCounts& counts)
{
    // Read the chain first, then register from the last entry back to the
    // first, so that the first entry of a name in file order founds its record.
    // The type names wait in a buffer of the chain's own while the entries
    // register; each entry then shows its record's name, the same text, and
    // holds its description alone.
    std::vector<CMaterial*> chain;
    std::vector<std::array<char, NAME_SIZE>> types;
    int nResult = 1;
    FreeTexts();  // the entries that follow are new
    for (CMaterial* pEntry = this; pEntry != nullptr;)
    {
        chain.push_back(pEntry);
        unsigned char bytes[IndexFormat::MATERIAL_RECORD_SIZE];
        if (file.Read(bytes, sizeof bytes) != sizeof bytes)
        {
            nResult = pEntry == this ? 0 : 1;
            break;  // a short record ends the chain; the entry keeps an empty type
        }
        const IndexFormat::CMaterialRecord record = IndexFormat::DecodeMaterialRecord(bytes);
        types.emplace_back();
        std::memcpy(types.back().data(), record.type.data(), record.type.size());
        types.back()[record.type.size()] = '\0';
        if (!record.type.empty())
            ++counts.nNamedEntries;
        pEntry->PutDescriptionOnly(record.description);
        pEntry->m_nStoredSize = record.nStoredSize;
        pEntry->m_nOffset = record.nDataOffset;
        counts.bEntriesWithRecords = counts.bEntriesWithRecords || pEntry->m_nOffset != -1;
        if (!record.bFollows)
            break;
        auto* pNext = new CMaterial;  // owned by the category
        pNext->m_pCategory = pEntry->m_pCategory;
        pNext->m_pPrev = pEntry;
        pEntry->m_pNext = pNext;
        pEntry = pNext;
    }
    counts.nEntries += static_cast<std::int64_t>(chain.size());
    // A spare name at the end: no name in use ends where the buffer does, so
    // that none is taken for an own type followed by its description.
    const std::size_t nNamed = types.size();
    types.emplace_back();
    for (std::size_t i = 0; i < nNamed; ++i)
        chain[i]->m_szType = types[i].data();
    try
    {
        RegisterChain(chain);
        // An entry registered under the name joined a record of that name;
        // a name no record took is copied before the buffer goes.
        for (std::size_t i = 0; i < nNamed; ++i)
        {
            CMaterial* pEntry = chain[i];
            if (pEntry->m_pShared != nullptr)
                pEntry->m_szType = pEntry->m_pShared->m_szType;
            else
                pEntry->PutTexts(pEntry->m_szType, pEntry->m_szDescription, TypeText::Own);
        }
    }
    catch (...)
    {
        for (std::size_t i = 0; i < nNamed; ++i)
            if (chain[i]->m_szType == types[i].data())
                chain[i]->m_szType = s_szNoText;
        throw;
    }
    return nResult;
}

void CMaterial::RegisterChain(std::vector<CMaterial*>& chain)
{
    CMatDatabase* pDatabase = GetDatabase();
    if (pDatabase == nullptr)
        return;
    // Even an entry whose record was cut short joins a record, so that every
    // placed entry has one.
    // Every entry of the chain is in one category and so has one path.
    pDatabase->BuildPath(this);
    std::reverse(chain.begin(), chain.end());
    if (pDatabase->GetDataList() != nullptr)
        pDatabase->GetDataList()->RegisterAll(chain.data(), chain.size());
    std::reverse(chain.begin(), chain.end());
    for (CMaterial* pEntry : chain)
        pEntry->m_szPath = m_szPath;
}
