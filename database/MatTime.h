#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Threads: any; each object is used by one thread at a time.

// Broken-down local time of a record's last write, as stored in the data
// file: nine int32 in this order. All zero until a write or a load sets it.
struct CMatTime
{
    std::int32_t m_nSecond = 0;
    std::int32_t m_nMinute = 0;
    std::int32_t m_nHour = 0;
    std::int32_t m_nDayOfMonth = 0;  // 1..31
    std::int32_t m_nMonth = 0;       // 0..11
    std::int32_t m_nYear = 0;        // years since 1900
    std::int32_t m_nDayOfWeek = 0;   // 0 = Sunday
    std::int32_t m_nDayOfYear = 0;   // 0..365
    std::int32_t m_nDaylight = 0;

    static CMatTime Now();
    static CMatTime FromTm(const std::tm& tm);
    std::tm ToTm() const;
    bool IsZero() const;
    // "MM/DD/YYYY  HH:MM:SS", the form the material list shows.
    std::string FormatListTime() const;

    bool operator==(const CMatTime&) const = default;
};
