#include "plant/comm/Rs485Parser.h"

#include "plant/comm/ComState.h"

const char* ReplyResultText(ReplyResult result)
{
    switch (result) {
    case ReplyResult::Passed: return "passed";
    case ReplyResult::WrongReply: return "wrong reply";
    case ReplyResult::TooShort: return "too short";
    case ReplyResult::BadChecksum: return "bad checksum";
    case ReplyResult::TooLong: return "too long";
    case ReplyResult::Silence: return "silence";
    case ReplyResult::Stopped: return "stopped";
    }
    return "?";
}

bool IsNoReply(ReplyResult result)
{
    return result == ReplyResult::TooShort || result == ReplyResult::BadChecksum ||
           result == ReplyResult::TooLong || result == ReplyResult::Silence;
}

void CRs485Parser::Reset()
{
    *this = CRs485Parser();
}

// The states follow the bytes of a frame: 1 hunts for AA, 2 wants 55, 3 to 9
// take the header, 10 the data, 11 and 12 the sum.
CRs485Parser::Event CRs485Parser::Push(uint8_t b)
{
    ++m_taken;
    switch (m_state) {
    case 1:
        // A frame under way may always finish; only hunting gives up.
        if (m_taken > kMaxHunt)
            return Event::TooLong;
        if (b == 0xAA) {
            m_frame = {};
            m_sum = 0xAA;
            m_state = 2;
        }
        return Event::NeedMore;
    case 2:
        // Any other byte, 0xAA too, sends the hunt back to the start.
        m_state = b == 0x55 ? 3 : 1;
        break;
    case 3:
    case 5:
        m_high = b;
        ++m_state;
        break;
    case 4:
        m_frame.source = static_cast<uint16_t>(m_high << 8 | b);
        m_state = 5;
        break;
    case 6:
        m_frame.destination = static_cast<uint16_t>(m_high << 8 | b);
        m_state = 7;
        break;
    case 7:
        m_frame.control = b;
        m_state = 8;
        break;
    case 8:
        m_frame.function = b;
        m_state = 9;
        break;
    case 9:
        m_frame.length = b;
        m_count = 0;
        m_state = b == 0 ? 11 : 10; // an empty reply goes straight to its sum
        break;
    case 10:
        m_frame.data[m_count++] = b;
        if (m_count == m_frame.length)
            m_state = 11;
        break;
    case 11:
        m_high = b;
        m_state = 12;
        return Event::NeedMore;
    default:
        m_state = 1;
        if (static_cast<uint16_t>(m_high << 8 | b) == m_sum)
            return Event::Frame;
        m_frame = {};
        m_droppedBadSum = true;
        return Event::BadChecksum;
    }
    m_sum = static_cast<uint16_t>(m_sum + b);
    return Event::NeedMore;
}

ReplyResult CRs485Parser::AtSilence() const
{
    if (m_state >= 3)
        return ReplyResult::TooShort;
    return m_droppedBadSum ? ReplyResult::BadChecksum : ReplyResult::Silence;
}

ReplyResult CRs485Parser::Parse(const uint8_t* bytes, std::size_t n, Rs485Frame& out)
{
    CRs485Parser parser;
    out = {};
    for (std::size_t i = 0; i < n; ++i) {
        switch (parser.Push(bytes[i])) {
        case Event::Frame:
            out = parser.Frame();
            return ReplyResult::Passed;
        case Event::TooLong:
            return ReplyResult::TooLong;
        default:
            break;
        }
    }
    return parser.AtSilence();
}

uint32_t CRs485Parser::CheckReply(int32_t step, const Rs485Frame& f)
{
    if (f.destination != kPcAddress)
        return 0;
    auto is = [&](uint8_t control, uint8_t function) { return f.control == control && f.function == function; };
    bool ack = f.data[0] == kAck;
    switch (step) {
    case kComBroadcastReply: return is(0x10, 0x80);
    case kComRegisterReply: return is(0x10, 0x81) && ack;
    case kComDataDescReply: return is(0x11, 0x80);
    case kComParamDescReply: return is(0x11, 0x81);
    case kComCyclicReply: return is(0x11, 0x82);
    case kComParamValuesReply: return is(0x11, 0x84);
    case kComWriteParamReply: return f.control == 0x12 && ack;
    case kComIdentityReply: return is(0x11, 0x83);
    case kComRemoveReply: return is(0x10, 0x82) && ack;
    case kComResetReply: return is(0x13, 0x80) && ack;
    case kComPowerFactorReply: return is(0x13, 0x98) && ack;
    case kComPowerLimitReply: return is(0x13, 0x99) && ack;
    default: return 0;
    }
}

int CRs485Parser::MinReplyLength(int32_t step)
{
    switch (step) {
    case kComBroadcastReply: return 16;  // the serial
    case kComIdentityReply: return 60;   // phase, model and serial of the identity
    case kComRegisterReply:
    case kComWriteParamReply:
    case kComRemoveReply:
    case kComResetReply:
    case kComPowerFactorReply:
    case kComPowerLimitReply: return 1;  // the acknowledgement
    default: return 0;
    }
}

ReplyResult CRs485Parser::Judge(int32_t step, const Rs485Frame& frame)
{
    if (frame.length < MinReplyLength(step))
        return ReplyResult::TooShort;
    return CheckReply(step, frame) ? ReplyResult::Passed : ReplyResult::WrongReply;
}
