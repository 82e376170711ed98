#pragma once
#include <functional>

// The waits of command handlers on the user-interface thread: poll a
// condition in fixed steps up to a limit. Between polls the windows keep
// painting and their timers run, while the user's input is refused (see
// BusyScope). Tests replace the sleep to drive the wait.
class Waiter {
public:
    using SleepFunction = std::function<void(int ms)>;

    // Polls done() before each of at most maxWaits sleeps of stepMs and once
    // after the last; true as soon as done() holds, false when the limit ran
    // out. onStep runs before each sleep.
    static bool WaitUntil(const std::function<bool()>& done, int stepMs, int maxWaits,
                          const std::function<void()>& onStep = {});

    // A step of a wait: events handled for ms on the window thread, a plain
    // sleep elsewhere, or the replacement.
    static void Sleep(int ms);
    // Replaces the sleep; an empty function brings back the real one.
    // Returns the previous function.
    static SleepFunction SetSleepFunction(SleepFunction sleep);
};
