// DLU frames from a byte stream, and the reply decoders, without a socket.
#include "plant/comm/DluFrameParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plant/comm/DluReplies.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "tests/sim/DluSim.h"

namespace {

using Bytes = std::vector<uint8_t>;
using R = CDluFrameParser::Result;

Bytes Frame(uint8_t command, Bytes data) { return sim::DluSimulator::Frame(command, data); }

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DluFrameParser, FramesGoodAndBad)
{
    Bytes bad = Frame(0x42, {0, 1, 2});
    bad.back() ^= 0x5A;
    Bytes cut = Frame(0x42, {0, 1, 2, 3, 4});
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        Bytes input;
        size_t piece;  // fed this many bytes at a time; 0 all at once
        R result;
        uint8_t command;
        Bytes data;
    };
    const Case cases[] = {
        {"a whole frame", Frame(0x42, {0, 9, 8}), 0, R::Frame, 0x42, {0, 9, 8}},
        {"byte by byte", Frame(0x14, Bytes(58, 7)), 1, R::Frame, 0x14, Bytes(58, 7)},
        {"no data", Frame(0x34, {}), 0, R::Frame, 0x34, {}},
        {"noise and a repeated 0xAA ahead", Cat({{0x00, 0xAA, 0x13, 0xAA, 0xAA}, Frame(0x36, {0})}), 3, R::Frame,
         0x36, {0}},
        {"wrong CRC", bad, 0, R::BadCrc, 0, {}},
        {"wrong CRC in pieces", bad, 2, R::BadCrc, 0, {}},
        {"length beyond the buffer", {0xAA, 0x55, 0x42, 0x10, 0x01, 0x00}, 0, R::TooLong, 0, {}},
        {"cut off", cut, 0, R::NeedMore, 0, {}},
        {"noise only", {0x55, 0xAA, 0x00, 0x13}, 0, R::NeedMore, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDluFrameParser p;
        R r = R::NeedMore;
        size_t at = 0;
        while (at < c.input.size() && r == R::NeedMore) {
            size_t n = c.piece ? std::min(c.piece, c.input.size() - at) : c.input.size() - at;
            size_t used = 0;
            r = p.Feed(c.input.data() + at, n, &used);
            ASSERT_LE(used, n);
            at += used;
        }
        EXPECT_EQ(r, c.result);
        if (r == R::Frame) {
            EXPECT_EQ(at, c.input.size());
            EXPECT_EQ(p.Command(), c.command);
            EXPECT_EQ(Bytes(p.Data(), p.Data() + p.Length()), c.data);
        }
        EXPECT_EQ(p.InFrame(), std::string(c.what) == "cut off");
    }
}

TEST(DluFrameParser, StopsAtTheEndOfEachFrameAndHuntsAgainAfterABadOne)
{
    Bytes bad = Frame(0x12, {0});
    bad.back() ^= 1;
    const Bytes in = Cat({Frame(0x02, {0, 1}), bad, {0xAA, 0x55, 0x42, 0xFF, 0xFF}, Frame(0x42, {0, 5})});
    CDluFrameParser p;
    const R expected[] = {R::Frame, R::BadCrc, R::TooLong, R::Frame};
    size_t at = 0;
    for (R e : expected) {
        size_t used = 0;
        EXPECT_EQ(p.Feed(in.data() + at, in.size() - at, &used), e);
        at += used;
    }
    EXPECT_EQ(at, in.size());
    EXPECT_EQ(p.Command(), 0x42);
    EXPECT_EQ(p.Data()[1], 5);
}

TEST(DluFrameParser, TheLastFrameStaysWhileTheNextIsAssembled)
{
    const Bytes good = Frame(0x42, {0, 7});
    const Bytes next = {0xAA, 0x55, 0x70, 0x21};  // a length high byte beyond any frame
    CDluFrameParser p;
    ASSERT_EQ(p.Feed(good.data(), good.size(), nullptr), R::Frame);
    EXPECT_EQ(p.Feed(next.data(), next.size(), nullptr), R::NeedMore);
    EXPECT_TRUE(p.InFrame());
    EXPECT_EQ(p.Command(), 0x42);
    EXPECT_EQ(p.Length(), 2);
}

TEST(DluFrameParser, ReplyChecks)
{
    using D = DluReceiveResult;
    struct Case {
        Bytes frame;
        D result;
    };
    const Case cases[] = {
        {Frame(0x42, {0, 1, 2, 3, 4, 5, 6, 7, 8}), D::Ok},
        {Frame(0x42, {0, 1, 2}), D::TooShort},
        {Frame(0x42, {3}), D::Refused},  // a refusal needs no more than its status
        {Frame(0x42, {}), D::WrongReply},
        {Frame(0x34, {0, 1, 2, 3, 4, 5, 6, 7, 8}), D::WrongReply},
    };
    for (const Case& c : cases) {
        CDluFrameParser p;
        ASSERT_EQ(p.Feed(c.frame.data(), c.frame.size(), nullptr), R::Frame);
        EXPECT_EQ(p.CheckReply(0x42, 9), c.result) << DluReceiveText(c.result);
    }
}

