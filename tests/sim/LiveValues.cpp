#include "tests/sim/LiveValues.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

std::tm LocalTm(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

constexpr double kSunrise = 6, kDaylight = 14;  // hours

double Hour(const std::tm& tm)
{
    return tm.tm_hour + tm.tm_min / 60.0 + tm.tm_sec / 3600.0;
}

} // namespace

uint16_t DaylightPower(uint32_t ratedWatts, std::time_t now, unsigned step)
{
    const double hour = Hour(LocalTm(now));
    if (hour <= kSunrise || hour >= kSunrise + kDaylight)
        return 0;
    const double sun = std::sin(M_PI * (hour - kSunrise) / kDaylight);
    const double unsteady = 1.0 - 0.03 * (step % 7) / 6.0;
    return static_cast<uint16_t>(0.8 * ratedWatts * sun * unsteady);
}

uint16_t LimitedPower(uint16_t pac, uint32_t ratedWatts, int percent)
{
    if (percent < 0)
        return pac;
    return static_cast<uint16_t>(std::min<uint32_t>(pac, ratedWatts * static_cast<uint32_t>(percent) / 100));
}

uint32_t PhaseShare(uint32_t total, unsigned phase)
{
    return total / 3 + (phase == 0 ? total % 3 : 0);
}

PvString DaylightString(uint16_t pac, unsigned string, unsigned strings)
{
    if (pac == 0 || strings == 0)
        return {};
    const double volts = 300.0 + 10.0 * string;
    const double watts = pac / 0.96 / strings;
    return {static_cast<uint16_t>(volts * 10), static_cast<uint16_t>(std::lround(watts / volts * 10))};
}

double DayEnergy::Add(uint16_t watts, std::time_t now)
{
    const std::tm tm = LocalTm(now);
    if (tm.tm_yday != m_day) {
        m_day = tm.tm_yday;
        const double since = std::clamp(Hour(tm) - kSunrise, 0.0, kDaylight);
        m_wh = 0.8 * m_rated * kDaylight / M_PI * (1 - std::cos(M_PI * since / kDaylight));
    } else if (now > m_last) {
        const double hours = double(now - m_last) / 3600.0;
        m_wh += watts * hours;
        m_totalWh += watts * hours;
        if (watts > 0)
            m_hours += hours;
    }
    m_last = now;
    return m_wh;
}

} // namespace sim
