#pragma once
// One serial (COM) port of an RS-485 bus: raw 8N1 at the given speed, no flow
// control, held exclusively while open. Its operations are virtual so that a
// stand-in line can take its place.
#include <cstdint>
#include <string>

namespace platform {
class Event;
}

class CSeries {
public:
    CSeries() = default;
    virtual ~CSeries();
    CSeries(const CSeries&) = delete;
    CSeries& operator=(const CSeries&) = delete;

    // COM port n is the device named by TARX_COM<n>, else /dev/ttyS<n-1>.
    static std::string DeviceName(int32_t portNo);

    // 1 when the port was opened and set up, else 0. Parity and stop bits are
    // accepted for the caller's sake; the line always runs without parity and
    // with one stop bit.
    virtual uint32_t Open(int32_t portNo, uint32_t baudRate, uint8_t dataBits, uint8_t parity, uint8_t stopBits);
    virtual void Close();
    virtual bool IsOpen() const { return m_fd >= 0; }
    // The line failed since it was opened (the adapter was unplugged, the
    // other end hung up): it stays useless until it is opened again.
    virtual bool Failed() const { return m_failed; }
    // Why the last Open failed (an errno value), 0 after an open that worked.
    int OpenError() const { return m_openError; }

    // Reads up to count bytes. Returns when count bytes came, when the line
    // stays silent for the read time-out, when the total limit (time-out plus
    // 1 ms per byte) runs out, or at once when the stop event is set.
    virtual uint32_t Read(void* buffer, uint32_t count);
    // Writes count bytes; the number written.
    virtual uint32_t Write(const void* buffer, uint32_t count);
    // Read silence limit and write limit in ms; 0 when no port is open.
    virtual uint32_t SetTimeouts(uint32_t readTimeout, uint32_t writeTimeout);
    virtual void PurgeReceive();
    virtual void PurgeTransmit();
    virtual void SetDtr(int32_t on);
    // The event that ends a pending read at once (not owned).
    void SetStopEvent(const platform::Event* stop) { m_stop = stop; }

private:
    int m_fd = -1;
    bool m_failed = false;
    int m_openError = 0;
    uint32_t m_readTimeout = 1200;
    uint32_t m_writeTimeout = 1200;
    const platform::Event* m_stop = nullptr;
};
