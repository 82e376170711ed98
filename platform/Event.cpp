#include "platform/Event.h"

#include <chrono>
#include <thread>

namespace platform {

void Event::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_cond.notify_all();
}

void Event::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool Event::Wait(int ms) const
{
    std::unique_lock lock(m_mutex);
    if (ms < 0) {
        m_cond.wait(lock, [this] { return m_set; });
        return true;
    }
    return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_set; });
}

void Sleep(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform

#include <map>
#include <memory>
#include <string>

namespace platform {

Event& NamedEvent(const char* name)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Event>> events;
    std::lock_guard guard(lock);
    auto& slot = events[name ? name : ""];
    if (!slot)
        slot = std::make_unique<Event>();
    return *slot;
}

} // namespace platform
