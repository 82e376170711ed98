#include "plant/WorkerThreads.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

CWorkerThreads::CWorkerThreads(TraceSink trace)
    : m_trace(std::move(trace))
{
}

CWorkerThreads::~CWorkerThreads()
{
    JoinAll();
}

CWorkerThreads::Id CWorkerThreads::Start(std::string name, std::function<void()> body)
{
    std::vector<std::thread> finished;
    Id id = 0;
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->claimed && it->ended->load()) {
                finished.push_back(std::move(it->thread));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        auto ended = std::make_shared<std::atomic<bool>>(false);
        Entry& entry = m_entries.emplace_back(Entry{m_nextId, name, ended, {}});
        try {
            entry.thread = std::thread([this, name, body = std::move(body), ended] {
                Run(name, body);
                ended->store(true);
            });
            id = m_nextId++;
        } catch (const std::system_error& e) {
            m_entries.pop_back();
            Trace(name + " not started: " + e.what() + "\n");
        }
    }
    // A JoinAll that is waiting takes the new thread too.
    m_joined.notify_all();
    for (auto& t : finished)
        t.join();
    return id;
}

void CWorkerThreads::Join(Id id)
{
    if (id == 0)
        return;
    std::unique_lock guard(m_lock);
    auto find = [&] { return std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; }); };
    auto it = find();
    if (it == m_entries.end())
        return;
    if (it->claimed) {
        m_joined.wait(guard, [&] { return find() == m_entries.end(); });
        return;
    }
    JoinClaimed(guard, it);
}

void CWorkerThreads::JoinAll()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.claimed; });
        if (it != m_entries.end())
            JoinClaimed(guard, it);
        else if (m_entries.empty())
            return;
        else
            m_joined.wait(guard);  // others are joining the rest
    }
}

int CWorkerThreads::Count() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_entries.size());
}

void CWorkerThreads::JoinClaimed(std::unique_lock<std::mutex>& guard, Entries::iterator it)
{
    it->claimed = true;
    guard.unlock();
    // Only the claimer removes a claimed entry, so the iterator stays valid.
    it->thread.join();
    guard.lock();
    m_entries.erase(it);
    m_joined.notify_all();
}

void CWorkerThreads::Run(const std::string& name, const std::function<void()>& body) const
{
    // Named for top, ps and the load script's split by thread (15 bytes at most).
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    try {
        body();
    } catch (const std::exception& e) {
        Trace(name + " ended: " + e.what() + "\n");
    } catch (...) {
        Trace(name + " ended: unknown exception\n");
    }
}

void CWorkerThreads::Trace(const std::string& line) const
{
    // Nothing may escape from here: it would end the process.
    try {
        if (m_trace)
            m_trace(line);
    } catch (...) {
    }
}