// Real-time reply data of the given length with the sample time t.
Bytes Realtime(size_t length, int64_t t)
{
    Bytes d(length, 0);
    d[1] = 1;
    for (int i = 0; i < 8; ++i)
        d[2 + i] = static_cast<uint8_t>(static_cast<uint64_t>(t) >> (8 * i));
    return d;
}

TEST(DluReplies, TooShortRepliesLeaveTheOutputsAlone)
{
    const Bytes d(200, 0x11);
    DluHelloInfo hello{};
    auto holder = std::make_unique<InvRecord>();
    InvRecord* inv = holder.get();
    uint8_t words[20] = {};
    uint32_t used = 5, free = 6;
    InvSample s{};
    InvSample3P b{};
    using D = DluReceiveResult;
    EXPECT_EQ(CDluReplies::DecodeHello(d.data(), 96, hello), D::TooShort);
    EXPECT_EQ(CDluReplies::DecodeInverterInfo(d.data(), 96, inv), D::TooShort);
    EXPECT_EQ(CDluReplies::DecodeInverterInfo(d.data(), 112, inv), D::TooShort);  // neither layout
    EXPECT_EQ(CDluReplies::DecodeParamWords(d.data(), 16, words, 20), D::TooShort);
    EXPECT_EQ(CDluReplies::DecodeMemoryStatus(d.data(), 8, &used, &free), D::TooShort);
    const Bytes rt = Realtime(200, 1700000000);
    EXPECT_EQ(CDluReplies::DecodeRealtime(rt.data(), 57, &s, nullptr, nullptr), D::TooShort);
    EXPECT_EQ(CDluReplies::DecodeRealtime(rt.data(), 117, &s, &b, nullptr), D::TooShort);
    EXPECT_EQ(hello.inverterCount, 0);
    EXPECT_EQ(inv->serial[0], 0);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(used + free, 11u);
    EXPECT_EQ(s.time.GetTime(), 0);

    const Bytes named(200, 'A');
    EXPECT_EQ(CDluReplies::DecodeInverterInfo(named.data(), 113, inv), D::Ok);
    EXPECT_EQ(inv->threePhase, 1u);
    EXPECT_EQ(CDluReplies::DecodeParamWords(d.data(), 17, words, 20), D::Ok);  // no words: nothing copied
    EXPECT_EQ(words[0], 0);
}

TEST(DluReplies, ASampleTimeOutsideTheCalendarIsRefused)
{
    const int64_t first = CTime(2000, 1, 1, 0, 0, 0).GetTime();
    const int64_t last = CTime(2100, 1, 1, 0, 0, 0).GetTime();
    struct Case {
        int64_t t;
        DluReceiveResult result;
    };
    const Case cases[] = {
        {first, DluReceiveResult::Ok},
        {last, DluReceiveResult::Ok},
        {first - 1, DluReceiveResult::BadTime},
        {last + 1, DluReceiveResult::BadTime},
        {int64_t{1} << 62, DluReceiveResult::BadTime},
        {INT64_MIN, DluReceiveResult::BadTime},
        {INT64_MAX, DluReceiveResult::BadTime},
        {0, DluReceiveResult::BadTime},
    };
    for (const Case& c : cases) {
        const Bytes d = Realtime(58, c.t);
        InvSample s{};
        uint8_t state = 9;
        EXPECT_EQ(CDluReplies::DecodeRealtime(d.data(), d.size(), &s, nullptr, &state), c.result) << c.t;
        EXPECT_EQ(s.time.GetTime(), c.result == DluReceiveResult::Ok ? c.t : 0) << c.t;
        EXPECT_EQ(state, c.result == DluReceiveResult::Ok ? kLinkOnline : 9) << c.t;
    }
}

} // namespace

// Names come as text: control bytes make the reply malformed, bytes that
// are no UTF-8 are Windows-1252 and stored as UTF-8.
TEST(DluReplies, NamesAreTextOrTheReplyIsRefused)
{
    using D = DluReceiveResult;
    struct Case {
        std::string serial;
        D result;
        std::string stored;
    } const cases[] = {
        {"DL-INV-01", D::Ok, "DL-INV-01"},
        {"Z\xE4hler-7", D::Ok, "Z\xC3\xA4hler-7"},
        {"DL\x01INV", D::WrongReply, ""},
        {"DL\nINV", D::WrongReply, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Bytes info(97, 0);
        std::memcpy(info.data() + 1, "PV-5000", 7);
        std::memcpy(info.data() + 17, c.serial.data(), c.serial.size());
        auto inv = std::make_unique<InvRecord>();
        EXPECT_EQ(CDluReplies::DecodeInverterInfo(info.data(), info.size(), inv.get()), c.result);
        EXPECT_EQ(std::string(platform::FieldText(inv->serial)), c.stored);

        Bytes hello(97, 0);
        std::memcpy(hello.data() + 2, "DLU-4000", 8);
        std::memcpy(hello.data() + 18, c.serial.data(), c.serial.size());
        DluHelloInfo info2{};
        EXPECT_EQ(CDluReplies::DecodeHello(hello.data(), hello.size(), info2), c.result);
        EXPECT_EQ(std::string(platform::FieldText(info2.serial)), c.stored);
    }
}
