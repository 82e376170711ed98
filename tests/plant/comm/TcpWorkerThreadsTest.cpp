// The DLU worker against the simulated DLU: step by step on the test thread,
// and end to end on the document's own worker thread.
#include "plant/comm/TcpWorker.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "tests/sim/DluSim.h"
#include "tests/support/FastTiming.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

using platform::LoadShared;

// The PC's clock as the program reads it (CTime takes time()); a test sets it
// back. Everything else in this program sees the real clock.
static std::atomic<int64_t> g_clockShift{0};

extern "C" time_t time(time_t* out) noexcept
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t t = static_cast<time_t>(ts.tv_sec + g_clockShift.load());
    if (out)
        *out = t;
    return t;
}

namespace {

constexpr uint32_t kLoopback = 0x0100007F;

class TcpWorkerThreads : public ::testing::Test {
protected:
    TcpWorkerThreads()
    {
        dlu.AddInverter("PV-5000", "INV-A", false);
        dlu.AddInverter("PV-5000", "INV-B", false);
        dlu.AddInverter("PV-12K3", "INV-C", true);
        doc = std::make_unique<CCorvantaDoc>();
        testing_support::NoPauses(doc->timing);
        doc->timing.tcpReceiveLimit = 2000;
        doc->recordSettings.requestInterval = 0;  // a real-time cycle whenever nothing else is due
        doc->tcpLinks[0] = {kLoopback, dlu.Port(), 0, 0, nullptr};
        doc->tcpLinkCount = 1;
    }

    // done() is checked under the document's lock.
    bool Holds(const std::function<bool()>& done)
    {
        auto lock = doc->Lock();
        return done();
    }
    // Runs passes until the condition holds.
    bool RunUntil(CTcpWorker& w, const std::function<bool()>& done, int seconds = 30)
    {
        bool ended = false;
        testing_support::WaitFor([&] { return ended || Holds(done); }, [&] { ended = !w.Pass(); },
                                 std::chrono::seconds(seconds));
        return Holds(done);
    }

    // Waits while the document's worker runs.
    bool WaitUntil(const std::function<bool()>& done, int seconds = 30)
    {
        return testing_support::WaitFor([&] { return Holds(done); }, std::chrono::seconds(seconds));
    }

    InvRecord* Inv(const char* serial) { return doc->FindDeviceBySerial(serial); }
    int Samples(const char* serial)
    {
        InvRecord* inv = Inv(serial);
        return inv ? LoadShared(inv->sampleCount) : 0;
    }
    bool AllSampled(int n) { return Samples("INV-A") >= n && Samples("INV-B") >= n && Samples("INV-C") >= n; }
    // Time of an inverter's newest sample (the ring may be full, so counts stop growing).
    int64_t Newest(const char* serial)
    {
        InvRecord* inv = Inv(serial);
        if (!inv || inv->sampleCount == 0)
            return 0;
        return inv->samples[(inv->writeIndex + kSampleRing - 1) % kSampleRing].time.GetTime();
    }
    int64_t Latest() { return std::max({Newest("INV-A"), Newest("INV-B"), Newest("INV-C")}); }
    // Every inverter has a sample newer than t.
    bool AllNewerThan(int64_t t) { return Newest("INV-A") > t && Newest("INV-B") > t && Newest("INV-C") > t; }

    // Requests as "cmd" or "cmd/first data byte" for inverter information.
    std::vector<std::string> Log(size_t from = 0)
    {
        std::vector<std::string> out;
        auto requests = dlu.Requests();
        for (size_t i = from; i < requests.size(); ++i) {
            const auto& r = requests[i];
            std::string s = platform::Format("%02X", r.command);
            if (r.command == 0x11 && !r.data.empty())
                s += platform::Format("/%d", r.data[0]);
            out.push_back(s);
        }
        return out;
    }

    int RealtimeReadsOf(const std::string& serial)
    {
        int n = 0;
        for (const auto& r : dlu.Requests())
            if (r.command == 0x13 && std::string(reinterpret_cast<const char*>(r.data.data())) == serial)
                ++n;
        return n;
    }

