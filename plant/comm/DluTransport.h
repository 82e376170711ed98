#pragma once
#include <cstdint>

// What the DLU protocol needs of a connection: the TCP client in the
// program, a stand-in where a test or a fuzz target plays the DLU.
class CDluTransport {
public:
    static constexpr int kLost = -94;     // peer closed, or the connection failed
    static constexpr int kNoData = -10;   // nothing came within the limit
    static constexpr int kStopped = -1;   // the stop event was set

    virtual ~CDluTransport() = default;

    // address: IPv4, first octet in the low byte. 1 connected, 0 not.
    virtual int Connect(uint32_t address, uint16_t port) = 0;
    // Why the last Connect failed (an errno value); 0 when it did not, or
    // when a stop cut it short.
    virtual int ConnectError() const { return 0; }
    // The whole buffer, or kLost / kStopped; 0 for an empty buffer.
    virtual int Send(const void* buffer, int length) = 0;
    // Waits up to limitMs for data: bytes received (1..capacity), kLost,
    // kNoData or kStopped.
    virtual int Recv(void* buffer, int capacity, int limitMs) = 0;
    // Drops whatever has arrived and not been read (left over from a bad reply).
    virtual void Discard() = 0;
    virtual void Close() = 0;
};
