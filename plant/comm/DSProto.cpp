#include "plant/comm/DSProto.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/Event.h"
#include "platform/Shared.h"
#include "platform/TimeZone.h"

using platform::LoadShared;
using platform::StoreShared;

namespace {

constexpr int kChunk = 512;

// Reply sizes below which a successful reply is too short to use.
constexpr uint16_t kHelloReply = 97;
constexpr uint16_t kInfoReply1P = 97;
constexpr uint16_t kInfoReply3P = 113;
constexpr uint16_t kRealtimeReply1P = 58;
constexpr uint16_t kRealtimeReply3P = 118;
constexpr uint16_t kParamReplyHead = 17;
constexpr uint16_t kMemoryReply = 9;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void Put16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF; p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF; }

// A serial field of the wire: up to 16 characters, zero-padded.
void PutSerial(uint8_t* p, const char* serial)
{
    std::memset(p, 0, 16);
    if (serial)
        std::memcpy(p, serial, strnlen(serial, 16));
}

void PutName(uint8_t* p, const std::u16string& name)
{
    size_t n = std::min<size_t>(name.size(), 31);  // 32 UTF-16 units with the terminator
    for (size_t i = 0; i < n; ++i)
        Put16(p + 2 * i, name[i]);
}

void PutTransition(uint8_t* p, const platform::ZoneTransition& t)
{
    const uint16_t fields[8] = {0, t.month, t.dayOfWeek, t.week, t.hour, t.minute, 0, 0};
    for (int i = 0; i < 8; ++i)
        Put16(p + 2 * i, fields[i]);
}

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

void GetSample(const uint8_t* p, InvSample& s)
{
    s = {};
    uint64_t t = Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32;
    s.time = CTime(static_cast<int64_t>(t));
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

const uint16_t* CrcTable()
{
    static const auto table = [] {
        struct T { uint16_t v[256]; } t{};
        for (int i = 0; i < 256; ++i) {
            uint16_t c = static_cast<uint16_t>(i << 8);
            for (int k = 0; k < 8; ++k)
                c = static_cast<uint16_t>(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
            t.v[i] = c;
        }
        return t;
    }();
    return table.v;
}

} // namespace

CDSProto::CDSProto(const platform::Event& stop, const Timing& timing)
    : m_stop(stop), m_timing(timing), m_transport(stop, timing)
{
    std::memset(m_replyData, 0, sizeof m_replyData);
    std::memset(m_requestData, 0, sizeof m_requestData);
    m_realtimeClock = m_enumerateClock = m_paramClock = CTime::GetCurrentTime();
}

CDSProto::~CDSProto() = default;

uint16_t CDSProto::Crc16(const uint8_t* data, size_t length, uint16_t crc)
{
    const uint16_t* table = CrcTable();
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>(crc << 8 ^ table[(crc >> 8 ^ data[i]) & 0xFF]);
    return crc;
}

size_t CDSProto::EncodeFrame(uint8_t command, const uint8_t* data, uint16_t length, uint8_t* out)
{
    out[0] = 0xAA;
    out[1] = 0x55;
    out[2] = command;
    out[3] = length >> 8;
    out[4] = length & 0xFF;
    if (length)
        std::memcpy(out + 5, data, length);
    uint16_t crc = Crc16(out, 5u + length);
    out[5 + length] = crc >> 8;
    out[6 + length] = crc & 0xFF;
    return 7u + length;
}

void CDSProto::BuildTimeBlock(uint8_t out[kTimeBlockSize], int64_t utcSeconds, int milliseconds)
{
    std::memset(out, 0, kTimeBlockSize);
    platform::TimeZoneRules z = platform::ReadTimeZoneRules(utcSeconds);
    Put32(out, static_cast<uint32_t>(z.bias));
    PutName(out + 4, z.standardName);
    PutTransition(out + 68, z.standardDate);
    Put32(out + 84, static_cast<uint32_t>(z.standardBias));
    PutName(out + 88, z.daylightName);
    PutTransition(out + 152, z.daylightDate);
    Put32(out + 168, static_cast<uint32_t>(z.daylightBias));

    time_t t = static_cast<time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const uint16_t now[8] = {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
                             static_cast<uint16_t>(tm.tm_wday),        static_cast<uint16_t>(tm.tm_mday),
                             static_cast<uint16_t>(tm.tm_hour),        static_cast<uint16_t>(tm.tm_min),
                             static_cast<uint16_t>(tm.tm_sec),         static_cast<uint16_t>(milliseconds)};
    for (int i = 0; i < 8; ++i)
        Put16(out + 172 + 2 * i, now[i]);
}

int CDSProto::Connect(uint32_t address, uint16_t port)
{
    if (m_stop.IsSet())
        return 0;
    m_connected = static_cast<uint32_t>(m_transport.Connect(address, port));
    if (m_connected) {
        m_hasConnected = 1;
        m_stop.Wait(m_timing.tcpConnectSettle);
    }
    return static_cast<int>(m_connected);
}

void CDSProto::Close()
{
    m_transport.Close();
}

void CDSProto::Disconnect()
{
    m_connected = 0;
    m_transport.Close();
}

bool CDSProto::SendFrame()
{
    uint8_t frame[kDataMax + 7];
    size_t size = EncodeFrame(m_requestCommand, m_requestData, m_requestLength, frame);
    if (m_transport.Send(frame, static_cast<int>(size)) != static_cast<int>(size)) {
        Disconnect();
        return false;
    }
    return true;
}

bool CDSProto::ReceiveFrame()
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timing.tcpReceiveLimit);
    uint8_t chunk[kChunk];
    m_receiveState = 1;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        int n = m_transport.Recv(chunk, kChunk, left > 0 ? static_cast<int>(left) : 0);
        if (n == CTcpip::kStopped)
            return false;
        if (n <= 0) {
            // Closed, failed, or silent for too long: the connection is gone.
            Disconnect();
            return false;
        }
        // A finished frame ends the receive; the rest of its chunk is dropped.
        for (int i = 0; i < n; ++i) {
            uint8_t b = chunk[i];
            switch (m_receiveState) {
            case 1:
                if (b == 0xAA)
                    m_receiveState = 2;
                break;
            case 2:
                // A repeated 0xAA may still start the frame.
                m_receiveState = b == 0x55 ? 3 : b == 0xAA ? 2 : 1;
                break;
            case 3:
                m_replyCommand = b;
                m_receiveState = 4;
                break;
            case 4:
                m_replyLength = static_cast<uint16_t>(b << 8);
                m_receiveState = 5;
                break;
            case 5:
                m_replyLength = static_cast<uint16_t>(m_replyLength | b);
                if (m_replyLength > kDataMax) {
                    m_receiveState = 1;
                    return false;
                }
                m_receivedCount = 0;
                m_receiveState = m_replyLength ? 6 : 7;
                break;
            case 6:
                m_replyData[m_receivedCount++] = b;
                if (m_receivedCount == m_replyLength)
                    m_receiveState = 7;
                break;
            case 7:
                m_crc = static_cast<uint16_t>(b << 8);
                m_receiveState = 8;
                break;
            case 8: {
                m_crc = static_cast<uint16_t>(m_crc | b);
                m_receiveState = 1;
                uint8_t head[5] = {0xAA, 0x55, m_replyCommand, static_cast<uint8_t>(m_replyLength >> 8),
                                   static_cast<uint8_t>(m_replyLength & 0xFF)};
                return Crc16(m_replyData, m_replyLength, Crc16(head, 5)) == m_crc;
            }
            }
        }
    }
}