    sim::DluSimulator dlu;
    std::unique_ptr<CCorvantaDoc> doc;
};

TEST_F(TcpWorkerThreads, FirstLoginEnumeratesEachInverterThenReadsThemAll)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return dlu.Count(0x13) >= 3; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"01", "11/0", "15", "11/1", "15", "11/2", "15", "11/3", "13", "13", "13"}));

    auto lock = doc->Lock();
    ASSERT_EQ(doc->dluCount, 1);
    const DluRecord& d = doc->dlus[0];
    EXPECT_EQ(platform::FieldText(d.model), "DLU-4000");
    EXPECT_EQ(platform::FieldText(d.serial), "DL20240001");
    EXPECT_EQ(platform::FieldText(d.ipText), "127.0.0.1");
    EXPECT_EQ(d.inUse, 1u);
    EXPECT_EQ(d.loggedIn, 1u);
    EXPECT_EQ(d.inverterCount, 3);
    EXPECT_EQ(d.memoryFree, 1048576u);
    EXPECT_EQ(d.firmware, 0x3231);
    EXPECT_EQ(d.sampling.dailyInterval, 300u);
    EXPECT_EQ(std::string(d.network.mac, 12), "0011223344AB");
    EXPECT_EQ(doc->tcpLinks[0].state, 2u);
    EXPECT_EQ(doc->tcpLinks[0].workerRunning, 1u);
    EXPECT_EQ(doc->tcpLinks[0].dlu, &doc->dlus[0]);
    EXPECT_NE(testing_support::ReadFile("corvanta.log").find("login : DLU-4000-DL20240001 invtl = 3\n"),
              std::string::npos);

    ASSERT_EQ(doc->inverterCount, 3);
    const char* serials[] = {"INV-A", "INV-B", "INV-C"};
    for (int i = 0; i < 3; ++i) {
        InvRecord* inv = d.inverters[i];
        ASSERT_NE(inv, nullptr);
        SCOPED_TRACE(serials[i]);
        EXPECT_EQ(platform::FieldText(inv->serial), serials[i]);
        EXPECT_EQ(inv->threePhase, i == 2 ? 1u : 0u);
        EXPECT_EQ(inv->answered, 1u);
        EXPECT_EQ(inv->lastFaultMode, 0xFFFF);  // no fault recorded yet
        EXPECT_EQ(inv->lastStateDrawn, -1);
        EXPECT_EQ(inv->linkState, kLinkOnline);
        EXPECT_EQ(inv->paramWords[0], 1000 + 10 * i);
        EXPECT_EQ(inv->paramWords[9], 1009 + 10 * i);
        EXPECT_EQ(inv->sampleCount, 1);
        EXPECT_EQ(inv->samples[0].time.GetTime(), sim::DluSimulator::SampleTime(i + 1));
        EXPECT_EQ(inv->samples[0].Pac, 1001 + i);
        EXPECT_EQ(inv->overviewChannelCount, 5);
    }
    EXPECT_EQ(d.inverters[2]->samples3P[0].Pac[1], 502);
}

TEST_F(TcpWorkerThreads, AnInverterKnownElsewhereOrWithoutSerialLeavesItsEntryEmpty)
{
    dlu.AddInverter("PV-5000", "", false);
    {
        auto lock = doc->Lock();
        InvRecord* known = doc->FindOrAddDevice("INV-B");  // as if on an RS-485 bus
        platform::CopyField(known->serial, "INV-B");
        known->busAddress = 7;
    }
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return Samples("INV-A") >= 2 && Samples("INV-C") >= 2; }));
    auto lock = doc->Lock();
    ASSERT_EQ(doc->inverterCount, 3);
    const DluRecord& d = doc->dlus[0];
    EXPECT_EQ(d.inverterCount, 4);
    EXPECT_EQ(d.inverters[1], nullptr);
    EXPECT_EQ(d.inverters[3], nullptr);
    EXPECT_EQ(Inv("INV-B")->busAddress, 7);  // the record is not taken over
    EXPECT_EQ(RealtimeReadsOf("INV-B"), 0);
    for (int i = 0; i < doc->inverterCount; ++i)
        EXPECT_NE(platform::FieldText(doc->inverters[i].serial), "");
}

