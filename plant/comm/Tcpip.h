#pragma once
#include <cstdint>

#include "plant/Timing.h"
#include "plant/comm/DluTransport.h"

namespace platform {
class Event;
}

// TCP transport of the DLU protocol: one client connection. Every wait
// watches the stop event as well, so closing the document cuts it short.
class CTcpip : public CDluTransport {
public:
    // 0.0.0.0 and the broadcast address are never a DLU.
    static bool IsUsableAddress(uint32_t address) { return address != 0 && address != 0xFFFFFFFFu; }

    CTcpip(const platform::Event& stop, const Timing& timing);
    ~CTcpip() override;
    CTcpip(const CTcpip&) = delete;
    CTcpip& operator=(const CTcpip&) = delete;

    // address: IPv4, first octet in the low byte. 1 connected, 0 not. The
    // socket of an earlier attempt is closed first.
    int Connect(uint32_t address, uint16_t port) override;
    int ConnectError() const override { return m_connectError; }
    // The whole buffer, or kLost / kStopped; 0 for an empty buffer.
    int Send(const void* buffer, int length) override;
    // Waits up to limitMs for data: bytes received (1..capacity), kLost,
    // kNoData or kStopped.
    int Recv(void* buffer, int capacity, int limitMs) override;
    // Drops whatever has arrived and not been read (left over from a bad reply).
    void Discard() override;
    void Close() override;

private:
    const platform::Event& m_stop;
    const Timing& m_timing;
    int m_socket = -1;
    int m_connectError = 0;
};
