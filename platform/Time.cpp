#include "platform/Time.h"

#include <climits>

namespace {

// Calendar fields differ from std::tm's by an offset; a field at the end of
// int's range is kept there rather than overflowing.
int Shift(int value, int by)
{
    int r;
    return __builtin_add_overflow(value, by, &r) ? (by > 0 ? INT_MAX : INT_MIN) : r;
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = Shift(year, -1900);
    t.tm_mon = Shift(month, -1);
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    m_time = static_cast<int64_t>(mktime(&t));
}

CTime CTime::GetCurrentTime()
{
    return CTime(static_cast<int64_t>(time(nullptr)));
}

CTime CTime::Never()
{
    return CTime(1980, 1, 1, 0, 0, 0);
}

std::tm CTime::GetLocalTm() const
{
    std::tm t{};
    time_t v = static_cast<time_t>(m_time);
    localtime_r(&v, &t);
    return t;
}

int CTime::GetYear() const { return Shift(GetLocalTm().tm_year, 1900); }
int CTime::GetMonth() const { return GetLocalTm().tm_mon + 1; }
int CTime::GetDay() const { return GetLocalTm().tm_mday; }
int CTime::GetHour() const { return GetLocalTm().tm_hour; }
int CTime::GetMinute() const { return GetLocalTm().tm_min; }
int CTime::GetSecond() const { return GetLocalTm().tm_sec; }
int CTime::GetDayOfWeek() const { return GetLocalTm().tm_wday + 1; }