TEST_F(TcpWorkerThreads, FindsLateInvertersAndSurvivesLostConnectionsAndCorruptReplies)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    {
        auto lock = doc->Lock();
        doc->dlus[0].firmware = 0x0101;  // a later login must not refill the record
    }

    // An inverter added to the DLU is found by the next enumeration, which asks
    // only beyond the known ones.
    const size_t before = dlu.Requests().size();
    dlu.AddInverter("PV-5000", "INV-D", false);
    doc->timing.dluEnumeratePeriod = 1000;
    ASSERT_TRUE(RunUntil(w, [&] { return Samples("INV-D") >= 1; }));
    for (const auto& r : Log(before)) {
        if (r.rfind("11/", 0) == 0) {
            EXPECT_TRUE(r == "11/3" || r == "11/4") << r;
        }
    }
    doc->timing.dluEnumeratePeriod = 25000;

    // The DLU drops the connection: the worker connects and logs in again.
    dlu.DropAfter(0);
    int64_t t = Latest();
    ASSERT_TRUE(RunUntil(w, [&] { return dlu.Count(0x01) == 2 && AllNewerThan(t); }));
    EXPECT_EQ(dlu.Connections(), 2);
    {
        auto lock = doc->Lock();
        EXPECT_EQ(doc->dluCount, 1);
        EXPECT_EQ(doc->dlus[0].firmware, 0x0101);
        EXPECT_EQ(doc->dlus[0].inverterCount, 4);
    }

    // Replies with a bad CRC are no replies; the link carries on without reconnecting.
    dlu.CorruptCrc(3);
    const int reads = RealtimeReadsOf("INV-A");
    t = Latest();
    ASSERT_TRUE(RunUntil(w, [&] { return RealtimeReadsOf("INV-A") >= reads + 4 && AllNewerThan(t); }));
    EXPECT_EQ(dlu.Connections(), 2);
    auto lock = doc->Lock();
    EXPECT_EQ(Inv("INV-A")->linkState, kLinkOnline);
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(TcpWorkerThreads, ANoisyLinkIsTracedOncePerRunOfFailures)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    const std::string bad = platform::Format("DLU 127.0.0.1:%u: no usable reply to 0x13: bad CRC\n", dlu.Port());
    dlu.CorruptCrc(6);
    int reads = dlu.Count(0x13);
    ASSERT_TRUE(RunUntil(w, [&] { return dlu.Count(0x13) >= reads + 8; }));
    EXPECT_EQ(Occurrences(testing_support::ReadFile("corvanta.log"), bad), 1u);
    // After good replies a new run is traced again.
    dlu.CorruptCrc(2);
    reads = dlu.Count(0x13);
    ASSERT_TRUE(RunUntil(w, [&] { return dlu.Count(0x13) >= reads + 4; }));
    EXPECT_EQ(Occurrences(testing_support::ReadFile("corvanta.log"), bad), 2u);
}

TEST_F(TcpWorkerThreads, ASampleTimeOutsideTheCalendarIsRefusedAsItComes)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    const int before = Samples("INV-A") + Samples("INV-B") + Samples("INV-C");
    const int64_t t = Latest();
    dlu.NextSampleTimes({int64_t{1} << 62, INT64_MIN, 946684799 - 14 * 3600, 4102444801 + 14 * 3600});
    const int reads = dlu.Count(0x13);
    ASSERT_TRUE(RunUntil(w, [&] { return dlu.Count(0x13) >= reads + 4; }));
    {
        auto lock = doc->Lock();
        EXPECT_EQ(Samples("INV-A") + Samples("INV-B") + Samples("INV-C"), before);
        EXPECT_LE(Latest(), t);
    }
    EXPECT_EQ(Occurrences(testing_support::ReadFile("corvanta.log"), "sample time out of range"), 1u);
    // Good times are taken again.
    ASSERT_TRUE(RunUntil(w, [&] { return AllNewerThan(t); }));
}

