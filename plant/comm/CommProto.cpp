#include "plant/comm/CommProto.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Event.h"

namespace {

// value x factor, truncated toward zero and kept inside 32 bits.
int32_t Scaled(double value, double factor)
{
    double v = std::trunc(value * factor);
    if (!(v == v))
        return 0;
    v = std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(v);
}

// How long ago t was; a default time point lies infinitely far back.
CCommProto::Clock::duration Since(CCommProto::Clock::time_point t, CCommProto::Clock::time_point now)
{
    if (t == CCommProto::Clock::time_point{})
        return CCommProto::Clock::duration::max();
    return now - t;
}

} // namespace

void CCommProto::Attach(CPlantStore* store, const platform::Event* stop)
{
    m_store = store;
    m_stop = stop;
    m_port.SetStopEvent(stop);
}

uint32_t CCommProto::OpenPort(int32_t portNo, uint32_t baudRate, uint8_t dataBits, uint8_t parity, uint8_t stopBits)
{
    return m_line->Open(portNo, baudRate, dataBits, parity, stopBits);
}

void CCommProto::ClosePort()
{
    m_line->Close();
}

int32_t CCommProto::EncodeFrame(const Rs485Frame& frame, uint8_t* out)
{
    int n = 0;
    out[n++] = 0xAA;
    out[n++] = 0x55;
    out[n++] = kPcAddress >> 8;
    out[n++] = kPcAddress & 0xFF;
    out[n++] = static_cast<uint8_t>(frame.destination >> 8);
    out[n++] = static_cast<uint8_t>(frame.destination);
    out[n++] = frame.control;
    out[n++] = frame.function;
    out[n++] = frame.length;
    std::memcpy(out + n, frame.data, frame.length);
    n += frame.length;
    uint16_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum = static_cast<uint16_t>(sum + out[i]);
    out[n++] = static_cast<uint8_t>(sum >> 8);
    out[n++] = static_cast<uint8_t>(sum);
    return n;
}

uint32_t CCommProto::SendFrame(const Rs485Frame& frame)
{
    uint8_t bytes[kMaxRs485Frame];
    int32_t n = EncodeFrame(frame, bytes);
    // Whatever came before the request (a late or stray reply) is no answer to it.
    m_line->PurgeReceive();
    return m_line->Write(bytes, static_cast<uint32_t>(n)) == static_cast<uint32_t>(n) ? 1 : 0;
}

uint32_t CCommProto::ReceiveFrame(Rs485Frame& frame)
{
    return Receive(frame) == ReplyResult::Passed ? 1 : 0;
}

ReplyResult CCommProto::Receive(Rs485Frame& frame)
{
    frame = {};
    m_parser.Reset();
    for (;;) {
        uint8_t b;
        if (m_line->Read(&b, 1) != 1)
            return m_stop && m_stop->IsSet() ? ReplyResult::Stopped : m_parser.AtSilence();
        switch (m_parser.Push(b)) {
        case CRs485Parser::Event::Frame:
            frame = m_parser.Frame();
            return ReplyResult::Passed;
        case CRs485Parser::Event::TooLong:
            return ReplyResult::TooLong;
        default:
            break; // a wrong sum keeps the hunt going until silence
        }
    }
}

ReplyResult CCommProto::ReceiveReply(int32_t step, Rs485Frame& frame)
{
    ReplyResult r = Receive(frame);
    return r == ReplyResult::Passed ? CRs485Parser::Judge(step, frame) : r;
}

uint32_t CCommProto::SendCommand(uint8_t address, Rs485Frame& work, uint8_t control, uint8_t function,
                                 const uint8_t* data, int length)
{
    work = {};
    work.source = kPcAddress;
    work.destination = address;
    work.control = control;
    work.function = function;
    work.length = static_cast<uint8_t>(length);
    if (length > 0)
        std::memcpy(work.data, data, static_cast<size_t>(length));
    return SendFrame(work);
}

