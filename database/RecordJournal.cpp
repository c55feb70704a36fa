/*
 * Stores the old bytes of one record behind a checked header and uses them to undo an overwrite.
 * Write encodes the object, and Read fills it only from a journal that passes every check. After
 * that, RollBack changes the data file itself, while Overlay and VisibleSize give a reader the
 * earlier view without touching it. RollBack and VisibleSize share one size test, so both settle
 * on the same length.
 */
#include "database/RecordJournal.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/FileFacts.h"
#include "database/FileFingerprint.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr std::size_t FIELD_COUNT = 5;  // magic, offset, data size, length, check
constexpr std::size_t HEADER_SIZE = FIELD_COUNT * 8;
constexpr std::uint64_t JOURNAL_MAGIC = 0x314c4e524a4c4c56ULL;  // "VLLJRNL1"
constexpr char JOURNAL_SUFFIX[] = "$journal";

using Fields = std::array<std::uint64_t, FIELD_COUNT>;

// Over the header before its check and the saved bytes.
std::uint64_t CheckOf(const unsigned char* pHeader, const unsigned char* pBytes, std::size_t nBytes)
{
    // The hash of the first 32 header bytes seeds the hash of the saved bytes, so one value covers
    // both. The check field is left out because it is not known yet when Write computes this.
    return CFileFingerprint::HashBytes(pBytes, nBytes, CFileFingerprint::HashBytes(pHeader, HEADER_SIZE - 8, 0x10e5));
}
}  // namespace

CRecordJournal::CRecordJournal(std::int64_t nOffset, std::int64_t nDataSize, std::vector<unsigned char> bytes)
    : m_nOffset(nOffset), m_nDataSize(nDataSize), m_bytes(std::move(bytes))
{
}

std::string CRecordJournal::PathFor(const char* pszDataFile)
{
    // The suffix goes on the resolved name, so a link and its target lead to the same journal.
    return FileFacts::ResolvedTarget(pszDataFile) + JOURNAL_SUFFIX;
}

std::string CRecordJournal::PathFor(CFileSystem& fileSystem, const char* pszDataFile)
{
    return FileFacts::ResolvedTarget(fileSystem, pszDataFile) + JOURNAL_SUFFIX;
}

bool CRecordJournal::Write(CFileSystem& fileSystem, const std::string& path) const
{
    std::vector<unsigned char> bytes(HEADER_SIZE + m_bytes.size());
    Fields fields{JOURNAL_MAGIC, static_cast<std::uint64_t>(m_nOffset), static_cast<std::uint64_t>(m_nDataSize),
                  m_bytes.size(), 0};
    ByteCodec::PutUInt64s(bytes.data(), fields);
    std::copy(m_bytes.begin(), m_bytes.end(), bytes.begin() + HEADER_SIZE);
    // The check is taken over the encoded header, so the fields are encoded once without it and
    // again with it.
    fields[FIELD_COUNT - 1] = CheckOf(bytes.data(), m_bytes.data(), m_bytes.size());
    ByteCodec::PutUInt64s(bytes.data(), fields);
    CBinaryFile file(fileSystem, path.c_str(), CBinaryFile::Mode::Write);
    const bool bWritten = file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Sync();
    // Close comes first in the expression so that it runs even after a failed write, and its own
    // failure counts too.
    return file.Close() && bWritten;
}

bool CRecordJournal::Read(CFileSystem& fileSystem, const std::string& path)
{
    CBinaryFile file(fileSystem, path.c_str(), CBinaryFile::Mode::Read);
    unsigned char header[HEADER_SIZE];
    if (!file.IsOpen() || file.Read(header, sizeof header) != sizeof header)
        return false;
    const Fields fields = ByteCodec::GetUInt64s<FIELD_COUNT>(header);
    const auto nOffset = static_cast<std::int64_t>(fields[1]);
    const auto nDataSize = static_cast<std::int64_t>(fields[2]);
    // The length is bounded before it sizes a buffer, and a stored offset too big for a signed
    // value shows up as negative. The saved bytes must have lain inside the old file: offset 100
    // with 20 bytes needs a data size of at least 120.
    if (fields[0] != JOURNAL_MAGIC || fields[3] > DataFormat::DATA_RECORD_SIZE || nOffset < 0 ||
        nOffset >= DataFormat::RECORD_OFFSET_LIMIT || nDataSize < nOffset + static_cast<std::int64_t>(fields[3]))
        return false;
    // One byte more than the journal holds shows that it ends where it should.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(fields[3]) + 1);
    if (file.Read(bytes.data(), bytes.size()) != fields[3] || file.HasFailed())
        return false;
    bytes.pop_back();
    if (CheckOf(header, bytes.data(), bytes.size()) != fields[FIELD_COUNT - 1])
        return false;
    // The members change only after every check has passed, so a failed Read leaves the object as
    // it was.
    m_nOffset = nOffset;
    m_nDataSize = nDataSize;
    m_bytes = std::move(bytes);
    return true;
}

bool CRecordJournal::OnlyThisWriteAdded(std::int64_t nActualSize) const
{
    // For example, with offset 1000, old size 1200 and a record size of 500, sizes 1201 to 1500
    // count as this write's growth. A longer file holds something else past the record and must
    // not be cut.
    return nActualSize > m_nDataSize && nActualSize <= m_nOffset + DataFormat::DATA_RECORD_SIZE;
}

bool CRecordJournal::RollBack(CBinaryFile& dataFile) const
{
    const std::int64_t nSize = dataFile.GetSize();
    // Repeating an interrupted roll-back is harmless, since the same bytes go to the same place.
    if (nSize < 0 || !dataFile.Seek(m_nOffset) || !dataFile.Write(m_bytes.data(), m_bytes.size()))
        return false;
    if (OnlyThisWriteAdded(nSize) && !dataFile.Truncate(m_nDataSize))
        return false;
    return dataFile.Sync();
}

void CRecordJournal::Overlay(std::int64_t nPosition, unsigned char* pBytes, std::size_t nBytes) const
{
    // Only the overlap of the two ranges is copied. With 50 saved bytes at 100, a read of 40 bytes
    // at 130 overlaps from 130 to 150, so 20 bytes from index 30 of the journal go to the start of
    // the buffer.
    const std::int64_t nFrom = std::max(nPosition, m_nOffset);
    const std::int64_t nTo = std::min(nPosition + static_cast<std::int64_t>(nBytes),
                                      m_nOffset + static_cast<std::int64_t>(m_bytes.size()));
    if (nFrom < nTo)
        std::memcpy(pBytes + (nFrom - nPosition), m_bytes.data() + (nFrom - m_nOffset),
                    static_cast<std::size_t>(nTo - nFrom));
}

std::int64_t CRecordJournal::VisibleSize(std::int64_t nActualSize) const
{
    return OnlyThisWriteAdded(nActualSize) ? m_nDataSize : nActualSize;
}
