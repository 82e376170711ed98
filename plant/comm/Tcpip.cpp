#include "plant/comm/Tcpip.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/Event.h"
#include "platform/FdWait.h"

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

CTcpip::CTcpip(const platform::Event& stop, const Timing& timing) : m_stop(stop), m_timing(timing) {}

CTcpip::~CTcpip()
{
    Close();
}

void CTcpip::Close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

void CTcpip::Discard()
{
    if (m_socket < 0)
        return;
    char buf[512];
    while (::recv(m_socket, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
}

int CTcpip::Connect(uint32_t address, uint16_t port)
{
    Close();
    auto failed = [&](int error) {
        m_connectError = error;
        Close();
        return 0;
    };
    if (!IsUsableAddress(address))
        return failed(EADDRNOTAVAIL);

    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address;  // its bytes are already in network order

    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return failed(errno);
    m_connectError = 0;
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0)
        return 1;
    if (errno != EINPROGRESS && errno != EINTR)
        return failed(errno);
    switch (platform::WaitFd(m_socket, POLLOUT, &m_stop, m_timing.tcpConnectLimit)) {
    case platform::WaitResult::Ready: break;
    case platform::WaitResult::TimedOut: return failed(ETIMEDOUT);
    case platform::WaitResult::Stopped: return failed(0);
    default: return failed(errno);
    }
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        return failed(errno);
    if (error != 0)
        return failed(error);
    return 1;
}

int CTcpip::Send(const void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (m_socket < 0)
        return kLost;
    const auto* p = static_cast<const char*>(buffer);
    int sent = 0;
    // A peer that stops reading may hold a send up only as long as a reply may take.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timing.tcpReceiveLimit);
    while (sent < length) {
        ssize_t n = ::send(m_socket, p + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            switch (platform::WaitFd(m_socket, POLLOUT, &m_stop, MsLeft(deadline))) {
            case platform::WaitResult::Ready:
                continue;
            case platform::WaitResult::Stopped:
                return kStopped;
            default:
                return kLost;
            }
        }
        return kLost;
    }
    return sent;
}

int CTcpip::Recv(void* buffer, int capacity, int limitMs)
{
    if (m_socket < 0)
        return kLost;
    if (capacity <= 0)
        return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs < 0 ? 0 : limitMs);
    for (;;) {
        ssize_t n = ::recv(m_socket, buffer, static_cast<size_t>(capacity), 0);
        if (n > 0)
            return static_cast<int>(n);
        if (n == 0)
            return kLost;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return kLost;
        switch (platform::WaitFd(m_socket, POLLIN, &m_stop, MsLeft(deadline))) {
        case platform::WaitResult::Ready:
            continue;
        case platform::WaitResult::Stopped:
            return kStopped;
        case platform::WaitResult::TimedOut:
            return kNoData;
        default:
            return kLost;
        }
    }
}
