#pragma once
#include <compare>
#include <cstdint>
#include <ctime>

// Seconds since 1970-01-01 00:00 UTC; calendar fields are local time.
// Trivially copyable so that records holding it stay plain.
class CTime {
public:
    CTime() = default;
    constexpr explicit CTime(int64_t seconds) : m_time(seconds) {}
    // Local calendar time; daylight saving chosen by the platform (tm_isdst = -1).
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime();
    // 1980-01-01 00:00 local time, the program's "never".
    static CTime Never();

    int64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    std::tm GetLocalTm() const;

    // The arithmetic saturates: a damaged time far outside any calendar
    // gives the nearest end of the range instead of overflowing.
    friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend auto operator<=>(CTime a, CTime b) { return a.m_time <=> b.m_time; }
    friend int64_t operator-(CTime a, CTime b) { return Sub(a.m_time, b.m_time); }
    CTime operator+(int64_t seconds) const { return CTime(Add(m_time, seconds)); }
    CTime operator-(int64_t seconds) const { return CTime(Sub(m_time, seconds)); }

private:
    static int64_t Add(int64_t a, int64_t b)
    {
        int64_t r;
        return __builtin_add_overflow(a, b, &r) ? (b > 0 ? INT64_MAX : INT64_MIN) : r;
    }
    static int64_t Sub(int64_t a, int64_t b)
    {
        int64_t r;
        return __builtin_sub_overflow(a, b, &r) ? (b < 0 ? INT64_MAX : INT64_MIN) : r;
    }

    int64_t m_time = 0;
};
static_assert(sizeof(CTime) == 8);
