#pragma once
// inotify for tests: watches paths and hands over, without waiting, the
// events that came since the last look.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace testing_support {

class FileWatch {
public:
    FileWatch() : m_fd(inotify_init1(IN_NONBLOCK)) {}
    ~FileWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    void Add(const std::string& path, uint32_t mask) { inotify_add_watch(m_fd, path.c_str(), mask); }

    // Calls each(mask, name) for every event since the last call; the name
    // is empty for the watched path itself.
    void TakeEvents(const std::function<void(uint32_t, std::string_view)>& each)
    {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                each(e->mask, e->len > 0 ? std::string_view(e->name) : std::string_view());
                at += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    int m_fd;
};

} // namespace testing_support
