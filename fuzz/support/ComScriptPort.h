#pragma once
// A stand-in RS-485 line for fuzzing: every request that the program writes
// is answered from a script of bytes, and a read of an empty line is silence
// at once. Script, one entry per request:
//   op 0x00..0x7F  op raw bytes follow, put on the line as they are
//   op 0x80..0xFF  a frame in reply to the request: its control, its function
//                  + 0x80 and destination 0x0100, unless op bit 0x40 (function
//                  byte follows) or 0x20 (destination byte follows) says
//                  otherwise; then the length n and n data bytes; bit 0x10
//                  spoils its checksum.
// An exhausted script answers nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "plant/comm/Series.h"

class CComScriptPort : public CSeries {
public:
    CComScriptPort(const uint8_t* script, std::size_t size) : m_script(script), m_size(size) {}

    uint32_t Open(int32_t portNo, uint32_t baudRate, uint8_t dataBits, uint8_t parity, uint8_t stopBits) override;
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t SetTimeouts(uint32_t, uint32_t) override { return m_open ? 1 : 0; }
    void PurgeReceive() override { m_line.clear(); }
    void PurgeTransmit() override {}
    void SetDtr(int32_t) override {}

    // The next script byte (0 once it is exhausted), for the harness's own choices.
    uint8_t Take();
    bool Exhausted() const { return m_pos >= m_size; }
    // Requests written so far.
    int Requests() const { return m_requests; }

private:
    void Answer(const uint8_t* request, uint32_t count);

    const uint8_t* m_script;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_open = false;
    int m_requests = 0;
    std::deque<uint8_t> m_line;
};
