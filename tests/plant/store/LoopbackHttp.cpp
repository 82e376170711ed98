#include "tests/plant/store/LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace store_test {

LoopbackHttp::LoopbackHttp(std::string reply) : m_reply(std::move(reply))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttp::~LoopbackHttp()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : m_silent)
        ::close(fd);
    if (m_listen >= 0)
        ::close(m_listen);
}

std::string LoopbackHttp::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttp::WaitRequests(size_t n, int ms)
{
    std::unique_lock guard(m_lock);
    m_arrived.wait_for(guard, std::chrono::milliseconds(ms), [&] { return m_lines.size() >= n; });
    return m_lines;
}

void LoopbackHttp::Serve()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 20) <= 0)
                continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard guard(m_lock);
            m_lines.push_back(request.substr(0, request.find("\r\n")));
        }
        m_arrived.notify_all();
        if (m_reply.empty()) {
            m_silent.push_back(fd);
            continue;
        }
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                             + std::to_string(m_reply.size()) + "\r\nConnection: close\r\n\r\n" + m_reply;
        for (size_t sent = 0; sent < answer.size();) {
            ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }
}

} // namespace store_test
