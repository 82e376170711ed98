// TCP client: connection attempts, sends and receives with their limits.
#include "plant/comm/Tcpip.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Event.h"
#include "tests/sim/DluSim.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007F;

// A loopback port that nothing listens on.
uint16_t ClosedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

TEST(TcpipThreads, ConnectSendReceiveAndLimits)
{
    platform::Event stop;
    Timing timing;
    timing.tcpConnectLimit = 1000;
    sim::DluSimulator dlu;
    CTcpip tcp(stop, timing);

    // Addresses that are never a DLU, and a port that refuses.
    EXPECT_EQ(tcp.Connect(0, dlu.Port()), 0);
    EXPECT_EQ(tcp.Connect(0xFFFFFFFF, dlu.Port()), 0);
    EXPECT_EQ(tcp.Connect(kLoopback, ClosedPort()), 0);
    EXPECT_EQ(tcp.Send("x", 1), CTcpip::kLost);

    ASSERT_EQ(tcp.Connect(kLoopback, dlu.Port()), 1);
    EXPECT_EQ(tcp.Send("", 0), 0);
    char buf[64];
    EXPECT_EQ(tcp.Recv(buf, sizeof buf, 50), CTcpip::kNoData);

    auto frame = sim::DluSimulator::Frame(0x41, {});
    ASSERT_EQ(tcp.Send(frame.data(), static_cast<int>(frame.size())), static_cast<int>(frame.size()));
    int n = tcp.Recv(buf, sizeof buf, 2000);
    ASSERT_GT(n, 5);
    EXPECT_EQ(static_cast<uint8_t>(buf[2]), 0x42);

    // A set stop event ends a wait at once.
    stop.Set();
    EXPECT_EQ(tcp.Recv(buf, sizeof buf, 60000), CTcpip::kStopped);
    stop.Reset();

    // The peer closes: the next receive reports a lost connection.
    dlu.DropAfter(0);
    ASSERT_EQ(tcp.Send(frame.data(), static_cast<int>(frame.size())), static_cast<int>(frame.size()));
    EXPECT_EQ(tcp.Recv(buf, sizeof buf, 2000), CTcpip::kLost);

    // A new attempt replaces the old socket.
    ASSERT_EQ(tcp.Connect(kLoopback, dlu.Port()), 1);
    ASSERT_EQ(tcp.Send(frame.data(), static_cast<int>(frame.size())), static_cast<int>(frame.size()));
    EXPECT_GT(tcp.Recv(buf, sizeof buf, 2000), 0);
    EXPECT_EQ(dlu.Connections(), 2);
}

TEST(TcpipThreads, StopEventEndsAConnectionAttempt)
{
    // A listener whose backlog is full leaves a further connect pending.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ASSERT_EQ(::listen(fd, 0), 0);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    uint16_t port = ntohs(sa.sin_port);

    platform::Event stop;
    Timing timing;
    timing.tcpConnectLimit = 3600 * 1000;  // only the event can end the attempt
    CTcpip filler(stop, timing);
    ASSERT_EQ(filler.Connect(kLoopback, port), 1);
    CTcpip tcp(stop, timing);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.Set();
    });
    EXPECT_EQ(tcp.Connect(kLoopback, port), 0);
    setter.join();
    ::close(fd);
}

} // namespace
