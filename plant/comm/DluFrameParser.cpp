#include "plant/comm/DluFrameParser.h"

namespace {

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

const char* DluReceiveText(DluReceiveResult result)
{
    switch (result) {
    case DluReceiveResult::Ok: return "ok";
    case DluReceiveResult::Refused: return "refused";
    case DluReceiveResult::BadCrc: return "bad CRC";
    case DluReceiveResult::WrongReply: return "wrong reply";
    case DluReceiveResult::TooShort: return "too short";
    case DluReceiveResult::TooLong: return "too long";
    case DluReceiveResult::BadTime: return "sample time out of range";
    case DluReceiveResult::Silence: return "silence";
    case DluReceiveResult::Lost: return "connection lost";
    case DluReceiveResult::Stopped: return "stopped";
    }
    return "?";
}

uint16_t CDluFrameParser::Crc16(const uint8_t* data, size_t length, uint16_t crc)
{
    const uint16_t* table = CrcTable();
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>(crc << 8 ^ table[(crc >> 8 ^ data[i]) & 0xFF]);
    return crc;
}

void CDluFrameParser::Reset()
{
    m_state = State::Hunt;
}

CDluFrameParser::Result CDluFrameParser::Feed(const uint8_t* bytes, size_t count, size_t* used)
{
    size_t i = 0;
    Result result = Result::NeedMore;
    while (i < count && result == Result::NeedMore) {
        const uint8_t b = bytes[i++];
        switch (m_state) {
        case State::Hunt:
            if (b == 0xAA)
                m_state = State::Sync;
            break;
        case State::Sync:
            // A repeated 0xAA may still start the frame.
            m_state = b == 0x55 ? State::Command : b == 0xAA ? State::Sync : State::Hunt;
            break;
        case State::Command:
            m_nextCommand = b;
            m_state = State::LengthHigh;
            break;
        case State::LengthHigh:
            m_nextLength = static_cast<uint16_t>(b << 8);
            m_state = State::LengthLow;
            break;
        case State::LengthLow:
            m_nextLength = static_cast<uint16_t>(m_nextLength | b);
            m_received = 0;
            if (m_nextLength > kDataMax) {
                m_state = State::Hunt;
                result = Result::TooLong;
            } else {
                m_state = m_nextLength ? State::Data : State::CrcHigh;
            }
            break;
        case State::Data:
            m_data[m_received++] = b;
            if (m_received == m_nextLength)
                m_state = State::CrcHigh;
            break;
        case State::CrcHigh:
            m_crc = static_cast<uint16_t>(b << 8);
            m_state = State::CrcLow;
            break;
        case State::CrcLow: {
            m_crc = static_cast<uint16_t>(m_crc | b);
            m_state = State::Hunt;
            const uint8_t head[5] = {0xAA, 0x55, m_nextCommand, static_cast<uint8_t>(m_nextLength >> 8),
                                     static_cast<uint8_t>(m_nextLength & 0xFF)};
            result = Crc16(m_data, m_nextLength, Crc16(head, 5)) == m_crc ? Result::Frame : Result::BadCrc;
            if (result == Result::Frame) {
                m_command = m_nextCommand;
                m_length = m_nextLength;
            }
            break;
        }
        }
    }
    if (used)
        *used = i;
    return result;
}

DluReceiveResult CDluFrameParser::CheckReply(uint8_t expectedCommand, uint16_t minLength) const
{
    if (m_command != expectedCommand || m_length < 1)
        return DluReceiveResult::WrongReply;
    if (m_data[0] != 0)
        return DluReceiveResult::Refused;
    if (m_length < minLength)
        return DluReceiveResult::TooShort;
    return DluReceiveResult::Ok;
}
