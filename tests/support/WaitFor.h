#pragma once
// Waiting for a condition instead of for a time: a loaded machine or a
// sanitizer build only makes the wait longer, never the test wrong.
#include <chrono>
#include <concepts>
#include <thread>

namespace testing_support {

// Far beyond anything the waited-for work takes; reached only when it never happens.
inline constexpr std::chrono::milliseconds kWaitLimit{30000};

// Checks done() until it holds or the limit passes; gives its last answer.
template <class Done>
bool WaitFor(Done&& done, std::chrono::milliseconds limit = kWaitLimit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The same, doing step() between checks (a worker's pass, the event loop).
template <class Done, std::invocable Step>
bool WaitFor(Done&& done, Step&& step, std::chrono::milliseconds limit = kWaitLimit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        step();
    }
    return true;
}

} // namespace testing_support