TEST_F(TcpWorkerThreads, APcClockSetBackDoesNotStopPolling)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    struct Shift {
        Shift() { g_clockShift = -3600; }
        ~Shift() { g_clockShift = 0; }
    } back;
    ASSERT_LT(CTime::GetCurrentTime().GetTime() + 3000, std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    const int reads = dlu.Count(0x13);
    EXPECT_TRUE(RunUntil(w, [&] { return dlu.Count(0x13) >= reads + 6; }));
}

TEST_F(TcpWorkerThreads, CarriesOutTheRequestsOfTheRecords)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    InvRecord* a = Inv("INV-A");
    InvRecord* b = Inv("INV-B");
    InvRecord* c = Inv("INV-C");
    DluRecord& d = doc->dlus[0];
    const DluSampling sampling{15, 120, 30, 12, 96, 8088};
    DluNetSettings network{0x0A01A8C0, 0x00FFFFFF, 0x0101A8C0, 0x01010101, 8088, {}};
    std::memcpy(network.mac, "A1B2C3D4E5F6", 12);
    {
        auto lock = doc->Lock();
        a->writeQueue.entries[0] = {2, 4321};
        a->writeQueue.count = 1;
        a->writeQueue.putIndex = 1;
        b->resetRequest = 1;
        c->resetRequest = 1;
        d.setTimeRequest = 1;
        d.sampling = sampling;
        d.samplingRequest = 1;
        d.network = network;
        d.networkRequest = 1;
        d.memoryStatusRequest = 1;
    }
    dlu.Refuse(0x37, 1);  // the first reset (B's) is refused
    doc->ReconnectAllDevices();
    doc->ReregisterAllDevices();
    ASSERT_TRUE(RunUntil(w, [&] {
        return a->writeQueue.count == 0 && b->resetRequest != 1 && c->resetRequest != 1 && !d.setTimeRequest &&
               !d.samplingRequest && !d.networkRequest && !d.memoryStatusRequest && !d.reconnectRequest &&
               !d.reregisterRequest && dlu.Count(0x55) == 1;  // the network frame has no reply to wait for
    }));
    {
        auto lock = doc->Lock();
        EXPECT_EQ(a->paramWords[2], 4321);
        EXPECT_EQ(b->resetRequest, 2);
        EXPECT_EQ(c->resetRequest, 0);
    }
    std::vector<uint16_t> params = dlu.Params("INV-A");
    EXPECT_EQ(params[2], 4321);
    EXPECT_EQ(params[3], 1003);
    EXPECT_EQ(dlu.LastData(0x53), std::vector<uint8_t>({15, 0, 0, 0, 120, 0, 0, 0, 30, 0, 0, 0, 12, 0, 0, 0,
                                                        96, 0, 0, 0, 0x98, 0x1F, 0, 0}));
    std::vector<uint8_t> net = dlu.LastData(0x55);
    ASSERT_EQ(net.size(), 32u);
    EXPECT_EQ(std::string(net.begin() + 20, net.end()), "A1B2C3D4E5F6");
    EXPECT_EQ(net[0], 0xC0);
    EXPECT_EQ(dlu.LastData(0x51).size(), 188u);
    EXPECT_EQ(dlu.Count(0x33), 1);
    EXPECT_EQ(dlu.Count(0x35), 1);
    EXPECT_EQ(dlu.Count(0x41), 1);

    // A reset without a reply stays requested and is sent again later.
    doc->timing.dluRequestBackoff = 500;
    ASSERT_TRUE(RunUntil(w, [&] { return w.Action() == CDSProto::kSchedule; }));  // between two cycles
    dlu.CorruptCrc(1);
    platform::StoreShared(a->resetRequest, 1);
    ASSERT_TRUE(RunUntil(w, [&] { return dlu.Count(0x37) == 3; }));
    EXPECT_EQ(LoadShared(a->resetRequest), 1);
    ASSERT_TRUE(RunUntil(w, [&] { return a->resetRequest == 0; }));
    EXPECT_EQ(dlu.Count(0x37), 4);

    // A refused request waits for its back-off instead of being sent again at once.
    dlu.Refuse(0x53, 1);
    platform::StoreShared(d.samplingRequest, 1);
    ASSERT_TRUE(RunUntil(w, [&] { return d.samplingRequest == 0; }));
    EXPECT_EQ(dlu.Count(0x53), 3);

    // Removal: sent once, confirmed, and the removed inverter is no longer read.
    platform::StoreShared(b->linkState, kLinkRemoveRequested);
    ASSERT_TRUE(RunUntil(w, [&] { return b->linkState == kLinkRemoved; }));
    EXPECT_EQ(dlu.Count(0x31), 1);
    EXPECT_TRUE(dlu.Removed("INV-B"));
    const int readsOfB = RealtimeReadsOf("INV-B");
    const int c0 = RealtimeReadsOf("INV-C");
    ASSERT_TRUE(RunUntil(w, [&] { return RealtimeReadsOf("INV-C") >= c0 + 3; }));
    EXPECT_EQ(RealtimeReadsOf("INV-B"), readsOfB);
    EXPECT_EQ(LoadShared(b->linkState), kLinkRemoved);
}

