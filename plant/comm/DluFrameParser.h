#pragma once
#include <cstddef>
#include <cstdint>

// How one DLU exchange ended, as its receive saw it.
enum class DluReceiveResult : uint8_t {
    Ok,          // a reply of the expected command, status 0, with the data it needs
    Refused,     // a proper reply whose status is not 0
    BadCrc,      // a whole frame whose CRC does not match
    WrongReply,  // a frame of another command, or without a status byte
    TooShort,    // less data than the reply needs, or a frame cut off by silence
    TooLong,     // a frame announcing more data than a reply may carry
    BadTime,     // a sample time outside 2000-01-01 .. 2100-01-01
    Silence,     // nothing came within the receive limit
    Lost,        // the peer closed the connection, or a send or receive failed
    Stopped,     // not asked: the stop event was set, or not connected
};

// Short text of a result for the trace log.
const char* DluReceiveText(DluReceiveResult result);

// Assembles DLU frames (AA 55, command, 16-bit big-endian length, data,
// CRC-16/XMODEM big-endian) from a byte stream. Nothing but the bytes it is
// fed: no socket, clock or document.
class CDluFrameParser {
public:
    static constexpr uint16_t kDataMax = 4096;

    enum class Result : uint8_t {
        NeedMore,  // every byte was taken and no frame ended
        Frame,     // a whole frame with a good CRC: Command(), Length(), Data()
        BadCrc,    // a whole frame whose CRC does not match
        TooLong,   // the length field exceeds kDataMax; the frame is dropped
    };

    // Back to the hunt for AA 55.
    void Reset();
    // Takes bytes until a frame ends (well or badly) or the input runs out;
    // *used receives the number of bytes taken. After a result other than
    // NeedMore the parser hunts for the next frame.
    Result Feed(const uint8_t* bytes, size_t count, size_t* used);
    // Part of a frame has come and its end has not.
    bool InFrame() const { return m_state != State::Hunt; }

    // The last whole frame with a good CRC; its data stay until the next Feed.
    uint8_t Command() const { return m_command; }
    uint16_t Length() const { return m_length; }
    const uint8_t* Data() const { return m_data; }

    // The last whole frame held against the reply a request expects: its
    // command, a status byte of 0, and at least minLength data bytes.
    DluReceiveResult CheckReply(uint8_t expectedCommand, uint16_t minLength) const;

    // CRC-16/XMODEM; crc carries on from an earlier part.
    static uint16_t Crc16(const uint8_t* data, size_t length, uint16_t crc = 0);

private:
    enum class State : uint8_t { Hunt, Sync, Command, LengthHigh, LengthLow, Data, CrcHigh, CrcLow };

    State m_state = State::Hunt;
    uint8_t m_command = 0;
    uint16_t m_length = 0;
    // The frame being assembled.
    uint8_t m_nextCommand = 0;
    uint16_t m_nextLength = 0;
    uint16_t m_received = 0;
    uint16_t m_crc = 0;
    uint8_t m_data[kDataMax] = {};
};