bool CDSProto::Request(uint8_t command, const uint8_t* data, uint16_t length, uint16_t minReply)
{
    m_outcome = Outcome::NoReply;
    if (!m_connected || length > kDataMax)
        return false;
    m_requestCommand = command;
    m_requestLength = length;
    if (length)
        std::memcpy(m_requestData, data, length);
    // Bytes still waiting belong to no request of ours.
    m_transport.Discard();
    if (!SendFrame())
        return false;
    if (command == 0x55) {
        // The network command has no reply.
        m_outcome = Outcome::Ok;
        return true;
    }
    if (!ReceiveFrame())
        return false;
    if (m_replyCommand != static_cast<uint8_t>(command + 1) || m_replyLength < 1)
        return false;
    if (m_replyData[0] != 0) {
        m_outcome = Outcome::Refused;
        return false;
    }
    if (m_replyLength < minReply)
        return false;
    m_outcome = Outcome::Ok;
    return true;
}

int CDSProto::Hello(DluHelloInfo& out)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    uint8_t block[kTimeBlockSize];
    BuildTimeBlock(block, ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
    if (!Request(0x01, block, kTimeBlockSize, kHelloReply))
        return 0;
    const uint8_t* d = m_replyData;
    out = {};
    out.inverterCount = d[1];
    std::memcpy(out.model, d + 2, 16);
    std::memcpy(out.serial, d + 18, 16);
    out.memoryFree = Get32(d + 34);
    out.memoryUsed = Get32(d + 38);
    out.firmware = Get16(d + 42);
    GetSampling(d + 44, out.sampling);
    GetNetwork(d + 65, out.network);  // overlaps the sampling block by three bytes on the wire
    return 1;
}