// An inverter whose serial is no UTF-8 shows its text but is named in every
// request by the bytes its DLU gave, which alone the DLU knows it by.
TEST_F(TcpWorkerThreads, RequestsNameAnInverterByTheBytesOfItsSerial)
{
    // What goes back to the DLU is the 16 bytes it sent, not the text shown.
    struct Case {
        std::string sent;
        std::string shown;
    };
    const Case cases[] = {
        {"INV\xE9" "01", "INV\xC3\xA9" "01"},      // Windows-1252, shown in UTF-8
        {"PADINV0001      ", "PADINV0001"},        // padded with blanks, shown trimmed
    };
    for (const Case& c : cases)
        dlu.AddInverter("PV-5000", c.sent, false);
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(RunUntil(w, [&] { return Samples(c.shown.c_str()) >= 1; }));
        InvRecord* inv = Inv(c.shown.c_str());
        {
            auto lock = doc->Lock();
            inv->writeQueue.entries[0] = {2, 4321};
            inv->writeQueue.count = 1;
            inv->writeQueue.putIndex = 1;
            inv->resetRequest = kRequestPending;
        }
        ASSERT_TRUE(RunUntil(w, [&] { return inv->writeQueue.count == 0 && inv->resetRequest != kRequestPending; }));
        EXPECT_EQ(LoadShared(inv->resetRequest), kRequestDone);
        EXPECT_EQ(dlu.Params(c.sent)[2], 4321);
        platform::StoreShared(inv->linkState, kLinkRemoveRequested);
        ASSERT_TRUE(RunUntil(w, [&] { return inv->linkState == kLinkRemoved; }));
        EXPECT_TRUE(dlu.Removed(c.sent));

        std::vector<uint8_t> own(c.sent.begin(), c.sent.end());
        own.resize(16, 0);
        for (uint8_t command : {0x13, 0x15, 0x21, 0x31, 0x37}) {
            SCOPED_TRACE(static_cast<int>(command));
            bool named = false;
            for (const auto& r : dlu.Requests())
                named = named || (r.command == command && r.data.size() >= 16 && std::equal(own.begin(), own.end(), r.data.begin()));
            EXPECT_TRUE(named);
        }
    }
}

TEST_F(TcpWorkerThreads, AnInverterWhoseSerialIsAnotherOnesAliasGetsItsOwnRecord)
{
    InvRecord* onBus;
    {
        auto lock = doc->Lock();
        onBus = doc->FindOrAddDevice("SIMINV0001");  // as if on an RS-485 bus
        platform::CopyField(onBus->serial, "SIMINV0001");
        DeviceSerial(onBus->deviceSerial, "SIMINV0001", 10);
        platform::CopyField(onBus->alias, "INV-B");
        onBus->busAddress = 3;
    }
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    auto lock = doc->Lock();
    EXPECT_EQ(doc->inverterCount, 4);
    EXPECT_NE(Inv("INV-B"), onBus);
    EXPECT_EQ(doc->dlus[0].inverters[1], Inv("INV-B"));
    EXPECT_EQ(onBus->busAddress, 3);
    EXPECT_EQ(onBus->sampleCount, 0);
    EXPECT_EQ(doc->FindDevice("INV-B"), onBus);  // groups still find a member by its alias first
}

