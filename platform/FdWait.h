#pragma once
#include <poll.h>

namespace platform {

class Event;

enum class WaitResult { Ready, TimedOut, Stopped, Failed };

// Waits until fd reports one of events (POLLIN, POLLOUT), the stop event is
// set, or timeoutMs pass (< 0: no limit). A stop event that is already set
// wins over a ready descriptor. Errors and hang-ups on fd count as Ready, so
// that the following read or write reports them.
WaitResult WaitFd(int fd, short events, const Event* stop, int timeoutMs);

} // namespace platform
