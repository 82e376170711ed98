#include "fuzz/support/DluFuzzTransport.h"

#include <algorithm>
#include <cstring>

#include "plant/comm/DSProto.h"

CDluFuzzTransport::CDluFuzzTransport(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

size_t CDluFuzzTransport::Number(size_t most)
{
    const size_t v = static_cast<size_t>(Byte()) << 8 | Byte();
    return v % (most + 1);
}

std::vector<uint8_t> CDluFuzzTransport::Bytes(size_t count)
{
    const size_t n = std::min(count, m_size - m_next);
    std::vector<uint8_t> out(m_data + m_next, m_data + m_next + n);
    m_next += n;
    return out;
}

int CDluFuzzTransport::Connect(uint32_t, uint16_t)
{
    Close();
    if (Exhausted() || Byte() % 8 == 0)
        return 0;
    m_connected = true;
    return 1;
}

void CDluFuzzTransport::Close()
{
    m_connected = false;
    Discard();
}

void CDluFuzzTransport::Discard()
{
    m_pending.clear();
    m_at = 0;
    m_after = After::Silence;
}

int CDluFuzzTransport::Send(const void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (!m_connected)
        return kLost;
    const auto* frame = static_cast<const uint8_t*>(buffer);
    // The program sends whole, well-formed frames only.
    if (length < 7 || frame[0] != 0xAA || frame[1] != 0x55 || (frame[3] << 8 | frame[4]) + 7 != length ||
        CDSProto::Crc16(frame, static_cast<size_t>(length - 2)) != (frame[length - 2] << 8 | frame[length - 1]))
        __builtin_trap();
    ++m_requests;
    if (frame[2] != 0x55)  // the network command has no reply
        Script(frame[2]);
    return length;
}

int CDluFuzzTransport::Recv(void* buffer, int capacity, int)
{
    if (!m_connected)
        return kLost;
    if (capacity <= 0)
        return 0;
    if (m_at >= m_pending.size()) {
        // Nothing more to say: silence, or the DLU hangs up.
        return m_after == After::Closed || Exhausted() ? kLost : kNoData;
    }
    size_t n = std::min({m_pending.size() - m_at, static_cast<size_t>(capacity), m_piece ? m_piece : SIZE_MAX});
    std::memcpy(buffer, m_pending.data() + m_at, n);
    m_at += n;
    return static_cast<int>(n);
}

std::vector<uint8_t> CDluFuzzTransport::ReplyData(uint8_t command)
{
    size_t length;
    const uint8_t pick = Byte();
    switch (pick % 4) {
    case 0:
    case 1: {
        // The size a good reply of this command has.
        static const struct {
            uint8_t command;
            uint16_t one, other;
        } sizes[] = {{0x02, 97, 97}, {0x12, 97, 113}, {0x14, 58, 118}, {0x16, 37, 37}, {0x42, 9, 9}};
        length = 1;
        for (const auto& s : sizes)
            if (s.command == command)
                length = pick & 0x80 ? s.other : s.one;
        break;
    }
    case 2:
        length = Number(130);
        break;
    default:
        length = Number(5000);
        break;
    }
    std::vector<uint8_t> data = Bytes(length);
    data.resize(length, 0);
    // Mostly a status of 0, so that the decoders get their turn.
    if (!data.empty() && !(pick & 0x40))
        data[0] = 0;
    return data;
}

void CDluFuzzTransport::Script(uint8_t command)
{
    m_pending.clear();
    m_at = 0;
    m_piece = 0;
    m_after = After::Silence;
    if (Exhausted()) {
        m_after = After::Closed;
        return;
    }
    const uint8_t op = Byte();
    static const size_t pieces[8] = {0, 1, 2, 3, 7, 16, 64, 0};
    m_piece = pieces[(op >> 3) & 7];
    switch (op % 8) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        const uint8_t reply = op & 0x80 ? Byte() : static_cast<uint8_t>(command + 1);
        std::vector<uint8_t> data = ReplyData(reply);
        const uint16_t length = static_cast<uint16_t>(std::min<size_t>(data.size(), 0xFFFF));
        m_pending = {0xAA, 0x55, reply, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
        m_pending.insert(m_pending.end(), data.begin(), data.begin() + length);
        uint16_t crc = CDSProto::Crc16(m_pending.data(), m_pending.size());
        if (op % 8 == 4)
            crc ^= static_cast<uint16_t>(1 + Byte());  // a wrong CRC
        m_pending.push_back(static_cast<uint8_t>(crc >> 8));
        m_pending.push_back(static_cast<uint8_t>(crc & 0xFF));
        if (op & 0x40)
            m_after = After::Closed;  // and then the connection drops
        break;
    }
    case 5:
        break;  // silence
    case 6:
        m_after = After::Closed;
        break;
    default:
        m_pending = Bytes(Byte());  // noise
        break;
    }
}
