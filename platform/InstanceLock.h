#pragma once
#include <filesystem>

namespace platform {

// Keeps a second copy of the program from working in the same folder: an
// exclusive lock on a file there, held until Release or destruction. The
// system drops the lock when the process ends, however it ends.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object now holds the lock on path (created when
    // missing); false when another holder has it or the file cannot be opened.
    bool Acquire(const std::filesystem::path& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // errno of a lock file that could not be opened; 0 when another holder
    // has the lock.
    int LastError() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

} // namespace platform
