#include "plant/comm/DSProto.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/Event.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "platform/TimeZone.h"

using platform::LoadShared;
using platform::StoreShared;

namespace {

constexpr int kChunk = 512;

void Put16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF; p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF; }

// A serial field of the wire: the 16 bytes the DLU sent for the inverter,
// padding and all (InvRecord::deviceSerial), not its text: a DLU knows its
// inverters by those bytes.
void PutSerial(uint8_t* p, const SerialBytes& serial)
{
    std::memcpy(p, serial.bytes, sizeof serial.bytes);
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

} // namespace

CDSProto::CDSProto(const platform::Event& stop, const Timing& timing, CDluTransport* transport)
    : m_stop(stop), m_timing(timing), m_tcp(stop, timing), m_transport(transport ? *transport : m_tcp)
{
    std::memset(m_requestData, 0, sizeof m_requestData);
    m_realtimeClock = m_enumerateClock = m_paramClock = Clock::now();
}

CDSProto::~CDSProto() = default;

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

DluReceiveResult CDSProto::ReceiveFrame()
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timing.tcpReceiveLimit);
    uint8_t chunk[kChunk];
    m_parser.Reset();
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        int n = m_transport.Recv(chunk, kChunk, left > 0 ? static_cast<int>(left) : 0);
        if (n == CDluTransport::kStopped)
            return DluReceiveResult::Stopped;
        if (n <= 0) {
            // Closed, failed, or silent for too long: the connection is gone.
            const bool cut = m_parser.InFrame();
            Disconnect();
            if (n != CDluTransport::kNoData)
                return DluReceiveResult::Lost;
            return cut ? DluReceiveResult::TooShort : DluReceiveResult::Silence;
        }
        // A finished frame ends the receive; the rest of its chunk is dropped.
        switch (m_parser.Feed(chunk, static_cast<size_t>(n), nullptr)) {
        case CDluFrameParser::Result::NeedMore: break;
        case CDluFrameParser::Result::Frame: return DluReceiveResult::Ok;
        case CDluFrameParser::Result::BadCrc: return DluReceiveResult::BadCrc;
        case CDluFrameParser::Result::TooLong: return DluReceiveResult::TooLong;
        }
    }
}

DluReceiveResult CDSProto::Request(uint8_t command, const uint8_t* data, uint16_t length)
{
    if (!m_connected || length > kDataMax)
        return DluReceiveResult::Stopped;
    m_requestCommand = command;
    m_requestLength = length;
    if (length)
        std::memcpy(m_requestData, data, length);
    // Bytes still waiting belong to no request of ours.
    m_transport.Discard();
    if (!SendFrame())
        return DluReceiveResult::Lost;
    // The network command has no reply.
    if (command == 0x55)
        return DluReceiveResult::Ok;
    DluReceiveResult r = ReceiveFrame();
    if (r != DluReceiveResult::Ok)
        return r;
    return m_parser.CheckReply(static_cast<uint8_t>(command + 1), 1);
}

int CDSProto::Finish(DluReceiveResult result)
{
    m_lastReceive = result;
    if (result == DluReceiveResult::Ok || result == DluReceiveResult::Refused) {
        // A reply came: the next failure starts a new run.
        m_traced = DluReceiveResult::Ok;
    } else if (result != DluReceiveResult::Stopped && result != m_traced) {
        m_traced = result;
        if (m_trace)
            m_trace(platform::Format("DLU %s: no usable reply to 0x%02X: %s\n", m_traceLink.c_str(),
                                     m_requestCommand, DluReceiveText(result)));
    }
    return result == DluReceiveResult::Ok ? 1 : 0;
}

CDSProto::Outcome CDSProto::LastOutcome() const
{
    switch (m_lastReceive) {
    case DluReceiveResult::Ok: return Outcome::Ok;
    case DluReceiveResult::Refused: return Outcome::Refused;
    default: return Outcome::NoReply;
    }
}

void CDSProto::SetTrace(std::function<void(const std::string&)> sink, std::string link)
{
    m_trace = std::move(sink);
    m_traceLink = std::move(link);
}

int CDSProto::Hello(DluHelloInfo& out)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    uint8_t block[kTimeBlockSize];
    BuildTimeBlock(block, ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
    DluReceiveResult r = Request(0x01, block, kTimeBlockSize);
    if (r == DluReceiveResult::Ok)
        r = CDluReplies::DecodeHello(ReplyData(), ReplyLength(), out);
    return Finish(r);
}

int CDSProto::GetInverterInfo(uint8_t index, InvRecord* target)
{
    DluReceiveResult r = Request(0x11, &index, 1);
    if (r == DluReceiveResult::Ok)
        r = CDluReplies::DecodeInverterInfo(ReplyData(), ReplyLength(), target);
    return Finish(r);
}

int CDSProto::GetRealtimeData(const SerialBytes& serial, InvSample* sample, uint8_t* linkState)
{
    return GetRealtimeDataEx(serial, sample, nullptr, linkState);
}

int CDSProto::GetRealtimeDataEx(const SerialBytes& serial, InvSample* sample, InvSample3P* block, uint8_t* linkState)
{
    uint8_t s[16];
    PutSerial(s, serial);
    DluReceiveResult r = Request(0x13, s, 16);
    if (r == DluReceiveResult::Ok)
        r = CDluReplies::DecodeRealtime(ReplyData(), ReplyLength(), sample, block, linkState);
    return Finish(r);
}