uint32_t CCommProto::SendBroadcast(uint8_t function, Rs485Frame& work) { return SendCommand(0, work, 0x10, function); }
uint32_t CCommProto::SendRegister02(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x10, 0x02); }
uint32_t CCommProto::SendRead03(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x11, 0x03); }
uint32_t CCommProto::SendRead00(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x11, 0x00); }
uint32_t CCommProto::SendRead01(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x11, 0x01); }
uint32_t CCommProto::SendRead04(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x11, 0x04); }
uint32_t CCommProto::SendRead02(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x11, 0x02); }
uint32_t CCommProto::SendExec00(uint8_t address, Rs485Frame& work) { return SendCommand(address, work, 0x13, 0x00); }

uint32_t CCommProto::SendWriteParam(uint8_t address, Rs485Frame& work)
{
    uint16_t code = 0, value = 0;
    if (!m_store || !commandDevice || !m_store->PeekParamWrite(commandDevice, &code, &value))
        return 0;
    const uint8_t data[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return SendCommand(address, work, 0x12, static_cast<uint8_t>(code & 63), data, 2);
}

int CCommProto::PowerFactorData(uint32_t mode, const double* values, uint8_t* out)
{
    switch (mode) {
    case 0:
        return 0;
    case 1:
        out[0] = static_cast<uint8_t>(Scaled(values[0], 100));
        return 1;
    case 2: {
        auto v = static_cast<uint16_t>(Scaled(values[0], 10));
        out[0] = static_cast<uint8_t>(v >> 8);
        out[1] = static_cast<uint8_t>(v);
        return 2;
    }
    case 4:
    case 8:
        for (uint32_t i = 0; i < mode; ++i)
            out[i] = static_cast<uint8_t>(Scaled(values[i], 100));
        return static_cast<int>(mode);
    default:
        return -1;
    }
}

uint32_t CCommProto::SendExec18(uint8_t address, Rs485Frame& work, const double* values, uint32_t mode)
{
    uint8_t data[8];
    int n = PowerFactorData(mode, values, data);
    if (n < 0)
        return 0;
    return SendCommand(address, work, 0x13, 0x18, data, n);
}

uint32_t CCommProto::SendExec19(uint8_t address, Rs485Frame& work, uint8_t percent)
{
    return SendCommand(address, work, 0x13, 0x19, &percent, 1);
}

uint8_t CCommProto::LowestFreeAddress(const ComChannel& channel) const
{
    for (int a = 1; a <= kMaxBusAddress; ++a) {
        if (!m_reserved[a].Empty())
            continue;
        bool used = false;
        for (int i = 0; i < channel.deviceCount && !used; ++i)
            used = channel.devices[i] && channel.devices[i]->busAddress == a;
        if (!used)
            return static_cast<uint8_t>(a);
    }
    return 0;
}

void CCommProto::ReserveAddress(uint8_t address, const SerialBytes& serial)
{
    if (address < 1 || address > kMaxBusAddress || serial.Empty())
        return;
    if (m_reserved[address] == serial)
        return;
    // A serial holds one address only.
    for (int a = 1; a <= kMaxBusAddress; ++a) {
        if (m_reserved[a] == serial) {
            m_reserved[a] = {};
            m_confirmed[a] = false;
        }
    }
    m_reserved[address] = serial;
    m_confirmed[address] = false;
}

void CCommProto::ConfirmAddress(uint8_t address)
{
    if (address >= 1 && address <= kMaxBusAddress && !m_reserved[address].Empty())
        m_confirmed[address] = true;
}

uint8_t CCommProto::NextUnconfirmedAddress(SerialBytes& serial)
{
    for (int k = 1; k <= kMaxBusAddress; ++k) {
        int a = (m_lastChecked + k - 1) % kMaxBusAddress + 1;
        if (!m_reserved[a].Empty() && !m_confirmed[a]) {
            m_lastChecked = static_cast<uint8_t>(a);
            serial = m_reserved[a];
            return static_cast<uint8_t>(a);
        }
    }
    return 0;
}

uint32_t CCommProto::SendRegisterAddress(Rs485Frame& work, InvRecord& scratch, ComChannel& channel)
{
    work.source = kPcAddress;
    work.destination = 0;
    work.control = 0x10;
    work.function = 0x01;
    work.length = 17;
    // The frame carries the serial as the inverter sent it; records hold its
    // text and, to tell inverters apart, its own bytes.
    SerialBytes serial;
    DeviceSerial(serial, work.data, 16);
    NormalizeSerial(scratch.serial, work.data, 16);
    scratch.deviceSerial = serial;

    uint8_t address = 0;
    for (int i = 0; i < channel.deviceCount; ++i) {
        InvRecord* dev = channel.devices[i];
        if (dev && IsSameDevice(*dev, serial)) {
            address = dev->busAddress;
            if (m_store)
                m_store->SetShared(dev->linkState, kLinkOffline);
            break;
        }
    }
    for (int a = 1; a <= kMaxBusAddress && address == 0; ++a)
        if (!m_reserved[a].Empty() && m_reserved[a] == serial)
            address = static_cast<uint8_t>(a);
    if (address == 0)
        address = LowestFreeAddress(channel);
    if (address == 0)
        return 0; // the bus is full
    work.data[16] = address;
    scratch.busAddress = address;
    ReserveAddress(address, serial);
    return SendFrame(work);
}

void CCommProto::DecodeDataDesc(const Rs485Frame& reply, InvRecord& record)
{
    int n = std::min<int>(reply.length, sizeof record.dataDesc);
    std::memset(record.dataDesc, 0, sizeof record.dataDesc);
    std::memcpy(record.dataDesc, reply.data, static_cast<size_t>(n));
    record.dataDescCount = static_cast<uint8_t>(n);
}

void CCommProto::DecodeParamDesc(const Rs485Frame& reply, InvRecord& record)
{
    int n = std::min<int>(reply.length, sizeof record.paramDesc);
    std::memset(record.paramDesc, 0, sizeof record.paramDesc);
    std::memcpy(record.paramDesc, reply.data, static_cast<size_t>(n));
    record.paramDescCount = static_cast<uint8_t>(n);
}

void CCommProto::DecodeParamValues(const Rs485Frame& reply, InvRecord& record)
{
    uint16_t words[10] = {};
    int n = std::min<int>(reply.length / 2, record.paramDescCount);
    for (int i = 0; i < n; ++i) {
        int index = record.paramDesc[i] & 63;
        if (index < 10)
            words[index] = static_cast<uint16_t>(reply.data[2 * i] << 8 | reply.data[2 * i + 1]);
    }
    std::memcpy(record.paramWords, words, sizeof words);
}

uint32_t CCommProto::ApplyWriteAck()
{
    uint16_t code = 0, value = 0;
    if (!m_store || !commandDevice)
        return 1;
    auto lock = m_store->Lock();
    if (m_store->PeekParamWrite(commandDevice, &code, &value)) {
        if ((code & 63) < 10)
            platform::StoreShared(commandDevice->paramWords[code & 63], value);
        m_store->PopParamWrite(commandDevice);
    }
    return 1;
}

ComState CCommProto::NextAction(int32_t requestInterval, ComChannel& channel, Clock::time_point now)
{
    if (Since(lastBroadcast, now) >= broadcastInterval)
        return kComBroadcast;
    ComState result = kComSchedule;
    if (channel.deviceCount > 0 && (readPending || Since(lastCyclicRead, now) >= std::chrono::seconds(requestInterval)))
        result = kComCyclicRead;
    for (int i = 0; i < channel.deviceCount; ++i) {
        InvRecord* inv = channel.devices[i];
        if (!inv)
            continue;
        ComState action = kComSchedule;
        uint8_t link = platform::LoadShared(inv->linkState);
        // A removed inverter answers nothing; its requests would block the bus.
        if (link == kLinkRemoved)
            continue;
        if (platform::LoadShared(inv->writeQueue.count) > 0)
            action = kComWriteParam;
        else if (platform::LoadShared(inv->resetRequest) == kRequestPending)
            action = kComReset;
        else if (link == kLinkRemoveRequested)
            action = kComRemove;
        else if (platform::LoadShared(inv->powerFactor.request) == kRequestPending)
            action = kComPowerFactor;
        else if (platform::LoadShared(inv->powerLimit.request) == kRequestPending)
            action = kComPowerLimit;
        if (action != kComSchedule) {
            commandDevice = inv;
            return action;
        }
    }
    return result;
}
