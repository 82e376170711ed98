#pragma once
// The one owner of the program's worker threads: each starts, ends and is
// joined here, and an exception that escapes a thread's body ends that
// thread with one trace line instead of the process.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CWorkerThreads {
public:
    // A started thread; 0 names none.
    using Id = uint64_t;
    using TraceSink = std::function<void(const std::string& line)>;

    explicit CWorkerThreads(TraceSink trace);
    // Joins what is still running: every body must end on its own stop condition.
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Runs body on a new thread. An exception that escapes it is traced as
    // "<name> ended: <reason>\n". Threads that have ended are joined here,
    // so that short-lived ones do not pile up. 0 (and a trace line) when the
    // system gives no thread.
    Id Start(std::string name, std::function<void()> body);
    // Returns once the thread has ended; at once for 0 or a thread already
    // joined. Never called from the thread's own body.
    void Join(Id id);
    // Returns once every thread, those started meanwhile too, has ended.
    void JoinAll();
    // Threads started and not yet joined.
    int Count() const;

private:
    struct Entry {
        Id id;
        std::string name;
        std::shared_ptr<std::atomic<bool>> ended;
        std::thread thread;
        bool claimed = false;  // a caller is joining it
    };
    using Entries = std::list<Entry>;

    void Run(const std::string& name, const std::function<void()>& body) const;
    void Trace(const std::string& line) const;
    // Joins a claimed entry outside the lock and removes it.
    void JoinClaimed(std::unique_lock<std::mutex>& guard, Entries::iterator it);

    TraceSink m_trace;
    mutable std::mutex m_lock;
    std::condition_variable m_joined;
    Entries m_entries;
    Id m_nextId = 1;
};
