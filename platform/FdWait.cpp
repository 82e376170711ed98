#include "platform/FdWait.h"

#include <cerrno>
#include <chrono>

#include "platform/Event.h"

namespace platform {

WaitResult WaitFd(int fd, short events, const Event* stop, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    pollfd fds[2] = {{fd, events, 0}, {-1, POLLIN, 0}};
    nfds_t count = 1;
    if (stop) {
        if (stop->IsSet())
            return WaitResult::Stopped;
        fds[1].fd = stop->WakeFd();
        if (fds[1].fd >= 0)
            count = 2;
    }
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        // Without a wake descriptor the stop event is looked at every 30 ms.
        if (stop && count == 1 && (wait < 0 || wait > 30))
            wait = 30;
        int n = ::poll(fds, count, wait);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return WaitResult::Failed;
        }
        if (stop && stop->IsSet())
            return WaitResult::Stopped;
        if (fds[0].revents & POLLNVAL)
            return WaitResult::Failed;
        if (fds[0].revents)
            return WaitResult::Ready;
        if (timeoutMs >= 0 && Clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}

} // namespace platform
