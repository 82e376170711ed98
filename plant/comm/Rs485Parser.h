#pragma once
// Turns the bytes of an RS-485 line into reply frames, and judges a frame
// against the reply a request awaits. A frame is AA 55, source and
// destination (16 bits each), control, function, length n, n data bytes and
// the 16-bit sum of every byte before it, multi-byte fields big-endian.
// Nothing here touches a port, a clock or the document.
#include <cstddef>
#include <cstdint>

#include "plant/Records.h"

constexpr uint16_t kPcAddress = 0x0100;
constexpr uint8_t kAck = 0x06;
constexpr int kMaxRs485Frame = 11 + 255;

// Outcome of waiting for the reply of one request; a failure says which.
enum class ReplyResult : uint8_t {
    Passed,
    WrongReply,   // a whole frame, but not the reply that was awaited
    TooShort,     // cut off, or fewer data bytes than its reader needs
    BadChecksum,  // a frame whose sum did not match, and no good one after it
    TooLong,      // the line ran on past any frame's length without a frame
    Silence,      // nothing that started a frame before the line fell silent
    Stopped,      // the stop event ended the wait
};

// The reason as the trace log writes it.
const char* ReplyResultText(ReplyResult result);
// True for the failures after which the device may never have answered.
bool IsNoReply(ReplyResult result);

class CRs485Parser {
public:
    // What one byte did.
    enum class Event : uint8_t { NeedMore, Frame, BadChecksum, TooLong };
    // Bytes that may pass without a good frame before the reply counts as
    // too long: a few whole frames' worth of noise.
    static constexpr int kMaxHunt = 4 * kMaxRs485Frame;

    // Forgets everything: the next byte starts a new reply.
    void Reset();
    // Takes one byte. Frame: a frame with a good sum ended here (Frame()
    // holds it); BadChecksum: one with a wrong sum was dropped and the
    // parser hunts for the next start; TooLong: too much came without a frame.
    Event Push(uint8_t byte);
    const Rs485Frame& Frame() const { return m_frame; }
    // What the bytes so far amount to when the line falls silent now.
    ReplyResult AtSilence() const;

    // The first frame in a byte string, or why there is none.
    static ReplyResult Parse(const uint8_t* bytes, std::size_t n, Rs485Frame& out);
    // 1 when the frame is the reply that the step expects.
    static uint32_t CheckReply(int32_t step, const Rs485Frame& frame);
    // Fewest data bytes the reply of a step must carry for its reader.
    static int MinReplyLength(int32_t step);
    // Passed, TooShort or WrongReply for a frame that came whole.
    static ReplyResult Judge(int32_t step, const Rs485Frame& frame);

private:
    Rs485Frame m_frame = {};
    int m_state = 1;
    uint16_t m_sum = 0;
    uint8_t m_high = 0;
    int m_count = 0;
    int m_taken = 0;
    bool m_droppedBadSum = false;
};
