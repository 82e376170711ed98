#include "platform/TimeZone.h"

#include <ctime>
#include <string_view>

namespace platform {

namespace {

struct LocalState {
    bool dst;
    long offset;       // seconds east of UTC
    std::string zone;
};

LocalState StateAt(time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_isdst > 0, tm.tm_gmtoff, tm.tm_zone ? tm.tm_zone : ""};
}

std::u16string ToUtf16(std::string_view s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            len = 2;
        }
        if (i + len > s.size()) {
            cp = u'?';
            len = 1;
        } else {
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

int DaysInMonth(int year, int month)  // month 1..12
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The wall-clock time just before the change, given the offset in force then.
ZoneTransition InDayInMonthForm(time_t change, long offsetBefore)
{
    time_t wall = change + offsetBefore;
    std::tm tm{};
    gmtime_r(&wall, &tm);
    int month = tm.tm_mon + 1;
    uint16_t week = static_cast<uint16_t>((tm.tm_mday - 1) / 7 + 1);
    if (tm.tm_mday + 7 > DaysInMonth(tm.tm_year + 1900, month))
        week = 5;
    return {static_cast<uint16_t>(month), static_cast<uint16_t>(tm.tm_wday), week,
            static_cast<uint16_t>(tm.tm_hour), static_cast<uint16_t>(tm.tm_min)};
}

// First second in (lo, hi] whose daylight flag differs from lo's.
time_t FindChange(time_t lo, time_t hi)
{
    bool before = StateAt(lo).dst;
    while (hi - lo > 1) {
        time_t mid = lo + (hi - lo) / 2;
        if (StateAt(mid).dst == before)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

} // namespace

TimeZoneRules ReadTimeZoneRules(int64_t utcSeconds)
{
    tzset();
    TimeZoneRules rules{};

    time_t now = static_cast<time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::tm jan{};
    jan.tm_year = tm.tm_year;
    jan.tm_mday = 1;
    time_t yearStart = timegm(&jan);
    jan.tm_year += 1;
    time_t yearEnd = timegm(&jan);

    // Walk the year a day at a time and pin each daylight change to the second.
    LocalState standard = StateAt(now), daylight = standard;
    bool haveStandard = !standard.dst, haveDaylight = standard.dst;
    time_t toDaylight = 0, toStandard = 0;
    const time_t day = 86400;
    LocalState prev = StateAt(yearStart);
    for (time_t t = yearStart; t < yearEnd; t += day) {
        time_t next = t + day < yearEnd ? t + day : yearEnd;
        LocalState cur = StateAt(next);
        if (!prev.dst && !haveStandard) { standard = prev; haveStandard = true; }
        if (prev.dst && !haveDaylight) { daylight = prev; haveDaylight = true; }
        if (cur.dst != prev.dst) {
            time_t change = FindChange(t, next);
            (cur.dst ? toDaylight : toStandard) = change;
        }
        prev = cur;
    }

    rules.bias = static_cast<int32_t>(-standard.offset / 60);
    rules.standardName = ToUtf16(standard.zone);
    rules.daylightName = ToUtf16(haveDaylight ? daylight.zone : standard.zone);
    if (toDaylight && toStandard && haveDaylight) {
        rules.daylightDate = InDayInMonthForm(toDaylight, standard.offset);
        rules.standardDate = InDayInMonthForm(toStandard, daylight.offset);
        rules.daylightBias = static_cast<int32_t>(-(daylight.offset - standard.offset) / 60);
    }
    return rules;
}

} // namespace platform
