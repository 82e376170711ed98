#include "tests/sim/PtyPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sim {

PtyPort::PtyPort()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        throw std::runtime_error("cannot open " + m_slavePath);
    // Raw from the start: no echo of what the simulator writes.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPort::~PtyPort()
{
    ::close(m_slave);
    ::close(m_master);
}

void PtyPort::ExportAs(int portNo) const
{
    ::setenv(("TARX_COM" + std::to_string(portNo)).c_str(), m_slavePath.c_str(), 1);
}

termios PtyPort::Settings() const
{
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    return tio;
}

void PtyPort::Write(const std::vector<uint8_t>& bytes) const
{
    size_t put = 0;
    while (put < bytes.size()) {
        ssize_t n = ::write(m_master, bytes.data() + put, bytes.size() - put);
        if (n > 0) {
            put += static_cast<size_t>(n);
        } else {
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
}

std::size_t PtyPort::Unread() const
{
    int n = 0;
    return ::ioctl(m_slave, FIONREAD, &n) == 0 && n > 0 ? std::size_t(n) : 0;
}

std::vector<uint8_t> PtyPort::ReadQuiet(int waitMs) const
{
    std::vector<uint8_t> out;
    for (;;) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return out;
        uint8_t buf[512];
        ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            return out;
        out.insert(out.end(), buf, buf + n);
    }
}

} // namespace sim
