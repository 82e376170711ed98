#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "tests/plant/comm/CommFixture.h"
#include "tests/support/WaitFor.h"

namespace {

TEST(CommProto, EncodeFrameGolden)
{
    Rs485Frame f{};
    f.destination = 3;
    f.control = 0x11;
    f.function = 0x02;
    uint8_t out[kMaxRs485Frame];
    ASSERT_EQ(CCommProto::EncodeFrame(f, out), 11);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 11), Hex("AA 55 01 00 00 03 11 02 00 01 16"));

    f.source = 0x0777; // the PC's address is sent whatever the frame says
    f.length = 255;
    std::memset(f.data, 0xFF, 255);
    ASSERT_EQ(CCommProto::EncodeFrame(f, out), 266);
    EXPECT_EQ(out[3], 0x00);
    EXPECT_EQ(out[2], 0x01);
}

TEST(CommProto, BuildersSendGoldenFrames)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    ProtoOnPty bus(doc.get());
    Rs485Frame work{};
    InvRecord& inv = doc->inverters[0];
    bus.proto.commandDevice = &inv;
    const double pfLine[4] = {0.5, 1.0, -0.2, 0.999};

    struct Case {
        const char* what;
        std::function<uint32_t()> send;
        const char* bytes;
    } cases[] = {
        {"cyclic read", [&] { return bus.proto.SendRead02(3, work); }, "AA 55 01 00 00 03 11 02 00 01 16"},
        {"first broadcast", [&] { return bus.proto.SendBroadcast(0x04, work); }, "AA 55 01 00 00 00 10 04 00 01 14"},
        {"parameter write", [&] {
             doc->QueueParamWrite(&inv, 0x43, 0x1234); // index in the low 6 bits
             return bus.proto.SendWriteParam(7, work);
         }, "AA 55 01 00 00 07 12 03 02 12 34 01 64"},
        {"power factor off", [&] { return bus.proto.SendExec18(5, work, pfLine, 0); }, "AA 55 01 00 00 05 13 18 00 01 30"},
        {"power factor -0.95", [&] {
             const double v[1] = {-0.95};
             return bus.proto.SendExec18(5, work, v, 1);
         }, "AA 55 01 00 00 05 13 18 01 A1 01 D2"},
        {"reactive power -12.3", [&] {
             const double v[1] = {-12.3};
             return bus.proto.SendExec18(5, work, v, 2);
         }, "AA 55 01 00 00 05 13 18 02 FF 85 02 B6"},
        {"P/Pn over line", [&] { return bus.proto.SendExec18(5, work, pfLine, 4); },
         "AA 55 01 00 00 05 13 18 04 32 64 EC 63 03 19"},
        {"power limit", [&] { return bus.proto.SendExec19(5, work, 55); }, "AA 55 01 00 00 05 13 19 01 37 01 69"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.send(), 1u);
        EXPECT_EQ(bus.Sent(), Hex(c.bytes));
    }

    // Nothing queued, or a mode without a command: nothing is sent.
    doc->PopParamWrite(&inv);
    EXPECT_EQ(bus.proto.SendWriteParam(7, work), 0u);
    EXPECT_EQ(bus.proto.SendExec18(5, work, pfLine, 3), 0u);
    EXPECT_TRUE(bus.Sent().empty());
}

