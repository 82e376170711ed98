#pragma once
// Values of a plant on a sunny day, for the demo: samples stamped with the
// present time, power that follows the local time of day, and parameter
// words that every model of the shipped model table takes.
#include <cstdint>
#include <ctime>
#include <functional>

namespace sim {

// The time the live values follow; empty: the system clock.
using LiveClock = std::function<std::time_t()>;
inline std::time_t LiveNow(const LiveClock& clock) { return clock ? clock() : std::time(nullptr); }

// The peak power of the demo's inverters, as the README gives it.
inline constexpr uint32_t RatedWatts(bool threePhase) { return threePhase ? 10000 : 3000; }

// Output of an inverter of that rating at that moment: none before 6:00 and
// after 20:00, a midday peak of 80 % of the rating, varied a little by step.
uint16_t DaylightPower(uint32_t ratedWatts, std::time_t now, unsigned step);

// pac held to percent of the rating; a negative percent is no limit.
uint16_t LimitedPower(uint16_t pac, uint32_t ratedWatts, int percent);

// The share of phase 0..2 in a three-phase total; the three add up to it.
uint32_t PhaseShare(uint32_t total, unsigned phase);

// AC current (0.1 A) that carries watts at 230 V.
inline uint16_t AcCurrent(uint32_t watts) { return static_cast<uint16_t>(watts / 23); }

// One PV string's voltage and current (0.1 V, 0.1 A; string from 0) that
// give its share of pac with 4 % lost in the inverter; none in the dark.
struct PvString {
    uint16_t volts = 0, amps = 0;
};
PvString DaylightString(uint16_t pac, unsigned string, unsigned strings);

// Energy of a day so far: at the first reading of a day what the sun has
// given since 6:00, then grown by each reading's power over the time since
// the one before. The lifetime totals grow with it: energy by the same
// amounts, hours by the time spent feeding in.
class DayEnergy {
public:
    explicit DayEnergy(uint32_t ratedWatts) : m_rated(ratedWatts) {}
    // Wh so far, after a reading of watts at now.
    double Add(uint16_t watts, std::time_t now);
    // Wh and hours added to the totals since the start or their reset.
    double TotalWh() const { return m_totalWh; }
    double Hours() const { return m_hours; }
    void ResetTotals() { m_totalWh = m_hours = 0; }

private:
    uint32_t m_rated;
    double m_wh = 0;
    double m_totalWh = 0;
    double m_hours = 0;
    std::time_t m_last = 0;
    int m_day = -1;
};

// Vpv-Start 250.0 V, T-Start 60 s, Vac 196.0 to 264.0 V, Fac 47.50 to 51.50 Hz.
inline constexpr uint16_t kLiveParams[10] = {2500, 60, 0, 0, 1960, 2640, 4750, 5150, 0, 0};

} // namespace sim
