// The RS-485 frame parser on any bytes: every frame it yields is one that
// stands in the input with a matching sum, byte by byte or all at once; a
// frame written by the encoder reads back the same; the judgement of a frame
// agrees with the checks it is made of.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plant/comm/CommProto.h"
#include "plant/comm/Rs485Parser.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The wire bytes of a frame as it came, source included.
std::vector<uint8_t> Wire(const Rs485Frame& f)
{
    std::vector<uint8_t> out = {0xAA, 0x55, static_cast<uint8_t>(f.source >> 8), static_cast<uint8_t>(f.source),
                                static_cast<uint8_t>(f.destination >> 8), static_cast<uint8_t>(f.destination),
                                f.control, f.function, f.length};
    out.insert(out.end(), f.data, f.data + f.length);
    uint16_t sum = 0;
    for (uint8_t b : out)
        sum = static_cast<uint16_t>(sum + b);
    out.push_back(static_cast<uint8_t>(sum >> 8));
    out.push_back(static_cast<uint8_t>(sum));
    return out;
}

bool Same(const Rs485Frame& a, const Rs485Frame& b)
{
    return a.source == b.source && a.destination == b.destination && a.control == b.control &&
           a.function == b.function && a.length == b.length && std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

void CheckFound(const Rs485Frame& f, const uint8_t* data, std::size_t size)
{
    const auto wire = Wire(f);
    Check(std::search(data, data + size, wire.begin(), wire.end()) != data + size);
    // Bytes beyond the length stay clear.
    for (int k = f.length; k < static_cast<int>(sizeof f.data); ++k)
        Check(f.data[k] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Rs485Frame first;
    const ReplyResult whole = CRs485Parser::Parse(data, size, first);
    if (whole == ReplyResult::Passed)
        CheckFound(first, data, size);
    else
        Check(whole == ReplyResult::BadChecksum || whole == ReplyResult::TooShort ||
              whole == ReplyResult::TooLong || whole == ReplyResult::Silence);

    // Byte by byte, the first event agrees with the parse of the whole.
    CRs485Parser parser;
    bool firstSeen = false;
    for (std::size_t i = 0; i < size; ++i) {
        auto event = parser.Push(data[i]);
        if (event == CRs485Parser::Event::TooLong) {
            Check(i >= static_cast<std::size_t>(CRs485Parser::kMaxHunt));
            Check(firstSeen || whole == ReplyResult::TooLong);
            break;
        }
        if (event != CRs485Parser::Event::Frame)
            continue;
        CheckFound(parser.Frame(), data, size);
        if (!firstSeen)
            Check(whole == ReplyResult::Passed && Same(first, parser.Frame()));
        firstSeen = true;
        for (int step = 0; step <= kComCyclicRead; ++step) {
            const ReplyResult r = CRs485Parser::Judge(step, parser.Frame());
            Check((r == ReplyResult::Passed) ==
                  (parser.Frame().length >= CRs485Parser::MinReplyLength(step) &&
                   CRs485Parser::CheckReply(step, parser.Frame()) == 1));
        }
    }
    if (!firstSeen)
        Check(whole != ReplyResult::Passed);

    // The input as a request to encode: it reads back as it was.
    if (size >= 4) {
        Rs485Frame out{};
        out.destination = static_cast<uint16_t>(data[0] << 8 | data[1]);
        out.control = data[2];
        out.function = data[3];
        out.length = static_cast<uint8_t>(std::min<std::size_t>(size - 4, 255));
        std::memcpy(out.data, data + 4, out.length);
        uint8_t wire[kMaxRs485Frame];
        const int32_t n = CCommProto::EncodeFrame(out, wire);
        Check(n == 11 + out.length);
        Rs485Frame back;
        Check(CRs485Parser::Parse(wire, static_cast<std::size_t>(n), back) == ReplyResult::Passed);
        out.source = kPcAddress;
        Check(Same(out, back));
    }
    return 0;
}