int CDSProto::QueryInverter21(const SerialBytes& serial, uint8_t* words, size_t capacity)
{
    uint8_t s[16];
    PutSerial(s, serial);
    DluReceiveResult r = Request(0x15, s, 16);
    if (r == DluReceiveResult::Ok)
        r = CDluReplies::DecodeParamWords(ReplyData(), ReplyLength(), words, capacity);
    return Finish(r);
}

int CDSProto::WriteParams(const SerialBytes& serial, const uint16_t words[10])
{
    uint8_t d[36];
    PutSerial(d, serial);
    for (int i = 0; i < 10; ++i)
        Put16(d + 16 + 2 * i, words[i]);
    return Finish(Request(0x21, d, sizeof d));
}

int CDSProto::RemoveInverter(const SerialBytes& serial)
{
    uint8_t s[16];
    PutSerial(s, serial);
    return Finish(Request(0x31, s, 16));
}

int CDSProto::Reconnect()
{
    return Finish(Request(0x33, nullptr, 0));
}

int CDSProto::Reregister()
{
    return Finish(Request(0x35, nullptr, 0));
}

int CDSProto::SendResetTotals(const SerialBytes& serial, uint8_t value)
{
    uint8_t d[17];
    PutSerial(d, serial);
    d[16] = value;
    return Finish(Request(0x37, d, sizeof d));
}

int CDSProto::ResetTotals()
{
    if (!m_current)
        return Finish(DluReceiveResult::Stopped);
    return SendResetTotals(m_current->deviceSerial, 0);
}

int CDSProto::GetMemoryStatus(uint32_t* used, uint32_t* free)
{
    DluReceiveResult r = Request(0x41, nullptr, 0);
    if (r == DluReceiveResult::Ok)
        r = CDluReplies::DecodeMemoryStatus(ReplyData(), ReplyLength(), used, free);
    return Finish(r);
}

int CDSProto::SetTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    uint8_t block[kTimeBlockSize];
    BuildTimeBlock(block, ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
    return Finish(Request(0x51, block, kTimeBlockSize));
}

int CDSProto::SetSampling(const DluSampling* sampling)
{
    if (!sampling)
        return Finish(DluReceiveResult::Stopped);
    const uint32_t v[6] = {sampling->realTimeInterval, sampling->dailyInterval, sampling->weeklyInterval,
                           sampling->monthlyInterval,  sampling->yearlyInterval, sampling->tcpPort};
    uint8_t d[24];
    for (int i = 0; i < 6; ++i)
        Put32(d + 4 * i, v[i]);
    return Finish(Request(0x53, d, sizeof d));
}

int CDSProto::SetNet(const DluNetSettings* network)
{
    if (!network)
        return Finish(DluReceiveResult::Stopped);
    const uint32_t v[5] = {network->ip, network->mask, network->gateway, network->dns, network->port};
    uint8_t d[32];
    for (int i = 0; i < 5; ++i)
        Put32(d + 4 * i, v[i]);
    std::memcpy(d + 20, network->mac, 12);
    return Finish(Request(0x55, d, sizeof d));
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

CDSProto::Clock::duration CDSProto::UntilDue(int intervalSeconds, Clock::time_point now) const
{
    using std::chrono::milliseconds;
    Clock::time_point next = std::min({m_paramClock + milliseconds(m_timing.dluParamPeriod),
                                       m_enumerateClock + milliseconds(m_timing.dluEnumeratePeriod),
                                       m_realtimeClock + milliseconds(int64_t{intervalSeconds} * 1000)});
    auto earlier = [&](Clock::time_point retry) {
        if (retry > now && retry < next)
            next = retry;
    };
    for (const auto& retries : m_inverterRetryAt)
        for (Clock::time_point retry : retries)
            earlier(retry);
    for (Clock::time_point retry : m_dluRetryAt)
        earlier(retry);
    return next > now ? next - now : Clock::duration::zero();
}

bool CDSProto::Due(Clock::time_point clock, Clock::time_point now, int64_t periodMs)
{
    return now - clock >= std::chrono::milliseconds(periodMs);
}

void CDSProto::BackOff(Action action, Clock::time_point now)
{
    const Clock::time_point until = now + std::chrono::milliseconds(m_timing.dluRequestBackoff);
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

CDSProto::Action CDSProto::NextAction(int intervalSeconds, DluRecord* dlu, Clock::time_point now)
{
    if (!m_connected)
        return m_hasConnected ? kConnect : kSchedule;

    if (dlu) {
        int count = std::clamp(LoadShared(dlu->inverterCount), 0, kMaxDluInverters);
        for (int i = 0; i < count; ++i) {
            InvRecord* inv = dlu->inverters[i];
            if (!inv)
                continue;
            const Clock::time_point* retry = m_inverterRetryAt[i];
            if (LoadShared(inv->writeQueue.count) > 0 && now >= retry[0])
                return Pick(inv, i, kParamWrite);
            if (LoadShared(inv->resetRequest) == kRequestPending && now >= retry[1])
                return Pick(inv, i, kReset);
            if (LoadShared(inv->linkState) == kLinkRemoveRequested && now >= retry[2])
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
            if (LoadShared(dlu->*r.field) != kRequestDone && now >= m_dluRetryAt[r.action]) {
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
