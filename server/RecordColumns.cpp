/*
 * Converts a record's time and data block between their form in memory and the values kept in
 * columns. A time goes out as a microsecond timestamp, if its fields are in range, and as nine
 * integers that TimeFrom turns back. A block goes out as rows cut after their last nonzero byte,
 * and RestoreBlockFromRows fills the cut part with zeros again.
 */
#include "server/RecordColumns.h"

#include <algorithm>
#include <cstring>

namespace
{
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t nYear, std::int64_t nMonth, std::int64_t nDay)
{
    // Counting years from March puts the leap day last, so one formula gives the days before each
    // month.
    nYear -= nMonth <= 2 ? 1 : 0;
    const std::int64_t nEra = (nYear >= 0 ? nYear : nYear - 399) / 400;
    const std::int64_t nYearOfEra = nYear - nEra * 400;
    const std::int64_t nDayOfYear = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
    const std::int64_t nDayOfEra = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;
    // For 2000-01-01 the year becomes 1999, the era 4, the day of the year 306 and the day of the
    // era 146037: 584388 + 146037 - 719468 = 10957.
    return nEra * 146097 + nDayOfEra - 719468;
}

// A row's length without its trailing zeros, looked at a word at a time:
// this runs over every byte of a library's records.
std::size_t UsedLength(const unsigned char* pRow)
{
    static_assert(DATA_ROW_SIZE % sizeof(std::uint64_t) == 0);
    for (std::size_t nEnd = DATA_ROW_SIZE; nEnd != 0; nEnd -= sizeof(std::uint64_t))
    {
        // With the last nonzero byte at index 9, the word at 8 to 15 ends the search and the
        // length drops from 16 to 10.
        std::uint64_t nWord = 0;
        std::memcpy(&nWord, pRow + nEnd - sizeof nWord, sizeof nWord);
        if (nWord == 0)
            continue;
        std::size_t nLength = nEnd;
        while (pRow[nLength - 1] == 0)
            --nLength;
        return nLength;
    }
    return 0;
}

constexpr std::int64_t DAYS_1970_TO_2000 = 10957;
constexpr std::int64_t MICROSECONDS_PER_SECOND = 1000000;
}  // namespace

namespace RecordColumns
{
std::optional<std::int64_t> TimestampOf(const CMatTime& time)
{
    // The year counts from 1900 and the month from 0. Second 60 is let through for a leap second
    // and carries into the next minute.
    const std::int64_t nYear = std::int64_t{time.m_nYear} + 1900;
    if (nYear < 1 || nYear > 9999 || time.m_nMonth < 0 || time.m_nMonth > 11 ||
        time.m_nDayOfMonth < 1 || time.m_nDayOfMonth > 31 || time.m_nHour < 0 || time.m_nHour > 23 ||
        time.m_nMinute < 0 || time.m_nMinute > 59 || time.m_nSecond < 0 || time.m_nSecond > 60)
        return std::nullopt;
    const std::int64_t nDays = DaysFromCivil(nYear, time.m_nMonth + 1, time.m_nDayOfMonth) - DAYS_1970_TO_2000;
    const std::int64_t nSeconds = nDays * 86400 + time.m_nHour * 3600 + time.m_nMinute * 60 + time.m_nSecond;
    return nSeconds * MICROSECONDS_PER_SECOND;
}

std::array<std::int32_t, 9> FieldsOf(const CMatTime& time)
{
    // TimeFrom reads these by index, so both orders must change together.
    return {time.m_nSecond,    time.m_nMinute, time.m_nHour,      time.m_nDayOfMonth, time.m_nMonth,
            time.m_nYear,      time.m_nDayOfWeek, time.m_nDayOfYear, time.m_nDaylight};
}

CMatTime TimeFrom(const std::array<std::int32_t, 9>& fields)
{
    CMatTime time;
    time.m_nSecond = fields[0];
    time.m_nMinute = fields[1];
    time.m_nHour = fields[2];
    time.m_nDayOfMonth = fields[3];
    time.m_nMonth = fields[4];
    time.m_nYear = fields[5];
    time.m_nDayOfWeek = fields[6];
    time.m_nDayOfYear = fields[7];
    time.m_nDaylight = fields[8];
    return time;
}

// The views point into pBlock, which must outlive them unchanged.
StoredRows StoredRowsOf(const unsigned char* pBlock)
{
    StoredRows rows;
    for (int nRow = 0; nRow < DATA_ROW_COUNT; ++nRow)
    {
        const unsigned char* pRow = pBlock + nRow * DATA_ROW_SIZE;
        const std::size_t nLength = UsedLength(pRow);
        if (nLength != 0)
            rows[nRow] = std::string_view(reinterpret_cast<const char*>(pRow), nLength);
    }
    return rows;
}

bool RestoreBlockFromRows(std::span<const std::optional<std::string_view>> rows, unsigned char* pBlock)
{
    if (rows.size() != DATA_ROW_COUNT)
        return false;
    for (std::size_t nRow = 0; nRow < rows.size(); ++nRow)
    {
        unsigned char* pRow = pBlock + nRow * DATA_ROW_SIZE;
        // Tested before value_or, after which a null row and an empty one look alike. A refusal
        // here can leave earlier rows already written to pBlock.
        if (rows[nRow] && (rows[nRow]->empty() || rows[nRow]->back() == '\0'))
            return false;
        const std::string_view row = rows[nRow].value_or(std::string_view());
        if (row.size() > DATA_ROW_SIZE)
            return false;
        if (!row.empty())
            std::memcpy(pRow, row.data(), row.size());
        std::fill(pRow + row.size(), pRow + DATA_ROW_SIZE, 0);
    }
    return true;
}

bool RestoreBlock(std::string_view stored, unsigned char* pBlock)
{
    if (stored.size() > DATA_BLOCK_SIZE)
        return false;
    std::memcpy(pBlock, stored.data(), stored.size());
    std::fill(pBlock + stored.size(), pBlock + DATA_BLOCK_SIZE, 0);
    return true;
}
}  // namespace RecordColumns
