#pragma once
// Helpers of the RS-485 tests: hex byte strings and a protocol object whose
// port is a pseudo-terminal that the test talks to directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "plant/comm/CommProto.h"
#include "platform/Event.h"
#include "tests/sim/PtyPort.h"

inline std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
    return out;
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame from a device to the PC, checksum made here from the wire rule.
inline std::vector<uint8_t> DeviceFrame(uint8_t control, uint8_t function, const std::vector<uint8_t>& data,
                                        uint16_t destination = 0x0100)
{
    std::vector<uint8_t> f = {0xAA, 0x55, 0x00, 0x03, static_cast<uint8_t>(destination >> 8),
                              static_cast<uint8_t>(destination), control, function, static_cast<uint8_t>(data.size())};
    f.insert(f.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : f)
        sum += b;
    f.push_back(static_cast<uint8_t>(sum >> 8 & 0xFF));
    f.push_back(static_cast<uint8_t>(sum & 0xFF));
    return f;
}

// The same frame with its checksum off by one.
inline std::vector<uint8_t> WithBadSum(std::vector<uint8_t> frame)
{
    frame.back() ^= 1;
    return frame;
}

struct ProtoOnPty {
    sim::PtyPort pty;
    platform::Event stop;
    CCommProto proto;

    explicit ProtoOnPty(CCorvantaDoc* doc = nullptr, uint32_t readTimeout = 100)
    {
        pty.ExportAs(9);
        proto.Attach(doc, &stop);
        EXPECT_EQ(proto.OpenPort(9, 9600, 8, 0, 1), 1u);
        proto.Port().SetTimeouts(readTimeout, 1200);
    }
    std::vector<uint8_t> Sent() { return pty.ReadQuiet(20); }
};
