#include "plant/comm/Series.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/FdWait.h"
#include "platform/Text.h"

namespace {

speed_t SpeedOf(uint32_t baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

tcflag_t SizeOf(uint8_t dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int MillisLeft(std::chrono::steady_clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A terminal that was hung up (an unplugged adapter) reads as empty for
// ever, and says so when polled.
bool HungUp(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

CSeries::~CSeries()
{
    if (IsOpen())
        CSeries::Close();
}

std::string CSeries::DeviceName(int32_t portNo)
{
    std::string var = platform::Format("TARX_COM%d", portNo);
    if (const char* dev = std::getenv(var.c_str()); dev && *dev)
        return dev;
    return platform::Format("/dev/ttyS%d", portNo - 1);
}

uint32_t CSeries::Open(int32_t portNo, uint32_t baudRate, uint8_t dataBits, uint8_t parity, uint8_t stopBits)
{
    if (IsOpen())
        Close();
    m_openError = ENODEV;
    if (portNo < 1)
        return 0;
    int fd = ::open(DeviceName(portNo).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return 0;
    }
    termios tio{};
    // A file that is not a terminal is no COM port; another program holding
    // the port exclusively makes the open above fail with EBUSY.
    if (::tcgetattr(fd, &tio) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        m_openError = errno;
        ::close(fd);
        return 0;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= SizeOf(dataBits) | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY); // 0x11 and 0x13 are data
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, SpeedOf(baudRate));
    ::cfsetospeed(&tio, SpeedOf(baudRate));
    ::tcsetattr(fd, TCSANOW, &tio);
    m_fd = fd;
    m_failed = false;
    m_openError = 0;
    SetTimeouts(1200, 1200);
    PurgeReceive();
    PurgeTransmit();
    SetDtr(1);
    return 1;
}

void CSeries::Close()
{
    if (!IsOpen())
        return;
    PurgeReceive();
    PurgeTransmit();
    SetDtr(0);
    // Exclusive mode would outlive this descriptor while others hold the line.
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

uint32_t CSeries::Read(void* buffer, uint32_t count)
{
    if (!IsOpen())
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_readTimeout + count);
    uint32_t got = 0;
    while (got < count) {
        int wait = std::min<int>(static_cast<int>(m_readTimeout), MillisLeft(deadline));
        const platform::WaitResult ready = platform::WaitFd(m_fd, POLLIN, m_stop, wait);
        if (ready == platform::WaitResult::Failed)
            m_failed = true;
        if (ready != platform::WaitResult::Ready)
            break;
        ssize_t n = ::read(m_fd, out + got, count - got);
        if (n > 0) {
            got += static_cast<uint32_t>(n);
        } else if (n < 0 ? errno != EAGAIN && errno != EINTR : HungUp(m_fd)) {
            m_failed = true; // the line went away
            break;
        } else if (n == 0) {
            break; // without VMIN a terminal reads nothing at times: silence
        }
    }
    return got;
}

uint32_t CSeries::Write(const void* buffer, uint32_t count)
{
    if (!IsOpen())
        return 0;
    auto* in = static_cast<const unsigned char*>(buffer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_writeTimeout + count);
    uint32_t put = 0;
    while (put < count) {
        ssize_t n = ::write(m_fd, in + put, count - put);
        if (n > 0) {
            put += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            m_failed = true;
            break;
        }
        if (platform::WaitFd(m_fd, POLLOUT, nullptr, MillisLeft(deadline)) != platform::WaitResult::Ready)
            break;
    }
    return put;
}

uint32_t CSeries::SetTimeouts(uint32_t readTimeout, uint32_t writeTimeout)
{
    if (!IsOpen())
        return 0;
    m_readTimeout = readTimeout;
    m_writeTimeout = writeTimeout;
    return 1;
}

void CSeries::PurgeReceive()
{
    if (IsOpen())
        ::tcflush(m_fd, TCIFLUSH);
}

void CSeries::PurgeTransmit()
{
    if (IsOpen())
        ::tcflush(m_fd, TCOFLUSH);
}

void CSeries::SetDtr(int32_t on)
{
    if (!IsOpen())
        return;
    int bits = TIOCM_DTR;
    // Lines without modem control (a pseudo-terminal) refuse this; that is fine.
    ::ioctl(m_fd, on == 1 ? TIOCMBIS : TIOCMBIC, &bits);
}