TEST_F(TcpWorkerThreads, AnInverterThatDoesNotAnswerHoldsUpNoOther)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    // The DLU no longer answers for B; A and C are still read in every cycle.
    dlu.Forget("INV-B");
    const int a0 = RealtimeReadsOf("INV-A"), c0 = RealtimeReadsOf("INV-C");
    ASSERT_TRUE(RunUntil(w, [&] { return RealtimeReadsOf("INV-B") >= 4; }));
    EXPECT_GE(RealtimeReadsOf("INV-A") - a0, 2);
    EXPECT_GE(RealtimeReadsOf("INV-C") - c0, 2);
    auto lock = doc->Lock();
    EXPECT_EQ(Inv("INV-B")->linkState, kLinkOffline);
    EXPECT_EQ(Inv("INV-C")->linkState, kLinkOnline);
    EXPECT_EQ(dlu.Connections(), 1);
}

TEST_F(TcpWorkerThreads, EndsWhenItsLinkIsRemoved)
{
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    ASSERT_TRUE(RunUntil(w, [&] { return AllSampled(1); }));
    {
        auto lock = doc->Lock();
        doc->tcpLinkCount = 0;
    }
    int passes = 0;
    while (w.Pass() && passes < 100)
        ++passes;
    EXPECT_LE(passes, 10);
    auto lock = doc->Lock();
    EXPECT_EQ(Inv("INV-A")->linkState, kLinkOffline);
    EXPECT_EQ(Inv("INV-C")->linkState, kLinkOffline);
    EXPECT_EQ(doc->tcpLinks[0].workerRunning, 1u);
}

TEST_F(TcpWorkerThreads, ATwentyFifthDluIsRefused)
{
    for (int i = 0; i < kMaxDlus; ++i)
        platform::CopyField(doc->dlus[i].serial, platform::Format("OTHER%02d", i));
    doc->dluCount = kMaxDlus;
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    int passes = 0;
    while (w.Pass() && passes < 100)
        ++passes;
    EXPECT_LT(passes, 100);
    EXPECT_EQ(doc->dluCount, kMaxDlus);
    EXPECT_EQ(doc->inverterCount, 0);
    EXPECT_EQ(doc->tcpLinks[0].state, 0u);
    EXPECT_NE(testing_support::ReadFile("corvanta.log")
                  .find(platform::Format("DLU table full: DLU-4000-DL20240001 at 127.0.0.1:%u refused", dlu.Port())),
              std::string::npos);
}

// A DLU whose serial reads as another one's (Windows-1252 against UTF-8 bytes)
// gets a record, and so sensor files, of its own.
TEST(TcpLinkThreads, ADluWhoseSerialReadsAsAnothersGetsItsOwnRecord)
{
    sim::DluIdentity id;
    id.serial = "DL\xC3\xA9" "01";
    sim::DluSimulator dlu(id);
    auto doc = std::make_unique<CCorvantaDoc>();
    testing_support::NoPauses(doc->timing);
    const std::string other = "DL\xE9" "01";
    NormalizeSerial(doc->dlus[0].serial, other.data(), other.size());
    DeviceSerial(doc->dlus[0].deviceSerial, other.data(), other.size());
    doc->dluCount = 1;
    doc->tcpLinks[0] = {kLoopback, dlu.Port(), 0, 0, nullptr};
    doc->tcpLinkCount = 1;
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    testing_support::WaitFor([&] { return doc->GetShared(doc->dluCount) == 2; }, [&] { w.Pass(); },
                             std::chrono::seconds(30));
    auto lock = doc->Lock();
    ASSERT_EQ(doc->dluCount, 2);
    EXPECT_EQ(doc->tcpLinks[0].dlu, &doc->dlus[1]);
    EXPECT_STREQ(doc->dlus[1].serial, doc->dlus[0].serial);
}

