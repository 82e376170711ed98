#pragma once
// A pseudo-terminal standing in for a serial line: the program opens the
// slave device (through TARX_COM<n>), a simulator or test talks on the master.
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>
#include <vector>

namespace sim {

class PtyPort {
public:
    PtyPort();
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    int MasterFd() const { return m_master; }
    // Points TARX_COM<portNo> at the slave device.
    void ExportAs(int portNo) const;

    // The line settings as the program left them.
    termios Settings() const;

    void Write(const std::vector<uint8_t>& bytes) const;
    // Bytes written here that the program's port holds unread.
    std::size_t Unread() const;
    // What the program wrote, collected until waitMs of quiet.
    std::vector<uint8_t> ReadQuiet(int waitMs) const;

private:
    int m_master = -1;
    int m_slave = -1; // kept open so that the master never sees a hang-up
    std::string m_slavePath;
};

} // namespace sim