int CDSProto::GetInverterInfo(uint8_t index, InvRecord* target)
{
    if (!Request(0x11, &index, 1, kInfoReply1P))
        return 0;
    bool threePhase = m_replyLength != kInfoReply1P;
    if (threePhase && m_replyLength < kInfoReply3P) {
        m_outcome = Outcome::NoReply;
        return 0;
    }
    if (!target)
        return 1;
    const uint8_t* d = m_replyData;
    std::memcpy(target->model, d + 1, 16);
    std::memcpy(target->serial, d + 17, 16);
    int codes = threePhase ? 48 : 32;
    std::memset(target->dataDesc, 0, sizeof target->dataDesc);
    std::memset(target->paramDesc, 0, sizeof target->paramDesc);
    std::memcpy(target->dataDesc, d + 33, codes);
    std::memcpy(target->paramDesc, d + 33 + codes, 32);
    target->dataDescCount = static_cast<uint8_t>(codes);
    target->paramDescCount = 32;
    target->threePhase = threePhase ? 1 : 0;
    return 1;
}

int CDSProto::GetRealtimeData(const char* serial, InvSample* sample, uint8_t* linkState)
{
    return GetRealtimeDataEx(serial, sample, nullptr, linkState);
}

int CDSProto::GetRealtimeDataEx(const char* serial, InvSample* sample, InvSample3P* block, uint8_t* linkState)
{
    uint8_t s[16];
    PutSerial(s, serial);
    if (!Request(0x13, s, 16, block ? kRealtimeReply3P : kRealtimeReply1P))
        return 0;
    if (linkState)
        *linkState = m_replyData[1] ? kLinkOnline : kLinkOffline;
    if (sample)
        GetSample(m_replyData + 2, *sample);
    if (block)
        GetBlock(m_replyData + 82, *block);
    return 1;
}

int CDSProto::QueryInverter21(const char* serial, uint8_t* words, size_t capacity)
{
    uint8_t s[16];
    PutSerial(s, serial);
    if (!Request(0x15, s, 16, kParamReplyHead))
        return 0;
    size_t n = std::min<size_t>(m_replyLength - kParamReplyHead, capacity);
    if (n && words)
        std::memcpy(words, m_replyData + 1, n);
    return 1;
}

int CDSProto::WriteParams(const char* serial, const uint16_t words[10])
{
    uint8_t d[36];
    PutSerial(d, serial);
    for (int i = 0; i < 10; ++i)
        Put16(d + 16 + 2 * i, words[i]);
    return Request(0x21, d, sizeof d, 1) ? 1 : 0;
}

int CDSProto::RemoveInverter(const char* serial)
{
    uint8_t s[16];
    PutSerial(s, serial);
    return Request(0x31, s, 16, 1) ? 1 : 0;
}

int CDSProto::Reconnect()
{
    return Request(0x33, nullptr, 0, 1) ? 1 : 0;
}

int CDSProto::Reregister()
{
    return Request(0x35, nullptr, 0, 1) ? 1 : 0;
}

int CDSProto::SendResetTotals(const char* serial, uint8_t value)
{
    uint8_t d[17];
    PutSerial(d, serial);
    d[16] = value;
    return Request(0x37, d, sizeof d, 1) ? 1 : 0;
}

int CDSProto::ResetTotals()
{
    if (!m_current) {
        m_outcome = Outcome::NoReply;
        return 0;
    }
    return SendResetTotals(m_current->serial, 0);
}

int CDSProto::GetMemoryStatus(uint32_t* used, uint32_t* free)
{
    if (!Request(0x41, nullptr, 0, kMemoryReply))
        return 0;
    if (free)
        *free = Get32(m_replyData + 1);
    if (used)
        *used = Get32(m_replyData + 5);
    return 1;
}

int CDSProto::SetTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    uint8_t block[kTimeBlockSize];
    BuildTimeBlock(block, ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
    return Request(0x51, block, kTimeBlockSize, 1) ? 1 : 0;
}

int CDSProto::SetSampling(const DluSampling* sampling)
{
    if (!sampling)
        return 0;
    const uint32_t v[6] = {sampling->realTimeInterval, sampling->dailyInterval, sampling->weeklyInterval,
                           sampling->monthlyInterval,  sampling->yearlyInterval, sampling->tcpPort};
    uint8_t d[24];
    for (int i = 0; i < 6; ++i)
        Put32(d + 4 * i, v[i]);
    return Request(0x53, d, sizeof d, 1) ? 1 : 0;
}

int CDSProto::SetNet(const DluNetSettings* network)
{
    if (!network)
        return 0;
    const uint32_t v[5] = {network->ip, network->mask, network->gateway, network->dns, network->port};
    uint8_t d[32];
    for (int i = 0; i < 5; ++i)
        Put32(d + 4 * i, v[i]);
    std::memcpy(d + 20, network->mac, 12);
    return Request(0x55, d, sizeof d, 0) ? 1 : 0;
}

