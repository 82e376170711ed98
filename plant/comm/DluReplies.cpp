#include "plant/comm/DluReplies.h"

#include <algorithm>
#include <cstring>

#include "plant/store/HistoryFile.h"
#include "platform/Time.h"

namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void GetSampling(const uint8_t* p, DluSampling& s)
{
    s.realTimeInterval = Get32(p);
    s.dailyInterval = Get32(p + 4);
    s.weeklyInterval = Get32(p + 8);
    s.monthlyInterval = Get32(p + 12);
    s.yearlyInterval = Get32(p + 16);
    s.tcpPort = Get32(p + 20);
}

void GetNetwork(const uint8_t* p, DluNetSettings& n)
{
    n.ip = Get32(p);
    n.mask = Get32(p + 4);
    n.gateway = Get32(p + 8);
    n.dns = Get32(p + 12);
    n.port = Get32(p + 16);
    std::memcpy(n.mac, p + 20, 12);
}

void GetSample(const uint8_t* p, int64_t time, InvSample& s)
{
    s = {};
    s.time = CTime(time);
    s.temperature = static_cast<int16_t>(Get16(p + 8));
    s.Vpv = Get16(p + 10);
    s.Vpv1 = Get16(p + 12);
    s.Vpv2 = Get16(p + 14);
    s.Vpv3 = Get16(p + 16);
    s.Iac = Get16(p + 18);
    s.Vac = Get16(p + 20);
    s.Fac = Get16(p + 22);
    s.Pac = Get16(p + 24);
    s.warningCode = Get16(p + 26);
    s.ETotal = Get32(p + 28);
    s.hTotal = Get32(p + 32);
    s.mode = Get16(p + 36);
    s.EToday = Get32(p + 40);
    s.errorBits = Get32(p + 44);
    s.Ipv1 = Get16(p + 48);
    s.Ipv2 = Get16(p + 50);
    s.Ipv3 = Get16(p + 52);
}

void GetBlock(const uint8_t* p, InvSample3P& b)
{
    for (int i = 0; i < 3; ++i) {
        b.Iac[i] = Get16(p + 2 * i);
        b.Vac[i] = Get16(p + 6 + 2 * i);
        b.Fac[i] = Get16(p + 12 + 2 * i);
        b.Pac[i] = Get16(p + 18 + 2 * i);
        b.ETotal[i] = Get32(p + 24 + 4 * i);
    }
}

} // namespace

bool CDluReplies::IsSampleTimeValid(int64_t seconds)
{
    // The same range the history files accept.
    return CRecordFile::RecordTimes().Holds(CTime(seconds));
}

DluReceiveResult CDluReplies::DecodeHello(const uint8_t* d, size_t length, DluHelloInfo& out)
{
    if (length < kHelloLength)
        return DluReceiveResult::TooShort;
    DluHelloInfo info{};
    // Control bytes in a name: no DLU sends them.
    if (!NormalizeSerial(info.model, d + 2, 16) || !NormalizeSerial(info.serial, d + 18, 16))
        return DluReceiveResult::WrongReply;
    DeviceSerial(info.deviceSerial, d + 18, 16);
    out = info;
    out.inverterCount = d[1];
    out.memoryFree = Get32(d + 34);
    out.memoryUsed = Get32(d + 38);
    out.firmware = Get16(d + 42);
    GetSampling(d + 44, out.sampling);
    GetNetwork(d + 65, out.network);  // overlaps the sampling block by three bytes on the wire
    return DluReceiveResult::Ok;
}

DluReceiveResult CDluReplies::DecodeInverterInfo(const uint8_t* d, size_t length, InvRecord* target)
{
    const bool threePhase = length != kInfoLength1P;
    if (length < (threePhase ? kInfoLength3P : kInfoLength1P))
        return DluReceiveResult::TooShort;
    if (!target)
        return DluReceiveResult::Ok;
    const int codes = threePhase ? 48 : 32;
    char model[16];
    char serial[16];
    if (!NormalizeSerial(model, d + 1, 16) || !NormalizeSerial(serial, d + 17, 16))
        return DluReceiveResult::WrongReply;
    std::memcpy(target->model, model, 16);
    std::memcpy(target->serial, serial, 16);
    DeviceSerial(target->deviceSerial, d + 17, 16);
    std::memset(target->dataDesc, 0, sizeof target->dataDesc);
    std::memset(target->paramDesc, 0, sizeof target->paramDesc);
    std::memcpy(target->dataDesc, d + 33, codes);
    std::memcpy(target->paramDesc, d + 33 + codes, 32);
    target->dataDescCount = static_cast<uint8_t>(codes);
    target->paramDescCount = 32;
    target->threePhase = threePhase ? 1 : 0;
    return DluReceiveResult::Ok;
}

DluReceiveResult CDluReplies::DecodeRealtime(const uint8_t* d, size_t length, InvSample* sample, InvSample3P* block,
                                             uint8_t* linkState)
{
    if (length < (block ? kRealtimeLength3P : kRealtimeLength1P))
        return DluReceiveResult::TooShort;
    // The time is checked as it comes, before anything computes with it.
    const uint64_t raw = Get32(d + 2) | static_cast<uint64_t>(Get32(d + 6)) << 32;
    const int64_t time = static_cast<int64_t>(raw);
    if (!IsSampleTimeValid(time))
        return DluReceiveResult::BadTime;
    if (linkState)
        *linkState = d[1] ? kLinkOnline : kLinkOffline;
    if (sample)
        GetSample(d + 2, time, *sample);
    if (block)
        GetBlock(d + 82, *block);
    return DluReceiveResult::Ok;
}

DluReceiveResult CDluReplies::DecodeParamWords(const uint8_t* d, size_t length, uint8_t* words, size_t capacity)
{
    if (length < kParamHead)
        return DluReceiveResult::TooShort;
    const size_t n = std::min(length - kParamHead, capacity);
    if (n && words)
        std::memcpy(words, d + 1, n);
    return DluReceiveResult::Ok;
}

DluReceiveResult CDluReplies::DecodeMemoryStatus(const uint8_t* d, size_t length, uint32_t* used, uint32_t* free)
{
    if (length < kMemoryLength)
        return DluReceiveResult::TooShort;
    if (free)
        *free = Get32(d + 1);
    if (used)
        *used = Get32(d + 5);
    return DluReceiveResult::Ok;
}
