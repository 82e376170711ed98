// DLU frames from a byte stream fed in pieces: the parser takes every byte,
// never more than it was given, and a frame it yields encodes to itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/DluFuzzCheck.h"
#include "plant/comm/DSProto.h"
#include "plant/comm/DluFrameParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the piece size the stream comes in.
    const size_t piece = data[0] % 64 + 1;
    ++data;
    --size;
    CDluFrameParser parser;
    std::vector<uint8_t> frame(CDluFrameParser::kDataMax + 7);
    size_t at = 0;
    while (at < size) {
        const size_t n = size - at < piece ? size - at : piece;
        size_t used = 0;
        const CDluFrameParser::Result r = parser.Feed(data + at, n, &used);
        Check(used >= 1 && used <= n);
        Check(r != CDluFrameParser::Result::NeedMore || used == n);
        Check(parser.Length() <= CDluFrameParser::kDataMax);
        at += used;
        if (r == CDluFrameParser::Result::Frame) {
            // The frame ended at the byte taken last, and the same frame encodes to the bytes that made it.
            const size_t length = CDSProto::EncodeFrame(parser.Command(), parser.Data(), parser.Length(), frame.data());
            Check(at >= length);
            for (size_t i = 0; i < length; ++i)
                Check(frame[i] == data[at - length + i]);
            Check(!parser.InFrame());
            (void)parser.CheckReply(data[0], static_cast<uint16_t>(size));
        }
    }
    return 0;
}
