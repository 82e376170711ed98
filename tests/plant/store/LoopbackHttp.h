#pragma once
// A small HTTP server on 127.0.0.1 for the upload tests: it records each
// request line and answers with a fixed body, or not at all.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace store_test {

class LoopbackHttp {
public:
    // An empty reply means the server reads the request and never answers.
    explicit LoopbackHttp(std::string reply);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    // Waits up to ms for at least n requests; gives their request lines.
    std::vector<std::string> WaitRequests(size_t n, int ms);

private:
    void Serve();

    std::string m_reply;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_lines;
    std::vector<int> m_silent;  // connections held open without an answer
    std::thread m_thread;
};

} // namespace store_test
