#pragma once

// Threads: any; pure functions and constants.

// Layout of the data file: records of DATA_RECORD_SIZE bytes lying end to
// end, each a header, a reserved area and one property data block.

#include <cstdint>
#include <string_view>

struct CMatTime;

namespace DataFormat
{
constexpr int NAME_SIZE = 20;            // type and check-in names
constexpr int DESCRIPTION_SIZE = 84;
constexpr int PATH_SIZE = 256;
constexpr int MAX_NAME_LENGTH = 19;
constexpr int MAX_DESCRIPTION_LENGTH = 80;

constexpr int DATA_RECORD_SIZE = 10000;
constexpr int RECORD_HEADER_SIZE = 80;
constexpr int RECORD_RESERVED_SIZE = 176;
constexpr int RECORD_PREFIX_SIZE = RECORD_HEADER_SIZE + RECORD_RESERVED_SIZE;  // 256

constexpr int OFFSET_TYPE = 0;
constexpr int OFFSET_TIME = 20;
constexpr int TIME_FIELD_COUNT = 9;
constexpr int OFFSET_CHECK_IN = 56;
constexpr int OFFSET_BLOCK = RECORD_PREFIX_SIZE;

// Records use int32 offsets: none may start at or past this position.
constexpr std::int64_t RECORD_OFFSET_LIMIT = (std::int64_t{1} << 31) - DATA_RECORD_SIZE;

// A record's prefix (RECORD_PREFIX_SIZE bytes): the type, the time and the
// check-in name, the rest zeros. Texts are cut to their fields.
void EncodeRecordPrefix(unsigned char* pPrefix, std::string_view type, std::string_view checkIn,
                        const CMatTime& time);
// The type a prefix names: up to its first zero, at most MAX_NAME_LENGTH bytes.
std::string_view DecodeRecordType(const unsigned char* pPrefix);
CMatTime DecodeRecordTime(const unsigned char* pPrefix);
// The check-in name into a buffer of NAME_SIZE bytes, zero-terminated.
void DecodeRecordCheckIn(const unsigned char* pPrefix, char* pszCheckIn);
}  // namespace DataFormat

// The property data block and the rows that carry the eight properties.
constexpr int DATA_BLOCK_SIZE = 9744;
constexpr int DATA_ROW_COUNT = 29;
constexpr int DATA_ROW_SIZE = 336;
static_assert(DATA_ROW_COUNT * DATA_ROW_SIZE == DATA_BLOCK_SIZE);
static_assert(DataFormat::RECORD_PREFIX_SIZE + DATA_BLOCK_SIZE == DataFormat::DATA_RECORD_SIZE);

constexpr int ROW_ELASTIC_MODULUS = 0;
constexpr int ROW_THERMAL_EXPANSION = 3;
constexpr int ROW_POISSON_RATIO = 9;
constexpr int ROW_TENSILE_YIELD = 15;
constexpr int ROW_COMPRESSIVE_YIELD = 16;
constexpr int ROW_TENSILE_ULTIMATE = 17;
constexpr int ROW_COMPRESSIVE_ULTIMATE = 18;
constexpr int ROW_MASS_DENSITY = 26;

namespace DataFormat
{
// The value a property data block holds in a row (its first eight bytes).
double GetRowValue(const unsigned char* pBlock, int nRow);
void PutRowValue(unsigned char* pBlock, int nRow, double dValue);
}  // namespace DataFormat
