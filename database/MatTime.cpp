/*
 * Converts between the C library's broken-down time and the stored stamp, and renders a stamp as
 * text. The clock's local time passes through FromTm, and ToTm is its inverse. Fields keep tm's
 * own bases, so month and year are shifted only for display.
 */
#include "database/MatTime.h"

#include <array>
#include <cstdio>

CMatTime CMatTime::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return FromTm(local);
}

CMatTime CMatTime::FromTm(const std::tm& tm)
{
    CMatTime time;
    time.m_nSecond = tm.tm_sec;
    time.m_nMinute = tm.tm_min;
    time.m_nHour = tm.tm_hour;
    time.m_nDayOfMonth = tm.tm_mday;
    time.m_nMonth = tm.tm_mon;
    time.m_nYear = tm.tm_year;
    time.m_nDayOfWeek = tm.tm_wday;
    time.m_nDayOfYear = tm.tm_yday;
    time.m_nDaylight = tm.tm_isdst;
    return time;
}

std::tm CMatTime::ToTm() const
{
    std::tm tm{};
    tm.tm_sec = m_nSecond;
    tm.tm_min = m_nMinute;
    tm.tm_hour = m_nHour;
    tm.tm_mday = m_nDayOfMonth;
    tm.tm_mon = m_nMonth;
    tm.tm_year = m_nYear;
    tm.tm_wday = m_nDayOfWeek;
    tm.tm_yday = m_nDayOfYear;
    tm.tm_isdst = m_nDaylight;
    return tm;
}

bool CMatTime::IsZero() const
{
    // No real date matches: even midnight on 1 January 1900 has day of month 1.
    return *this == CMatTime{};
}

std::string CMatTime::FormatListTime() const
{
    // The fields come from files; formatting the numbers directly keeps any
    // stored value, however odd, from reaching strftime's range assumptions.
    std::array<char, 96> text{};
    // Month 0 and year 124 print as 01 and 2024. Widening comes before the additions, so a stored
    // INT32_MAX cannot overflow; six 11-character numbers and the separators still fit.
    std::snprintf(text.data(), text.size(), "%02lld/%02lld/%04lld  %02lld:%02lld:%02lld",
                  static_cast<long long>(m_nMonth) + 1, static_cast<long long>(m_nDayOfMonth),
                  static_cast<long long>(m_nYear) + 1900, static_cast<long long>(m_nHour),
                  static_cast<long long>(m_nMinute), static_cast<long long>(m_nSecond));
    return text.data();
}
