#pragma once
#include <filesystem>
#include <mutex>

// The one lock of the history, index, sensor and error files under a root
// folder. Recorders, the upkeep worker and every reader hold it while they
// touch those files, so nobody sees a half-written file or loses an append.
// It may be taken again by the thread that holds it; the store's lock is
// never taken while it is held, nor it while the store's lock is held.
class CHistoryLock {
public:
    explicit CHistoryLock(const std::filesystem::path& root);
    CHistoryLock(const CHistoryLock&) = delete;
    CHistoryLock& operator=(const CHistoryLock&) = delete;

    // The mutex of a root folder; the same for every spelling of the folder.
    static std::recursive_mutex& MutexFor(const std::filesystem::path& root);

private:
    std::lock_guard<std::recursive_mutex> m_guard;
};
