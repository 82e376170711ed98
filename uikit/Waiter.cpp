#include "uikit/Waiter.h"

#include "uikit/BusyScope.h"

#include <chrono>
#include <thread>

namespace {
Waiter::SleepFunction& SleepOverride()
{
    static Waiter::SleepFunction sleep;
    return sleep;
}
} // namespace

bool Waiter::WaitUntil(const std::function<bool()>& done, int stepMs, int maxWaits,
                       const std::function<void()>& onStep)
{
    const BusyScope busy;
    for (int waits = 0;; ++waits) {
        if (done())
            return true;
        if (waits >= maxWaits)
            return false;
        if (onStep)
            onStep();
        Sleep(stepMs);
    }
}

void Waiter::Sleep(int ms)
{
    if (SleepOverride()) {
        SleepOverride()(ms);
    } else if (BusyScope::CanPump()) {
        const BusyScope busy;
        BusyScope::PumpFor(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

Waiter::SleepFunction Waiter::SetSleepFunction(SleepFunction sleep)
{
    SleepFunction previous = std::move(SleepOverride());
    SleepOverride() = std::move(sleep);
    return previous;
}
