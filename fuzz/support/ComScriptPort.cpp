#include "fuzz/support/ComScriptPort.h"

uint32_t CComScriptPort::Open(int32_t portNo, uint32_t, uint8_t, uint8_t, uint8_t)
{
    m_open = portNo >= 1;
    m_line.clear();
    return m_open ? 1 : 0;
}

uint8_t CComScriptPort::Take()
{
    return m_pos < m_size ? m_script[m_pos++] : 0;
}

uint32_t CComScriptPort::Read(void* buffer, uint32_t count)
{
    if (!m_open)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t got = 0;
    while (got < count && !m_line.empty()) {
        out[got++] = m_line.front();
        m_line.pop_front();
    }
    return got;
}

uint32_t CComScriptPort::Write(const void* buffer, uint32_t count)
{
    if (!m_open)
        return 0;
    ++m_requests;
    Answer(static_cast<const uint8_t*>(buffer), count);
    return count;
}

void CComScriptPort::Answer(const uint8_t* request, uint32_t count)
{
    if (Exhausted())
        return;
    const uint8_t op = Take();
    if (!(op & 0x80)) {
        for (int k = 0; k < op && !Exhausted(); ++k)
            m_line.push_back(Take());
        return;
    }
    const uint8_t control = count > 6 ? request[6] : 0;
    const uint8_t function = op & 0x40 ? Take() : static_cast<uint8_t>((count > 7 ? request[7] : 0) | 0x80);
    const uint16_t destination = op & 0x20 ? Take() : 0x0100;
    const uint8_t length = Take();
    std::vector<uint8_t> f = {0xAA, 0x55, 0x00, count > 5 ? request[5] : uint8_t{0},
                              static_cast<uint8_t>(destination >> 8), static_cast<uint8_t>(destination), control,
                              function, length};
    for (int k = 0; k < length; ++k)
        f.push_back(Take());
    uint16_t sum = 0;
    for (uint8_t b : f)
        sum = static_cast<uint16_t>(sum + b);
    if (op & 0x10)
        sum = static_cast<uint16_t>(sum + 1);
    f.push_back(static_cast<uint8_t>(sum >> 8));
    f.push_back(static_cast<uint8_t>(sum));
    m_line.insert(m_line.end(), f.begin(), f.end());
}
