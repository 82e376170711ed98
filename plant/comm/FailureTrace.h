#pragma once
// Which failed replies of a link go to the trace log. The first failure of
// each reason from a source (a bus address, a request) gets its line; later
// ones are only counted, and the counts are traced once per period, so that
// a noisy line adds a few lines an hour instead of one per spoilt reply.
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

class CFailureTrace {
public:
    using Clock = std::chrono::steady_clock;

    explicit CFailureTrace(Clock::duration period) : m_period(period) {}

    // A failure of source for reason (below 32); true when it gets a line now.
    bool Note(int source, int reason);

    struct Count {
        int source;
        int failures;    // since the last count of this source
        int lastReason;
    };
    // The counts of the period that has ended by now, by source; empty
    // while it lasts.
    std::vector<Count> TakeCounts(Clock::time_point now = Clock::now());

private:
    struct Source {
        uint32_t traced = 0; // reasons that had their line, as bits
        int counted = 0;
        int lastReason = 0;
    };
    Clock::duration m_period;
    Clock::time_point m_periodStart = Clock::now();
    std::map<int, Source> m_sources;
};
