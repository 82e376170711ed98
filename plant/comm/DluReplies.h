#pragma once
#include <cstddef>
#include <cstdint>

#include "plant/Records.h"
#include "plant/comm/DluFrameParser.h"

// What a DLU tells about itself in its hello reply.
struct DluHelloInfo {
    char model[16];
    char serial[16];
    SerialBytes deviceSerial;  // as the DLU sent it
    int32_t inverterCount;
    uint32_t memoryUsed;
    uint32_t memoryFree;
    uint16_t firmware;
    DluSampling sampling;
    DluNetSettings network;
};

// Decoders of the DLU replies. Each takes the data of a reply whose command
// and status 0 were checked, with its length, and reads nothing beyond it:
// Ok, or TooShort when the reply lacks data it needs (the outputs are then
// left alone), or BadTime for a sample time no calendar of ours holds, or
// WrongReply for a name that holds control bytes (left alone as well).
class CDluReplies {
public:
    // Hello (0x02): 97 bytes; the network block begins at offset 65.
    static DluReceiveResult DecodeHello(const uint8_t* data, size_t length, DluHelloInfo& out);
    // Inverter information (0x12): 97 bytes for a single-phase inverter,
    // at least 113 for a three-phase one. target may be null.
    static DluReceiveResult DecodeInverterInfo(const uint8_t* data, size_t length, InvRecord* target);
    // Real-time data (0x14): 58 bytes, 118 when the three-phase block is
    // asked for (block not null). Any output may be null.
    static DluReceiveResult DecodeRealtime(const uint8_t* data, size_t length, InvSample* sample,
                                           InvSample3P* block, uint8_t* linkState);
    // Parameter words (0x16): at least 17 bytes; the (length - 17) bytes
    // from offset 1 go to words, at most capacity of them.
    static DluReceiveResult DecodeParamWords(const uint8_t* data, size_t length, uint8_t* words, size_t capacity);
    // Memory status (0x42): 9 bytes, memory free then memory used.
    static DluReceiveResult DecodeMemoryStatus(const uint8_t* data, size_t length, uint32_t* used, uint32_t* free);

    // A device-given sample time that the program takes: 2000-01-01 00:00 to
    // 2100-01-01 00:00 local time, both included.
    static bool IsSampleTimeValid(int64_t seconds);

    static constexpr size_t kHelloLength = 97;
    static constexpr size_t kInfoLength1P = 97;
    static constexpr size_t kInfoLength3P = 113;
    static constexpr size_t kRealtimeLength1P = 58;
    static constexpr size_t kRealtimeLength3P = 118;
    static constexpr size_t kParamHead = 17;
    static constexpr size_t kMemoryLength = 9;
};
