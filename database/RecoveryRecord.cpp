/*
 * Encodes a recovery record as six 64-bit fields and reads it back only when its length, kind and
 * check all agree. Write and Read share MagicOf and CheckOf, so a change to either makes records
 * already on disk unreadable.
 */
#include "database/RecoveryRecord.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
constexpr std::size_t FIELD_COUNT = 6;  // magic, data size and hash, index size and hash, check
constexpr std::size_t RECORD_SIZE = FIELD_COUNT * 8;
constexpr std::uint64_t COMMIT_MAGIC = 0x31544d4d4f434c56ULL;  // "VLCOMMT1"
constexpr std::uint64_t APPEND_MAGIC = 0x31444e5050414c56ULL;  // "VLAPPND1"

using Fields = std::array<std::uint64_t, FIELD_COUNT>;

std::uint64_t MagicOf(CRecoveryRecord::Kind kind)
{
    return kind == CRecoveryRecord::Kind::Commit ? COMMIT_MAGIC : APPEND_MAGIC;
}

std::uint64_t CheckOf(const unsigned char* pBytes)
{
    // Covers the first 40 of the 48 bytes, leaving out the check itself.
    return CFileFingerprint::HashBytes(pBytes, RECORD_SIZE - 8, 0x5eed);
}
}  // namespace

bool CRecoveryRecord::Write(CFileSystem& fileSystem, const std::string& path) const
{
    Fields fields{MagicOf(m_kind),
                  static_cast<std::uint64_t>(m_data.nSize), m_data.nHash,
                  static_cast<std::uint64_t>(m_index.nSize), m_index.nHash, 0};
    unsigned char bytes[RECORD_SIZE];
    ByteCodec::PutUInt64s(bytes, fields);
    // Needs the other fields already encoded in the buffer, which is why they are put there twice.
    fields[FIELD_COUNT - 1] = CheckOf(bytes);
    ByteCodec::PutUInt64s(bytes, fields);
    CBinaryFile file(fileSystem, path.c_str(), CBinaryFile::Mode::Write);
    const bool bWritten = file.IsOpen() && file.Write(bytes, sizeof bytes) && file.Sync();
    return file.Close() && bWritten;
}

bool CRecoveryRecord::Read(CFileSystem& fileSystem, const std::string& path, Kind kind)
{
    CBinaryFile file(fileSystem, path.c_str(), CBinaryFile::Mode::Read);
    // The spare byte exposes a file that is too long: it would give 49 bytes instead of 48.
    unsigned char bytes[RECORD_SIZE + 1];
    if (!file.IsOpen() || file.Read(bytes, sizeof bytes) != RECORD_SIZE || file.HasFailed())
        return false;
    const Fields fields = ByteCodec::GetUInt64s<FIELD_COUNT>(bytes);
    // The kind asked for picks the magic, so an Append record read as a Commit fails here and
    // leaves the object unchanged.
    if (fields[0] != MagicOf(kind) || fields[FIELD_COUNT - 1] != CheckOf(bytes))
        return false;
    m_kind = kind;
    m_data = {static_cast<std::int64_t>(fields[1]), fields[2]};
    m_index = {static_cast<std::int64_t>(fields[3]), fields[4]};
    return true;
}
