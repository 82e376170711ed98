// DLU protocol: frames, the hello time block, replies good and bad, and the
// scheduler, against the simulated DLU.
#include "plant/comm/DSProto.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "plant/PlantStore.h"
#include "platform/Event.h"
#include "tests/sim/DluSim.h"

namespace {

// A serial's wire bytes and its text are kept apart: the text where the
// bytes are meant does not compile.
static_assert(!std::is_convertible_v<const char (&)[16], SerialBytes>);
static_assert(!std::is_invocable_v<decltype(&CDSProto::RemoveInverter), CDSProto&, const char*>);
static_assert(!std::is_invocable_v<decltype(&CPlantStore::FindDeviceByDeviceSerial), CPlantStore&, const char (&)[16]>);

using namespace std::chrono_literals;

std::vector<uint8_t> Encode(uint8_t command, std::vector<uint8_t> data)
{
    std::vector<uint8_t> out(data.size() + 7);
    out.resize(CDSProto::EncodeFrame(command, data.data(), static_cast<uint16_t>(data.size()), out.data()));
    return out;
}

TEST(DsProtoFrames, CrcAndGoldenFrames)
{
    const std::string check = "123456789";
    EXPECT_EQ(CDSProto::Crc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);

    struct Case {
        uint8_t command;
        std::vector<uint8_t> data;
        std::vector<uint8_t> frame;
    };
    const Case cases[] = {
        {0x33, {}, {0xAA, 0x55, 0x33, 0x00, 0x00, 0x39, 0x41}},
        {0x41, {}, {0xAA, 0x55, 0x41, 0x00, 0x00, 0x8F, 0x29}},
        {0x11, {0x02}, {0xAA, 0x55, 0x11, 0x00, 0x01, 0x02, 0x2F, 0x2F}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.command, c.data), c.frame) << std::hex << int(c.command);

    // A long frame: big-endian length, and the simulator's bitwise CRC agrees with the table.
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(Encode(0x53, data), sim::DluSimulator::Frame(0x53, data));
}

class ZoneScope {
public:
    explicit ZoneScope(const char* tz) : m_old(std::getenv("TZ") ? std::getenv("TZ") : "")
    {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope()
    {
        setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int32_t Long(const uint8_t* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); }

std::string Name(const uint8_t* p)
{
    std::string s;
    for (int i = 0; i < 32 && Word(p + 2 * i); ++i)
        s.push_back(static_cast<char>(Word(p + 2 * i)));
    return s;
}

std::vector<uint16_t> Words(const uint8_t* p)
{
    std::vector<uint16_t> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(Word(p + 2 * i));
    return v;
}

TEST(DsProtoTimeBlock, ZoneRulesAndUtcTime)
{
    using W = std::vector<uint16_t>;
    const W none(8, 0);
    struct Case {
        const char* tz;
        int32_t bias;
        const char* standardName;
        W standardDate;
        const char* daylightName;
        W daylightDate;
        int32_t daylightBias;
    };
    const Case cases[] = {
        {"UTC0", 0, "UTC", none, "UTC", none, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60, "CET", {0, 10, 0, 5, 3, 0, 0, 0}, "CEST", {0, 3, 0, 5, 2, 0, 0, 0}, -60},
        {"Europe/Berlin", -60, "CET", {0, 10, 0, 5, 3, 0, 0, 0}, "CEST", {0, 3, 0, 5, 2, 0, 0, 0}, -60},
        {"CST-8", -480, "CST", none, "CST", none, 0},
        {"Asia/Shanghai", -480, "CST", none, "CST", none, 0},
        // Southern hemisphere: daylight time spans the turn of the year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600, "AEST", {0, 4, 0, 1, 3, 0, 0, 0}, "AEDT", {0, 10, 0, 1, 2, 0, 0, 0}, -60},
    };
    const int64_t when = 1719837296;  // 2024-07-01 12:34:56 UTC, a Monday
    for (const auto& c : cases) {
        if (c.tz[0] != 'U' && std::strchr(c.tz, '/') && !std::filesystem::exists(std::string("/usr/share/zoneinfo/") + c.tz))
            continue;  // no tz database here; the rule strings above cover the same zones
        ZoneScope zone(c.tz);
        uint8_t b[CDSProto::kTimeBlockSize];
        CDSProto::BuildTimeBlock(b, when, 789);
        SCOPED_TRACE(c.tz);
        EXPECT_EQ(Long(b), c.bias);
        EXPECT_EQ(Name(b + 4), c.standardName);
        EXPECT_EQ(Words(b + 68), c.standardDate);
        EXPECT_EQ(Long(b + 84), 0);
        EXPECT_EQ(Name(b + 88), c.daylightName);
        EXPECT_EQ(Words(b + 152), c.daylightDate);
        EXPECT_EQ(Long(b + 168), c.daylightBias);
        EXPECT_EQ(Words(b + 172), (W{2024, 7, 1, 1, 12, 34, 56, 789}));
    }
}

// A protocol object connected to a simulated DLU with three inverters.
class DsProtoThreads : public ::testing::Test {
protected:
    DsProtoThreads() : proto(stop, timing)
    {
        timing.tcpConnectSettle = 0;
        timing.tcpReceiveLimit = 1000;
        dlu.AddInverter("PV-5000", "INV-A", false);
        dlu.AddInverter("PV-5000", "INV-B", false);
        dlu.AddInverter("PV-12K3", "INV-C", true);
        EXPECT_EQ(proto.Connect(0x0100007F, dlu.Port()), 1);
    }

    platform::Event stop;
    Timing timing;
    sim::DluSimulator dlu;
    CDSProto proto;
};

TEST_F(DsProtoThreads, HelloReadsTheDluAndSendsTheTimeBlock)
{
    DluHelloInfo info{};
    ASSERT_EQ(proto.Hello(info), 1);
    EXPECT_EQ(std::string(info.model, 8), "DLU-4000");
    EXPECT_EQ(std::string(info.serial, 10), "DL20240001");
    EXPECT_EQ(info.inverterCount, 3);
    EXPECT_EQ(info.memoryFree, 1048576u);
    EXPECT_EQ(info.memoryUsed, 4096u);
    EXPECT_EQ(info.firmware, 0x3231);
    EXPECT_EQ(info.sampling.realTimeInterval, 30u);
    EXPECT_EQ(info.sampling.yearlyInterval, 168u);
    // The network block begins three bytes into the sampling block's last value.
    EXPECT_EQ(info.sampling.tcpPort, 49200u);
    EXPECT_EQ(info.sampling.tcpPort >> 8, info.network.ip & 0xFFFFFF);
    EXPECT_EQ(info.network.ip, 0x320000C0u);
    EXPECT_EQ(info.network.port, 49200u);
    EXPECT_EQ(std::string(info.network.mac, 12), "0011223344AB");
    EXPECT_EQ(dlu.LastData(0x01).size(), 188u);
}

TEST_F(DsProtoThreads, InverterInfoAndRealtimeBySinglePhaseAndThreePhase)
{
    InvRecord inv{};
    ASSERT_EQ(proto.GetInverterInfo(0, &inv), 1);
    EXPECT_EQ(inv.threePhase, 0u);
    EXPECT_EQ(inv.dataDesc[31], 32);
    EXPECT_EQ(inv.dataDesc[32], 0);
    EXPECT_EQ(inv.dataDescCount, 32);
    EXPECT_EQ(inv.paramDesc[0], 100);
    EXPECT_EQ(inv.paramDescCount, 32);
    ASSERT_EQ(proto.GetInverterInfo(2, &inv), 1);
    EXPECT_EQ(std::string(inv.serial, 5), "INV-C");
    EXPECT_EQ(inv.threePhase, 1u);
    EXPECT_EQ(inv.dataDesc[47], 48);
    EXPECT_EQ(inv.dataDescCount, 48);
    EXPECT_EQ(inv.paramDesc[31], 131);
    EXPECT_EQ(proto.GetInverterInfo(3, &inv), 0);
    EXPECT_EQ(proto.LastOutcome(), CDSProto::Outcome::Refused);
    EXPECT_TRUE(proto.IsConnected());

    InvSample s{};
    InvSample3P b{};
    uint8_t state = 9;
    ASSERT_EQ(proto.GetRealtimeData(SerialBytesOfText("INV-A"), &s, &state), 1);
    EXPECT_EQ(state, kLinkOnline);
    EXPECT_EQ(s.time.GetTime(), sim::DluSimulator::SampleTime(1));
    EXPECT_EQ(s.temperature, 253);
    EXPECT_EQ(s.Vpv3, 3030);
    EXPECT_EQ(s.Pac, 1001);
    EXPECT_EQ(s.ETotal, 123456u);
    EXPECT_EQ(s.hTotal, 7890u);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.EToday, 4321u);
    EXPECT_EQ(s.Ipv3, 13);
    // A link state other than 0 from the wire reads as online.
    dlu.SetLinkState("INV-C", 7);
    ASSERT_EQ(proto.GetRealtimeDataEx(SerialBytesOfText("INV-C"), &s, &b, &state), 1);
    EXPECT_EQ(state, kLinkOnline);
    EXPECT_EQ(b.Iac[2], 23);
    EXPECT_EQ(b.Vac[0], 2301);
    EXPECT_EQ(b.Fac[1], 5002);
    EXPECT_EQ(b.Pac[2], 503);
    EXPECT_EQ(b.ETotal[2], 1003u);
    EXPECT_EQ(dlu.LastData(0x13), std::vector<uint8_t>({'I', 'N', 'V', '-', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DsProtoThreads, RepliesInPiecesLateOrAfterNoiseAreAssembled)
{
    uint32_t used = 0, free = 0;
    dlu.SetSplit(3);
    EXPECT_EQ(proto.GetMemoryStatus(&used, &free), 1);
    EXPECT_EQ(free, 1048576u);
    EXPECT_EQ(used, 4096u);
    dlu.SetSplit(0);
    dlu.SetReplyDelay(150);
    EXPECT_EQ(proto.Reconnect(), 1);
    dlu.SetReplyDelay(0);
    // A stray 0xAA right before the frame, and noise ahead of it.
    dlu.Prefix({0x00, 0xAA, 0x13, 0xAA});
    EXPECT_EQ(proto.Reregister(), 1);
}

TEST_F(DsProtoThreads, BadRepliesCountAsNoReplyAndTheLinkRecovers)
{
    uint32_t used = 0, free = 0;
    struct Case {
        const char* what;
        void (*arrange)(sim::DluSimulator&);
    };
    const Case cases[] = {
        {"corrupt CRC", [](sim::DluSimulator& d) { d.CorruptCrc(1); }},
        {"reply too short", [](sim::DluSimulator& d) { d.Reshape(0x42, 5); }},
        {"announced length beyond the buffer", [](sim::DluSimulator& d) { d.Prefix({0xAA, 0x55, 0x42, 0x10, 0x01}); }},
        {"stale reply of another command", [](sim::DluSimulator& d) {
             auto f = sim::DluSimulator::Frame(0x34, {0});
             d.Prefix(f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(dlu);
        EXPECT_EQ(proto.GetMemoryStatus(&used, &free), 0);
        EXPECT_EQ(proto.LastOutcome(), CDSProto::Outcome::NoReply);
        EXPECT_TRUE(proto.IsConnected());
        dlu.Reshape(0x42, 9);
        EXPECT_EQ(proto.GetMemoryStatus(&used, &free), 1);
    }
}

TEST_F(DsProtoThreads, AFailedReceiveSaysWhyAndIsTracedOncePerRun)
{
    std::vector<std::string> lines;
    proto.SetTrace([&](const std::string& line) { lines.push_back(line); }, "127.0.0.1");
    uint32_t used = 0, free = 0;
    using D = DluReceiveResult;
    struct Step {
        void (*arrange)(sim::DluSimulator&);
        D result;
    };
    const Step steps[] = {
        {[](sim::DluSimulator& d) { d.CorruptCrc(1); }, D::BadCrc},
        {[](sim::DluSimulator& d) { d.CorruptCrc(1); }, D::BadCrc},  // the same run: not traced again
        {[](sim::DluSimulator& d) { d.Reshape(0x42, 5); }, D::TooShort},
        {[](sim::DluSimulator& d) { d.Reshape(0x42, 9); }, D::Ok},
        {[](sim::DluSimulator& d) { d.CorruptCrc(1); }, D::BadCrc},  // a new run after a success
        {[](sim::DluSimulator& d) { d.Prefix(sim::DluSimulator::Frame(0x34, {0})); }, D::WrongReply},
        {[](sim::DluSimulator& d) { d.Prefix({0xAA, 0x55, 0x42, 0x10, 0x01}); }, D::TooLong},
        {[](sim::DluSimulator& d) { d.Refuse(0x41, 1); }, D::Refused},  // an answer all the same
        {[](sim::DluSimulator& d) { d.CorruptCrc(1); }, D::BadCrc},
    };
    for (const Step& s : steps) {
        s.arrange(dlu);
        EXPECT_EQ(proto.GetMemoryStatus(&used, &free), s.result == D::Ok ? 1 : 0);
        EXPECT_EQ(proto.LastReceive(), s.result) << DluReceiveText(s.result);
    }
    const std::string head = "DLU 127.0.0.1: no usable reply to 0x41: ";
    EXPECT_EQ(lines, (std::vector<std::string>{head + "bad CRC\n", head + "too short\n", head + "bad CRC\n",
                                               head + "wrong reply\n", head + "too long\n", head + "bad CRC\n"}));

    // Silence ends the connection; a frame cut off by it is too short.
    lines.clear();
    timing.tcpReceiveLimit = 200;
    dlu.SetReplyDelay(600);
    EXPECT_EQ(proto.Reconnect(), 0);
    EXPECT_EQ(proto.LastReceive(), D::Silence);
    EXPECT_EQ(proto.Reconnect(), 0);
    EXPECT_EQ(proto.LastReceive(), D::Stopped);  // not connected: nothing asked, nothing traced
    dlu.SetReplyDelay(0);
    timing.tcpReceiveLimit = 1500;  // the simulator first finishes the late reply of the old connection
    ASSERT_EQ(proto.Connect(0x0100007F, dlu.Port()), 1);
    dlu.CutNext(6);
    EXPECT_EQ(proto.Reconnect(), 0);
    EXPECT_EQ(proto.LastReceive(), D::TooShort);
    EXPECT_EQ(lines, (std::vector<std::string>{"DLU 127.0.0.1: no usable reply to 0x33: silence\n",
                                               "DLU 127.0.0.1: no usable reply to 0x33: too short\n"}));
}

TEST_F(DsProtoThreads, ParameterWordsAreClampedToTheCallersField)
{
    uint8_t words[22];
    std::memset(words, 0xEE, sizeof words);
    dlu.Reshape(0x16, 60);  // longer than the 37 bytes a reply needs
    ASSERT_EQ(proto.QueryInverter21(SerialBytesOfText("INV-B"), words, 20), 1);
    EXPECT_EQ(words[0] | words[1] << 8, 1010);
    EXPECT_EQ(words[18] | words[19] << 8, 1019);
    EXPECT_EQ(words[20], 0xEE);
    EXPECT_EQ(words[21], 0xEE);

    dlu.Reshape(0x16, 16);  // shorter than the least a reply needs
    EXPECT_EQ(proto.QueryInverter21(SerialBytesOfText("INV-B"), words, 20), 0);
    dlu.Reshape(0x14, 100);  // a three-phase reply cut short
    InvSample s{};
    InvSample3P b{};
    uint8_t state = 0;
    EXPECT_EQ(proto.GetRealtimeDataEx(SerialBytesOfText("INV-C"), &s, &b, &state), 0);
    EXPECT_EQ(proto.GetRealtimeData(SerialBytesOfText("INV-A"), &s, &state), 1);
}

TEST_F(DsProtoThreads, SilenceOrAClosedPeerLosesTheConnection)
{
    timing.tcpReceiveLimit = 200;
    dlu.SetReplyDelay(600);
    EXPECT_EQ(proto.Reconnect(), 0);
    EXPECT_FALSE(proto.IsConnected());
    // Not connected: nothing is sent.
    const int sent = dlu.Count(0x35);
    EXPECT_EQ(proto.Reregister(), 0);
    EXPECT_EQ(dlu.Count(0x35), sent);
    EXPECT_EQ(proto.NextAction(30, nullptr), CDSProto::kConnect);

    dlu.SetReplyDelay(0);
    ASSERT_EQ(proto.Connect(0x0100007F, dlu.Port()), 1);
    dlu.DropAfter(0);
    EXPECT_EQ(proto.Reregister(), 0);
    EXPECT_FALSE(proto.IsConnected());
}

TEST_F(DsProtoThreads, CommandsCarryTheirData)
{
    const uint16_t words[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xABCD};
    ASSERT_EQ(proto.WriteParams(SerialBytesOfText("INV-A"), words), 1);
    EXPECT_EQ(dlu.Params("INV-A"), std::vector<uint16_t>(words, words + 10));
    EXPECT_EQ(proto.SendResetTotals(SerialBytesOfText("INV-A"), 0), 1);
    EXPECT_EQ(dlu.LastData(0x37).size(), 17u);
    EXPECT_EQ(proto.RemoveInverter(SerialBytesOfText("INV-B")), 1);
    EXPECT_TRUE(dlu.Removed("INV-B"));

    DluSampling s{10, 20, 30, 40, 50, 8081};
    ASSERT_EQ(proto.SetSampling(&s), 1);
    EXPECT_EQ(dlu.LastData(0x53), std::vector<uint8_t>({10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0,
                                                        50, 0, 0, 0, 0x91, 0x1F, 0, 0}));
    DluNetSettings n{0x0A01A8C0, 0x00FFFFFF, 0x0101A8C0, 0x01010101, 502, {}};
    std::memcpy(n.mac, "A1B2C3D4E5F6", 12);
    ASSERT_EQ(proto.SetNet(&n), 1);
    ASSERT_EQ(proto.SetTime(), 1);  // the DLU answers the time only: the network frame went before it
    std::vector<uint8_t> net = dlu.LastData(0x55);
    ASSERT_EQ(net.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(net.begin(), net.begin() + 4), std::vector<uint8_t>({0xC0, 0xA8, 0x01, 0x0A}));
    EXPECT_EQ(std::string(net.begin() + 20, net.end()), "A1B2C3D4E5F6");
    EXPECT_EQ(dlu.LastData(0x51).size(), 188u);

    dlu.Refuse(0x37, 1);
    EXPECT_EQ(proto.SendResetTotals(SerialBytesOfText("INV-A"), 0), 0);
    EXPECT_EQ(proto.LastOutcome(), CDSProto::Outcome::Refused);
    EXPECT_EQ(dlu.BadFrames(), 0);
}

// The scheduler, with the present time handed in.
class DsProtoSchedulerThreads : public DsProtoThreads {
protected:
    DsProtoSchedulerThreads()
    {
        for (int i = 0; i < 2; ++i) {
            inv[i] = {};
            d.inverters[i] = &inv[i];
        }
        d.inverterCount = 3;  // entry 2 is empty and passed over
        start = CDSProto::Clock::now();
    }
    InvRecord inv[2];
    DluRecord d{};
    CDSProto::Clock::time_point start;
};

TEST_F(DsProtoSchedulerThreads, InverterRequestsComeBeforeDluRequestsAndClocks)
{
    d.networkRequest = 1;
    inv[1].writeQueue.count = 1;
    EXPECT_EQ(proto.NextAction(30, &d, start), CDSProto::kParamWrite);
    EXPECT_EQ(proto.CurrentInverter(), &inv[1]);
    inv[1].writeQueue.count = 0;
    inv[0].resetRequest = 1;
    EXPECT_EQ(proto.NextAction(30, &d, start), CDSProto::kReset);
    inv[0].resetRequest = 2;  // failed: no longer pending
    inv[0].linkState = kLinkRemoveRequested;
    EXPECT_EQ(proto.NextAction(30, &d, start), CDSProto::kRemove);
    EXPECT_EQ(dlu.Count(0x31), 0);  // the removal is sent by its action only
    inv[0].linkState = kLinkRemoved;
    EXPECT_EQ(proto.NextAction(30, &d, start), CDSProto::kNetwork);
    d.networkRequest = 0;

    // DLU requests in their order; clear-data is answered by the scheduler itself.
    d.clearDataRequest = 1;
    d.setTimeRequest = 1;
    d.memoryStatusRequest = 1;
    d.reregisterRequest = 1;
    d.reconnectRequest = 1;
    const int order[] = {CDSProto::kReconnect, CDSProto::kReregister, CDSProto::kMemoryStatus, CDSProto::kClearData,
                         CDSProto::kSetTime};
    uint32_t* fields[] = {&d.reconnectRequest, &d.reregisterRequest, &d.memoryStatusRequest, nullptr,
                          &d.setTimeRequest};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(proto.NextAction(30, &d, start), order[k]);
        if (fields[k])
            *fields[k] = 0;
    }
    EXPECT_EQ(d.clearDataRequest, 0u);
    EXPECT_EQ(proto.NextAction(30, &d, start), CDSProto::kSchedule);
}

TEST_F(DsProtoSchedulerThreads, ClocksAreServedOneAtATime)
{
    // Both the 250 s and the 25 s clocks due: parameter words first, enumeration next.
    EXPECT_EQ(proto.NextAction(30, &d, start + 250s), CDSProto::kParamWords);
    EXPECT_EQ(proto.NextAction(30, &d, start + 250s), CDSProto::kEnumerate);
    EXPECT_EQ(proto.NextAction(30, &d, start + 250s), CDSProto::kRealtime);
    EXPECT_EQ(proto.NextAction(30, &d, start + 250s), CDSProto::kSchedule);
    EXPECT_EQ(proto.NextAction(30, &d, start + 275s), CDSProto::kEnumerate);
    EXPECT_EQ(proto.NextAction(30, &d, start + 280s), CDSProto::kRealtime);

    // The cycles run on the steady clock, which setting the PC's clock does
    // not move; requests are served between them.
    static_assert(std::is_same_v<CDSProto::Clock, std::chrono::steady_clock>);
    d.samplingRequest = 1;
    EXPECT_EQ(proto.NextAction(0, &d, start + 281s), CDSProto::kSampling);
    d.samplingRequest = 0;
    EXPECT_EQ(proto.NextAction(0, &d, start + 281s), CDSProto::kRealtime);
}

TEST_F(DsProtoSchedulerThreads, AFailedRequestWaitsForItsBackOff)
{
    timing.dluRequestBackoff = 30000;
    d.samplingRequest = 1;
    d.setTimeRequest = 1;
    inv[0].writeQueue.count = 1;
    ASSERT_EQ(proto.NextAction(30, &d, start), CDSProto::kParamWrite);
    proto.BackOff(CDSProto::kParamWrite, start);
    ASSERT_EQ(proto.NextAction(30, &d, start), CDSProto::kSetTime);
    proto.BackOff(CDSProto::kSetTime, start);
    EXPECT_EQ(proto.NextAction(30, &d, start + 29s), CDSProto::kSampling);
    EXPECT_EQ(proto.NextAction(30, &d, start + 30s), CDSProto::kParamWrite);
    inv[0].writeQueue.count = 0;
    EXPECT_EQ(proto.NextAction(30, &d, start + 30s), CDSProto::kSetTime);
}

TEST(DsProtoParams, PendingWritesAreSentAndOnlyThoseAreApplied)
{
    InvRecord inv{};
    for (int i = 0; i < 10; ++i)
        inv.paramWords[i] = static_cast<uint16_t>(100 + i);
    inv.writeQueue.getIndex = 9;
    inv.writeQueue.entries[9] = {2, 7};
    inv.writeQueue.entries[0] = {64 + 3, 8};  // the low 6 bits name the word
    inv.writeQueue.entries[1] = {12, 9};      // no such word: ignored
    inv.writeQueue.count = 3;
    inv.writeQueue.putIndex = 2;
    uint16_t words[10];
    int pending = 0;
    CDSProto::BuildParamWords(inv, words, &pending);
    EXPECT_EQ(pending, 3);
    EXPECT_EQ(words[2], 7);
    EXPECT_EQ(words[3], 8);
    EXPECT_EQ(words[4], 104);
    EXPECT_EQ(inv.paramWords[2], 102);

    // A write queued while the request was out stays for the next one.
    inv.writeQueue.entries[2] = {5, 55};
    inv.writeQueue.count = 4;
    inv.writeQueue.putIndex = 3;
    CDSProto::ApplyParamWrites(inv, pending);
    EXPECT_EQ(inv.paramWords[2], 7);
    EXPECT_EQ(inv.paramWords[3], 8);
    EXPECT_EQ(inv.paramWords[5], 105);
    EXPECT_EQ(inv.writeQueue.count, 1);
    EXPECT_EQ(inv.writeQueue.getIndex, 2);
}

} // namespace