TEST(TcpLinkThreads, AnAddressThatDoesNotParseOrIsZeroIsNeverConnectedTo)
{
    sim::DluSimulator dlu;
    testing_support::WriteFile("Melrix.ini", platform::Format("[TCPIP1]\nAddress=dlu.local\nPort=%u\n"
                                                              "[TCPIP2]\nAddress=0.0.0.0\nPort=%u\n"
                                                              "[TCPIP3]\nAddress=127.0.0.1.5\nPort=%u\n",
                                                              dlu.Port(), dlu.Port(), dlu.Port()));
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.workerStartPause = 0;
    ASSERT_EQ(doc->tcpLinkCount, 3);
    doc->StartPollingThreads();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc->tcpLinks[i].ip, 0u);
        EXPECT_EQ(doc->tcpLinks[i].workerRunning, 0u);
    }
    doc.reset();
    EXPECT_EQ(dlu.Connections(), 0);
    EXPECT_NE(testing_support::ReadFile("corvanta.log").find("TCP link 1 has no usable address"), std::string::npos);
}

// A link that cannot connect says why in the trace log, once per outage
// however often it tries: a loopback port that refuses until something
// listens on it, and refuses again once that is gone.
TEST(TcpLinkThreads, ALinkThatCannotConnectIsTracedOncePerOutageWithItsReason)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = kLoopback;
    socklen_t len = sizeof sa;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len), 0);
    const uint16_t port = ntohs(sa.sin_port);

    auto doc = std::make_unique<CCorvantaDoc>();
    testing_support::NoPauses(doc->timing);
    doc->tcpLinks[0] = {kLoopback, port, 0, 0, nullptr};
    doc->tcpLinkCount = 1;
    CTcpWorker w(doc->Runtime().TcpSite(0), 0, kLoopback);
    const std::string line = platform::Format("DLU 127.0.0.1:%u: cannot connect (%s)\n", unsigned{port},
                                              std::strerror(ECONNREFUSED));
    auto tries = [&](int n) {
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(w.Action(), CDSProto::kConnect);
            w.Pass();
        }
    };
    tries(3);
    EXPECT_EQ(Occurrences(testing_support::ReadFile("corvanta.log"), line), 1u);

    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_TRUE(testing_support::WaitFor([&] { return w.Action() == CDSProto::kHello; }, [&] { w.Pass(); }));
    ::close(listener);
    ASSERT_TRUE(testing_support::WaitFor([&] { return w.Action() == CDSProto::kConnect; }, [&] { w.Pass(); }));
    tries(3);
    EXPECT_EQ(Occurrences(testing_support::ReadFile("corvanta.log"), line), 2u)
        << testing_support::ReadFile("corvanta.log");
}

TEST_F(TcpWorkerThreads, OnANoisyLinePollingGoesOnAndNoDeliveredSampleOrRequestIsLost)
{
    // A quarter of the replies with a wrong CRC, one request in thirty cut off
    // by a closed connection, and replies in pieces.
    dlu.SetFaultRates(25, 3);
    dlu.SetSplit(16);
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitUntil([&] { return AllSampled(5); }, 60));
    InvRecord* a = Inv("INV-A");
    DluRecord& d = doc->dlus[0];
    {
        auto lock = doc->Lock();
        doc->QueueParamWrite(a, 4, 4444);
        platform::StoreShared(d.setTimeRequest, kRequestPending);
        platform::StoreShared(Inv("INV-C")->resetRequest, kRequestPending);
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
            return AllSampled(15) && a->paramWords[4] == 4444 && !LoadShared(d.setTimeRequest) &&
                   LoadShared(Inv("INV-C")->resetRequest) == kRequestDone;
        },
        120));
    EXPECT_EQ(dlu.Params("INV-A")[4], 4444);

    // The DLU falls silent for good; once the worker has come back to connect,
    // every reply that went out has been read.
    const int connections = dlu.Connections();
    dlu.SetFaultRates(0, 100);
    ASSERT_TRUE(WaitUntil([&] { return dlu.Connections() > connections; }, 30));
    doc->OnCloseDocument();

    auto lock = doc->Lock();
    EXPECT_EQ(doc->dluCount, 1);
    EXPECT_EQ(doc->inverterCount, 3);
    EXPECT_GT(dlu.Connections(), 1);
    for (const char* serial : {"INV-A", "INV-B", "INV-C"}) {
        SCOPED_TRACE(serial);
        const InvRecord* inv = Inv(serial);
        ASSERT_LT(inv->sampleCount, kSampleRing);
        std::set<int64_t> stored;
        for (int i = 0; i < inv->sampleCount; ++i)
            stored.insert(inv->samples[i].time.GetTime());
        const std::vector<int64_t> delivered = dlu.Delivered(serial);
        EXPECT_GE(delivered.size(), 15u);
        for (int64_t t : delivered)
            EXPECT_EQ(stored.count(t), 1u) << t;
        EXPECT_EQ(stored.size(), delivered.size());
    }
}