TEST(CommProto, ReceiverEdgeCases)
{
    const auto ack = DeviceFrame(0x10, 0x82, {0x06});
    const auto badSum = WithBadSum(ack);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool received;
        uint8_t function;
        uint8_t length;
    } cases[] = {
        {"plain", ack, true, 0x82, 1},
        {"noise before the frame", Concat(Hex("00 55 AA 00 13"), ack), true, 0x82, 1},
        {"wrong checksum, then a good frame", Concat(badSum, DeviceFrame(0x11, 0x80, {1, 2, 3})), true, 0x80, 3},
        // The second AA is dropped in the second state; the 55 then starts nothing.
        {"AA AA 55 is no frame start", Concat(Hex("AA"), ack), false, 0, 0},
        {"AA AA 55 ... then a good frame", Concat(Concat(Hex("AA"), ack), DeviceFrame(0x11, 0x82, {9, 9})), true, 0x82, 2},
        // An empty reply goes straight to its checksum instead of eating 256 bytes.
        {"empty reply", DeviceFrame(0x13, 0x80, {}), true, 0x80, 0},
        {"only a wrong checksum", badSum, false, 0, 0},
        {"silence", {}, false, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rs485Frame f;
        ASSERT_EQ(CRs485Parser::Parse(c.bytes.data(), c.bytes.size(), f) == ReplyResult::Passed, c.received);
        if (c.received) {
            EXPECT_EQ(f.source, 3);
            EXPECT_EQ(f.destination, 0x0100);
            EXPECT_EQ(f.function, c.function);
            EXPECT_EQ(f.length, c.length);
        }
    }
}

TEST(CommProto, AFailedReceiveSaysWhy)
{
    const auto reply = DeviceFrame(0x11, 0x82, {1, 2});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ReplyResult result;
    } cases[] = {
        {"a good reply", reply, ReplyResult::Passed},
        {"silence", {}, ReplyResult::Silence},
        {"noise without a frame start", Hex("00 55 13"), ReplyResult::Silence},
        {"only a wrong checksum", WithBadSum(reply), ReplyResult::BadChecksum},
        {"a wrong checksum, then a good reply", Concat(WithBadSum(reply), reply), ReplyResult::Passed},
        {"cut off", std::vector<uint8_t>(reply.begin(), reply.end() - 3), ReplyResult::TooShort},
        {"the wrong reply", DeviceFrame(0x11, 0x80, {1, 2}), ReplyResult::WrongReply},
        {"a line that never stops babbling", std::vector<uint8_t>(CRs485Parser::kMaxHunt + 1, 0x00),
         ReplyResult::TooLong},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProtoOnPty bus(nullptr, 60);
        bus.pty.Write(c.bytes);
        Rs485Frame f;
        EXPECT_EQ(bus.proto.ReceiveReply(kComCyclicReply, f), c.result);
    }
    // A frame under way may finish however much noise came before it.
    auto flood = Concat(std::vector<uint8_t>(CRs485Parser::kMaxHunt - 1, 0x00), reply);
    Rs485Frame f;
    EXPECT_EQ(CRs485Parser::Parse(flood.data(), flood.size(), f), ReplyResult::Passed);
}

TEST(CommProto, StopEventEndsAReceiveAtOnce)
{
    // A silence limit of an hour: only the stop event can end the receive.
    ProtoOnPty bus(nullptr, 3600 * 1000);
    bus.stop.Set();
    Rs485Frame f;
    EXPECT_EQ(bus.proto.ReceiveReply(10, f), ReplyResult::Stopped);
}

TEST(CommProto, StaleBytesAreDroppedBeforeARequest)
{
    ProtoOnPty bus;
    const auto stale = DeviceFrame(0x11, 0x82, {0xEE, 0xEE}); // a late reply to an earlier request
    bus.pty.Write(stale);
    ASSERT_TRUE(testing_support::WaitFor([&] { return bus.pty.Unread() == stale.size(); }));
    Rs485Frame work, reply;
    ASSERT_EQ(bus.proto.SendRead02(3, work), 1u);
    bus.pty.Write(DeviceFrame(0x11, 0x82, {0x01, 0x02}));
    ASSERT_EQ(bus.proto.ReceiveReply(10, reply), ReplyResult::Passed);
    EXPECT_EQ(reply.data[0], 0x01);
}

