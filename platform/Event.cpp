#include "platform/Event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace platform {

namespace {

void Signal(int fd)
{
    uint64_t one = 1;
    ssize_t n = ::write(fd, &one, sizeof one);
    (void)n;
}

void Drain(int fd)
{
    uint64_t count;
    ssize_t n = ::read(fd, &count, sizeof count);
    (void)n;
}

} // namespace

Event::~Event()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void Event::Set()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_set && m_wakeFd >= 0)
            Signal(m_wakeFd);
        m_set = true;
    }
    m_cond.notify_all();
}

void Event::Reset()
{
    std::lock_guard lock(m_mutex);
    if (m_set && m_wakeFd >= 0)
        Drain(m_wakeFd);
    m_set = false;
}

int Event::WakeFd() const
{
    std::lock_guard lock(m_mutex);
    if (m_wakeFd < 0) {
        m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_wakeFd >= 0 && m_set)
            Signal(m_wakeFd);
    }
    return m_wakeFd;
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
