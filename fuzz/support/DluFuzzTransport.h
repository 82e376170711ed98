#pragma once
// A DLU played from fuzz input: every request it is sent is answered as the
// input says - a reply of its own choosing with a good or a wrong CRC, in
// pieces, noise, silence or a closed connection. No socket.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plant/comm/DluTransport.h"

class CDluFuzzTransport : public CDluTransport {
public:
    CDluFuzzTransport(const uint8_t* data, size_t size);

    int Connect(uint32_t address, uint16_t port) override;
    int Send(const void* buffer, int length) override;
    int Recv(void* buffer, int capacity, int limitMs) override;
    void Discard() override;
    void Close() override;

    // The input has run out: every further connection is refused.
    bool Exhausted() const { return m_next >= m_size; }
    int Requests() const { return m_requests; }

private:
    enum class After { Silence, Closed };
    // Chooses the answer to a request of this command.
    void Script(uint8_t command);
    // Reply data of a usual size for the command, or of any size.
    std::vector<uint8_t> ReplyData(uint8_t command);

    // The input, read front to back; 0 once it has run out.
    uint8_t Byte() { return m_next < m_size ? m_data[m_next++] : 0; }
    size_t Number(size_t most);
    std::vector<uint8_t> Bytes(size_t count);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_next = 0;
    std::vector<uint8_t> m_pending;
    size_t m_at = 0;
    size_t m_piece = 0;
    After m_after = After::Silence;
    bool m_connected = false;
    int m_requests = 0;
};
