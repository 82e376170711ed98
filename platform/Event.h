#pragma once
#include <condition_variable>
#include <mutex>

namespace platform {

// Manual-reset event: stays set until Reset; Wait returns at once while set.
class Event {
public:
    Event() = default;
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event is (or becomes) set within ms milliseconds; ms < 0 waits forever.
    bool Wait(int ms) const;
    // A descriptor that is readable exactly while the event is set, so that
    // poll() can watch the event beside a port or socket (see WaitFd).
    // Made on first use; -1 when the system has none to give.
    int WakeFd() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cond;
    bool m_set = false;
    mutable int m_wakeFd = -1;
};

// Sleep of the calling thread.
void Sleep(int ms);

} // namespace platform

namespace platform {

// Process-wide named event: every call with the same name gives the same
// event, which lives until the process ends (like a named kernel event).
Event& NamedEvent(const char* name);

} // namespace platform
