#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <vector>

#include "plant/comm/FailureTrace.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::tuple<int, int, int>> Counts(CFailureTrace& trace, CFailureTrace::Clock::time_point at)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const CFailureTrace::Count& c : trace.TakeCounts(at))
        out.emplace_back(c.source, c.failures, c.lastReason);
    return out;
}

} // namespace

TEST(FailureTrace, TheFirstOfEachReasonIsTracedTheRestCountedPerPeriod)
{
    CFailureTrace trace(1h);
    const auto start = CFailureTrace::Clock::now();
    struct Note {
        int source;
        int reason;
        bool traced;
    } const notes[] = {
        {3, 3, true}, {3, 3, false}, {3, 3, false}, {3, 5, true}, {3, 5, false}, {4, 3, true}, {3, 3, false},
    };
    for (const Note& n : notes)
        EXPECT_EQ(trace.Note(n.source, n.reason), n.traced) << n.source << " " << n.reason;

    EXPECT_TRUE(Counts(trace, start + 59min).empty());
    using Expected = std::vector<std::tuple<int, int, int>>;
    EXPECT_EQ(Counts(trace, start + 61min), (Expected{{3, 4, 3}}));
    EXPECT_TRUE(Counts(trace, start + 62min).empty()); // a new period has begun
    EXPECT_FALSE(trace.Note(4, 3));
    EXPECT_FALSE(trace.Note(4, 3));
    EXPECT_EQ(Counts(trace, start + 122min), (Expected{{4, 2, 3}}));
}