void CDSProto::BuildParamWords(const InvRecord& inv, uint16_t words[10], int* pending)
{
    std::memcpy(words, inv.paramWords, sizeof inv.paramWords);
    const ParamWriteQueue& q = inv.writeQueue;
    int count = std::clamp(q.count, 0, 10);
    for (int k = 0; k < count; ++k) {
        const ParamWriteEntry& e = q.entries[((q.getIndex % 10) + 10 + k) % 10];
        if ((e.code & 63) < 10)
            words[e.code & 63] = e.value;
    }
    if (pending)
        *pending = count;
}

void CDSProto::ApplyParamWrites(InvRecord& inv, int count)
{
    ParamWriteQueue& q = inv.writeQueue;
    for (; count > 0 && q.count > 0; --count) {
        q.getIndex = ((q.getIndex % 10) + 10) % 10;
        const ParamWriteEntry& e = q.entries[q.getIndex];
        if ((e.code & 63) < 10)
            inv.paramWords[e.code & 63] = e.value;
        q.getIndex = (q.getIndex + 1) % 10;
        --q.count;
    }
}

bool CDSProto::Due(CTime clock, CTime now, int64_t periodMs) const
{
    return (now - clock) * 1000 >= periodMs;
}

bool CDSProto::Waiting(int64_t retryAt, CTime now) const
{
    int64_t backoff = (m_timing.dluRequestBackoff + 999) / 1000;
    int64_t left = retryAt - now.GetTime();
    // A clock set back does not stretch the wait.
    return left > 0 && left <= backoff;
}

void CDSProto::BackOff(Action action, CTime now)
{
    int64_t until = now.GetTime() + (m_timing.dluRequestBackoff + 999) / 1000;
    if (action >= kParamWrite && action <= kRemove) {
        if (m_currentIndex >= 0 && m_currentIndex < kMaxDluInverters)
            m_inverterRetryAt[m_currentIndex][action - kParamWrite] = until;
    } else if (action >= 0 && action <= kNetwork) {
        m_dluRetryAt[action] = until;
    }
}

CDSProto::Action CDSProto::Pick(InvRecord* inv, int index, Action action)
{
    m_current = inv;
    m_currentIndex = index;
    return action;
}

CDSProto::Action CDSProto::NextAction(int intervalSeconds, DluRecord* dlu, CTime now)
{
    if (!m_connected)
        return m_hasConnected ? kConnect : kSchedule;

    if (dlu) {
        int count = std::clamp(LoadShared(dlu->inverterCount), 0, kMaxDluInverters);
        for (int i = 0; i < count; ++i) {
            InvRecord* inv = dlu->inverters[i];
            if (!inv)
                continue;
            const int64_t* retry = m_inverterRetryAt[i];
            if (LoadShared(inv->writeQueue.count) > 0 && !Waiting(retry[0], now))
                return Pick(inv, i, kParamWrite);
            if (LoadShared(inv->resetRequest) == kRequestPending && !Waiting(retry[1], now))
                return Pick(inv, i, kReset);
            if (LoadShared(inv->linkState) == kLinkRemoveRequested && !Waiting(retry[2], now))
                return Pick(inv, i, kRemove);
        }
        static constexpr struct {
            uint32_t DluRecord::*field;
            Action action;
        } requests[] = {
            {&DluRecord::reconnectRequest, kReconnect},   {&DluRecord::reregisterRequest, kReregister},
            {&DluRecord::memoryStatusRequest, kMemoryStatus}, {&DluRecord::clearDataRequest, kClearData},
            {&DluRecord::setTimeRequest, kSetTime},       {&DluRecord::samplingRequest, kSampling},
            {&DluRecord::networkRequest, kNetwork},
        };
        for (const auto& r : requests) {
            if (LoadShared(dlu->*r.field) != kRequestDone && !Waiting(m_dluRetryAt[r.action], now)) {
                // There is no clear-data command to send: the request is answered here.
                if (r.action == kClearData)
                    StoreShared(dlu->*r.field, kRequestDone);
                return r.action;
            }
        }
    }

    if (Due(m_paramClock, now, m_timing.dluParamPeriod)) {
        m_paramClock = now;
        return kParamWords;
    }
    if (Due(m_enumerateClock, now, m_timing.dluEnumeratePeriod)) {
        m_enumerateClock = now;
        return kEnumerate;
    }
    if (Due(m_realtimeClock, now, static_cast<int64_t>(intervalSeconds) * 1000)) {
        m_realtimeClock = now;
        return kRealtime;
    }
    return kSchedule;
}
