#include "plant/comm/FailureTrace.h"

bool CFailureTrace::Note(int source, int reason)
{
    Source& s = m_sources[source];
    const uint32_t bit = 1u << (static_cast<unsigned>(reason) & 31);
    if ((s.traced & bit) == 0) {
        s.traced |= bit;
        return true;
    }
    ++s.counted;
    s.lastReason = reason;
    return false;
}

std::vector<CFailureTrace::Count> CFailureTrace::TakeCounts(Clock::time_point now)
{
    std::vector<Count> counts;
    if (now - m_periodStart < m_period)
        return counts;
    m_periodStart = now;
    for (auto& [source, s] : m_sources) {
        if (s.counted > 0)
            counts.push_back({source, s.counted, s.lastReason});
        s.counted = 0;
    }
    return counts;
}
