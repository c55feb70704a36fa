/*
 * Translates between the bytes of a data record and the values they carry: type, time and check-in
 * name in the prefix, and one double at the start of each row of the property block. Encoding and
 * decoding share the offsets of the header file and must change together.
 */
#include "database/DataFormat.h"

#include "database/ByteCodec.h"
#include "database/MatTime.h"

#include <algorithm>
#include <cstring>

namespace DataFormat
{
namespace
{
void PutField(unsigned char* pField, std::string_view text)
{
    // Copies no terminator: the field has 20 bytes, at most 19 are written, and the zeros
    // EncodeRecordPrefix set beforehand end the text.
    const std::size_t nLength = std::min<std::size_t>(text.size(), MAX_NAME_LENGTH);
    std::memcpy(pField, text.data(), nLength);
}
}  // namespace

void EncodeRecordPrefix(unsigned char* pPrefix, std::string_view type, std::string_view checkIn,
                        const CMatTime& time)
{
    std::memset(pPrefix, 0, RECORD_PREFIX_SIZE);
    PutField(pPrefix + OFFSET_TYPE, type);
    // The order is part of the format, and DecodeRecordTime relies on it. Nine fields of 4 bytes
    // from offset 20 end at 56, where the check-in name starts.
    const std::int32_t fields[TIME_FIELD_COUNT] = {
        time.m_nSecond,     time.m_nMinute, time.m_nHour,
        time.m_nDayOfMonth, time.m_nMonth,  time.m_nYear,
        time.m_nDayOfWeek,  time.m_nDayOfYear, time.m_nDaylight};
    for (int i = 0; i < TIME_FIELD_COUNT; ++i)
        ByteCodec::PutInt32(pPrefix + OFFSET_TIME + 4 * i, fields[i]);
    PutField(pPrefix + OFFSET_CHECK_IN, checkIn);
}

std::string_view DecodeRecordType(const unsigned char* pPrefix)
{
    const char* pszType = reinterpret_cast<const char*>(pPrefix + OFFSET_TYPE);
    // The view points into pPrefix, so it is valid only as long as those bytes are.
    return {pszType, ByteCodec::BoundedLength(pszType, MAX_NAME_LENGTH)};
}

CMatTime DecodeRecordTime(const unsigned char* pPrefix)
{
    std::int32_t fields[TIME_FIELD_COUNT];
    for (int i = 0; i < TIME_FIELD_COUNT; ++i)
        fields[i] = ByteCodec::GetInt32(pPrefix + OFFSET_TIME + 4 * i);
    return CMatTime{fields[0], fields[1], fields[2], fields[3], fields[4],
                    fields[5], fields[6], fields[7], fields[8]};
}

void DecodeRecordCheckIn(const unsigned char* pPrefix, char* pszCheckIn)
{
    ByteCodec::GetText(pszCheckIn, NAME_SIZE, pPrefix + OFFSET_CHECK_IN, NAME_SIZE);
}

double GetRowValue(const unsigned char* pBlock, int nRow)
{
    // The row is not checked: callers pass 0 to 28. Row 3 starts at byte 1008.
    return ByteCodec::GetDouble(pBlock + nRow * DATA_ROW_SIZE);
}

void PutRowValue(unsigned char* pBlock, int nRow, double dValue)
{
    ByteCodec::PutDouble(pBlock + nRow * DATA_ROW_SIZE, dValue);
}
}  // namespace DataFormat
