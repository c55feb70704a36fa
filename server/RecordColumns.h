#pragma once

// Threads: any; pure functions and constants.

// How a shared data record is laid out in the records table: the block's
// rows behind its eight value columns, and its time stamp.

#include "database/DataFormat.h"
#include "database/MatTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace RecordColumns
{
// The rows of the eight value columns, in the columns' order.
inline constexpr std::array<int, 8> VALUE_ROWS = {
    ROW_ELASTIC_MODULUS, ROW_THERMAL_EXPANSION, ROW_POISSON_RATIO,        ROW_TENSILE_YIELD,
    ROW_COMPRESSIVE_YIELD, ROW_TENSILE_ULTIMATE, ROW_COMPRESSIVE_ULTIMATE, ROW_MASS_DENSITY,
};

// The stored time as a timestamp (microseconds since 2000-01-01), none
// when its fields are no valid time (as the zero time of a record never
// written). The nine fields themselves are kept beside it, exactly.
std::optional<std::int64_t> TimestampOf(const CMatTime& time);

std::array<std::int32_t, 9> FieldsOf(const CMatTime& time);
CMatTime TimeFrom(const std::array<std::int32_t, 9>& fields);

// A block is stored as its rows, each up to its last byte that is not
// zero, the rest of the row being zeros; a row of zeros is null.
using StoredRows = std::array<std::optional<std::string_view>, DATA_ROW_COUNT>;
StoredRows StoredRowsOf(const unsigned char* pBlock);

// The whole block from its stored rows; false unless they are a block's
// rows as a publish stores them: each no longer than a row, and none empty
// or ending in a zero byte (its zeros are left out, a row of zeros is null).
bool RestoreBlockFromRows(std::span<const std::optional<std::string_view>> rows, unsigned char* pBlock);

// The whole block from a prefix of it, as blocks were once stored; false
// when the prefix is longer than a block. A block stored whole is a prefix.
bool RestoreBlock(std::string_view stored, unsigned char* pBlock);
}  // namespace RecordColumns
