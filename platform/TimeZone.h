#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A yearly transition in day-in-month form: the week-th dayOfWeek (0 = Sunday)
// of month, week 5 meaning the last one, at hour:minute local wall time
// before the change. month 0 means there is no transition.
struct ZoneTransition {
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t week;
    uint16_t hour;
    uint16_t minute;
};

// The local time-zone rules in the shape the DLU expects. Offsets are in
// minutes with UTC = local + bias.
struct TimeZoneRules {
    int32_t bias;
    std::u16string standardName;
    ZoneTransition standardDate;  // when daylight time ends
    int32_t standardBias;
    std::u16string daylightName;
    ZoneTransition daylightDate;  // when daylight time begins
    int32_t daylightBias;
};

// Rules of the local zone (TZ, or the system's zone file) as they apply in
// the year that contains utcSeconds. The C library does the reading, so a
// POSIX rule string and a tz database file give the same answer.
TimeZoneRules ReadTimeZoneRules(int64_t utcSeconds);

} // namespace platform