TEST(CommProto, RepliesShorterThanTheirReaderAreNoReply)
{
    struct Case {
        int step;
        std::vector<uint8_t> reply;
        ReplyResult result;
    } cases[] = {
        {16, DeviceFrame(0x11, 0x83, std::vector<uint8_t>(59, '1')), ReplyResult::TooShort},
        {16, DeviceFrame(0x11, 0x83, std::vector<uint8_t>(60, '1')), ReplyResult::Passed},
        {2, DeviceFrame(0x10, 0x80, std::vector<uint8_t>(15, 'S')), ReplyResult::TooShort},
        {18, DeviceFrame(0x10, 0x82, {}), ReplyResult::TooShort},
        {22, DeviceFrame(0x13, 0x80, {0x15}), ReplyResult::WrongReply},
        {10, DeviceFrame(0x11, 0x82, {}), ReplyResult::Passed},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.step);
        Rs485Frame f;
        ASSERT_EQ(CRs485Parser::Parse(c.reply.data(), c.reply.size(), f), ReplyResult::Passed);
        EXPECT_EQ(CRs485Parser::Judge(c.step, f), c.result);
    }
}

TEST(CommProto, CheckReplyByStep)
{
    struct Case {
        int step;
        uint8_t control, function, first;
        uint16_t destination;
        uint32_t ok;
    } cases[] = {
        {2, 0x10, 0x80, 0, 0x0100, 1},   {4, 0x10, 0x81, 0x06, 0x0100, 1}, {4, 0x10, 0x81, 0x15, 0x0100, 0},
        {6, 0x11, 0x80, 0, 0x0100, 1},   {8, 0x11, 0x81, 0, 0x0100, 1},    {10, 0x11, 0x82, 0, 0x0100, 1},
        {12, 0x11, 0x84, 0, 0x0100, 1},  {14, 0x12, 0x85, 0x06, 0x0100, 1}, {14, 0x12, 0x33, 0x06, 0x0100, 1},
        {14, 0x13, 0x85, 0x06, 0x0100, 0}, {16, 0x11, 0x83, 0, 0x0100, 1}, {16, 0x11, 0x82, 0, 0x0100, 0},
        {18, 0x10, 0x82, 0x06, 0x0100, 1}, {22, 0x13, 0x80, 0x06, 0x0100, 1}, {24, 0x13, 0x98, 0x06, 0x0100, 1},
        {32, 0x13, 0x99, 0x06, 0x0100, 1}, {32, 0x13, 0x98, 0x06, 0x0100, 0}, {10, 0x11, 0x82, 0, 0x0101, 0},
        {4, 0x10, 0x81, 0x06, 0x0000, 0}, {20, 0x10, 0x80, 0, 0x0100, 0},
    };
    for (auto& c : cases) {
        Rs485Frame f{};
        f.destination = c.destination;
        f.control = c.control;
        f.function = c.function;
        f.length = 1;
        f.data[0] = c.first;
        EXPECT_EQ(CCommProto::CheckReply(c.step, f), c.ok) << "step " << c.step << " fn " << int(c.function);
    }
}

TEST(CommProto, NormalizeSerial)
{
    struct Case {
        std::string bytes;
        std::string serial;
        bool text = true;
    } cases[] = {
        {"ABC             ", "ABC"},
        {std::string("ABC\0XYZ", 7), "ABC"},
        {"0123456789ABCDEF", "0123456789ABCDEF"},
        {"A B  ", "A B"},
        {"                ", ""},
        // Text that is no UTF-8 is Windows-1252, cut at a character boundary.
        {"Z\xE4hler \x80", "Z\xC3\xA4hler \xE2\x82\xAC"},
        {"\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4", "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
        {"Z\xC3\xA4hler", "Z\xC3\xA4hler"},
        // The cut may leave blanks at the end: dropped, as for any serial.
        {"SIM3K6         \x81", "SIM3K6"},
        // Control bytes: no device sends them.
        {"AB\x01", "", false},
        {"AB\r\nC", "", false},
        {"A\x7F", "", false},
    };
    for (auto& c : cases) {
        char serial[16];
        std::memset(serial, 'x', 16);
        EXPECT_EQ(NormalizeSerial(serial, c.bytes.data(), c.bytes.size()), c.text) << c.bytes;
        char expected[16] = {};
        std::memcpy(expected, c.serial.data(), c.serial.size());
        EXPECT_EQ(std::memcmp(serial, expected, 16), 0) << c.bytes;
    }
}

} // namespace