// Between cycles the worker sleeps until the next falls due, however long it
// may sleep at most; a request raised meanwhile ends the sleep.
TEST_F(TcpWorkerThreads, AnIdleWorkerSleepsUntilTheNextCycleAndWakesForARaisedRequest)
{
    doc->timing.workerSleep = 100;
    doc->timing.tcpStopWait = 100;
    doc->timing.dluIdleWaitMax = 3600 * 1000;
    doc->recordSettings.requestInterval = 1;
    doc->StartPollingThreads();
    // Cycles a second apart: each idle sleep ends when the next is due.
    ASSERT_TRUE(WaitUntil([&] { return AllSampled(4); }, 30));

    // The next cycle an hour away: only the wake can end the sleep in time.
    doc->SetShared(doc->recordSettings.requestInterval, 3600);
    // A wake with nothing raised is taken and cleared once the worker is idle.
    platform::Event& wake = doc->Runtime().TcpSite(0).wake;
    wake.Set();
    ASSERT_TRUE(WaitUntil([&] { return !wake.IsSet(); }, 30));
    DluRecord& d = doc->dlus[0];
    doc->RaiseRequest(d.setTimeRequest, kRequestPending);
    ASSERT_TRUE(WaitUntil([&] { return LoadShared(d.setTimeRequest) == kRequestDone; }, 60));
    EXPECT_EQ(dlu.Count(0x51), 1);
    doc.reset();
}

TEST_F(TcpWorkerThreads, EndToEndOnTheDocumentsWorker)
{
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitUntil([&] { return AllSampled(2); }));

    InvRecord* a = Inv("INV-A");
    InvRecord* c = Inv("INV-C");
    DluRecord& d = doc->dlus[0];
    // As the user interface would: a parameter write and a reset.
    {
        auto lock = doc->Lock();
        a->writeQueue.entries[0] = {1, 777};
        a->writeQueue.count = 1;
        a->writeQueue.putIndex = 1;
    }
    platform::StoreShared(c->resetRequest, 1);
    ASSERT_TRUE(WaitUntil([&] { return a->paramWords[1] == 777 && LoadShared(c->resetRequest) == 0; }));
    EXPECT_EQ(dlu.Params("INV-A")[1], 777);

    // A dropped connection and corrupt replies on the way.
    dlu.DropAfter(2);
    int64_t t = Latest();
    ASSERT_TRUE(WaitUntil([&] { return dlu.Count(0x01) >= 2 && AllNewerThan(t); }));
    dlu.CorruptCrc(2);
    t = Latest();
    ASSERT_TRUE(WaitUntil([&] { return AllNewerThan(t); }));

    // DLU time, sampling and network settings.
    {
        auto lock = doc->Lock();
        d.sampling.realTimeInterval = 20;
        d.network.port = 9000;
        platform::StoreShared(d.setTimeRequest, 1);
        platform::StoreShared(d.samplingRequest, 1);
        platform::StoreShared(d.networkRequest, 1);
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !LoadShared(d.setTimeRequest) && !LoadShared(d.samplingRequest) && !LoadShared(d.networkRequest) &&
                   dlu.Count(0x55) == 1;
        }));
    EXPECT_EQ(dlu.LastData(0x53)[0], 20);
    EXPECT_EQ(dlu.LastData(0x55)[16], 9000 & 0xFF);
    EXPECT_EQ(dlu.Count(0x51), 1);

    // Closing the document ends and joins the worker.
    doc.reset();
}

} // namespace
