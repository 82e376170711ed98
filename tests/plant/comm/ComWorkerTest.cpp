// The COM worker against the simulated bus, driven pass by pass, and once
// as a whole through the document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/ComWorker.h"
#include "plant/comm/Series.h"
#include "platform/Text.h"
#include "tests/sim/InverterBus.h"
#include "tests/plant/store/StoreTestSupport.h"
#include "tests/support/FileWatch.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;
using store_test::Count;
using testing_support::ReadFile;

struct WorkerOnBus {
    sim::InverterBus bus;
    std::unique_ptr<CCorvantaDoc> doc;
    std::unique_ptr<CComWorker> worker;
    std::vector<int> states; // states run, repeats of 0 folded

    explicit WorkerOnBus(std::vector<sim::InverterSpec> inverters) : bus(std::move(inverters), false)
    {
        bus.ExportAs(1);
        testing_support::WriteFile("Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");
        doc = std::make_unique<CCorvantaDoc>();
        doc->timing.workerSleep = 0;
        doc->timing.comStopWait = 0;
        doc->timing.comReadTimeout = 100;
        doc->timing.broadcastInterval = 150;
        worker = std::make_unique<CComWorker>(doc->Runtime().ComSite(0), 0);
        EXPECT_TRUE(worker->Start());
    }

    ComChannel& Channel() { return doc->comChannels[0]; }
    InvRecord& Device(int i) { return *Channel().devices[i]; }

    // A reply that is due comes from the simulator's thread, which a loaded
    // machine may hold up far beyond the short silence of these tests: reads
    // that must see it wait generously. A read ends only on silence, so the
    // short wait comes back as soon as those reads are done.
    static constexpr uint32_t kDueReplyWait = 1000;
    void ReadTimeout(uint32_t ms) { doc->Runtime().comProtos[0].Port().SetTimeouts(ms, 1200); }
    void AwaitDueReplies() { ReadTimeout(kDueReplyWait); }
    void AwaitSilence() { ReadTimeout(static_cast<uint32_t>(doc->timing.comReadTimeout)); }

    // Passes until done() holds; false when it never does: within maxPasses,
    // or, without a count, within the generous wait limit, since some steps
    // (an address asked again, the request interval) follow the clock, not
    // the passes, and passes are quicker or slower with the machine's load.
    bool RunUntil(const std::function<bool()>& done, int maxPasses = 0)
    {
        const auto end = std::chrono::steady_clock::now() + testing_support::kWaitLimit;
        for (int k = 0; maxPasses > 0 ? k < maxPasses : std::chrono::steady_clock::now() < end; ++k) {
            if (done())
                return true;
            if (!(worker->State() == 0 && !states.empty() && states.back() == 0))
                states.push_back(worker->State());
            if (!worker->Pass())
                return done();
        }
        return done();
    }
    bool RegisterAll(int n)
    {
        return RunUntil([&] { return Channel().deviceCount == n && worker->State() == 129; });
    }
    // Only cyclic reads from now on.
    void Quiet()
    {
        doc->Runtime().comProtos[0].broadcastInterval = std::chrono::hours(1);
        doc->Runtime().comProtos[0].lastBroadcast = CCommProto::Clock::now();
    }
    int Requests(uint8_t address, uint8_t control, uint8_t function)
    {
        int n = 0;
        for (auto& rq : bus.Requests())
            n += rq.destination == address && rq.control == control && rq.function == function;
        return n;
    }
};

// Waits until done() holds under the document's lock.
bool WaitFor(CCorvantaDoc& doc, const std::function<bool()>& done)
{
    return testing_support::WaitFor([&] {
        auto lock = doc.Lock();
        return done();
    });
}

TEST(ComWorkerThreads, RegistersAndDescribesAnInverter)
{
    WorkerOnBus w({{"TP-01", "SIM10K", true}});
    ASSERT_TRUE(w.RegisterAll(1));
    EXPECT_EQ(w.states, (std::vector<int>{1, 1, 1, 2, 0, 1, 2, 128, 3, 4, 15, 16, 5, 6, 7, 8, 11, 12}));
    auto rq = w.bus.Requests();
    ASSERT_GE(rq.size(), 4u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(rq[k].function, 0x04);
    EXPECT_EQ(rq[3].function, 0x00);

    InvRecord& inv = w.Device(0);
    EXPECT_EQ(&inv, &w.doc->inverters[0]);
    EXPECT_EQ(w.doc->portInverters[0][0], &inv);
    EXPECT_EQ(platform::FieldText(inv.serial), "TP-01"); // blanks of the wire dropped
    EXPECT_EQ(platform::FieldText(inv.model), "SIM10K");
    EXPECT_EQ(inv.busAddress, 1);
    EXPECT_EQ(w.bus.Address(0), 1);
    EXPECT_EQ(inv.linkState, kLinkOnline);
    EXPECT_EQ(inv.threePhase, 1u);
    EXPECT_EQ(inv.answered, 1u);
    EXPECT_EQ(inv.lastFaultMode, 0xFFFF); // no fault recorded yet
    EXPECT_EQ(inv.lastStateDrawn, -1);
    EXPECT_EQ(inv.dataDescCount, 32);
    EXPECT_EQ(inv.paramDescCount, 10);
    EXPECT_EQ(inv.paramWords[9], 1000);
    EXPECT_EQ(inv.overviewChannelCount, 5); // its settings section was loaded
    EXPECT_NE(ReadFile("corvanta.log").find("login:SIM10K          -TP-01 invtl=1\n"), std::string::npos);

    // The first cyclic read fills the ring, three-phase block included.
    ASSERT_TRUE(w.RunUntil([&] { return inv.sampleCount > 0; }));
    EXPECT_EQ(inv.samples[0].Vac, 2300);
    EXPECT_EQ(inv.samples3P[0].Vac[2], 2302);
    EXPECT_EQ(inv.samples3P[0].Fac[1], 5001);
    EXPECT_EQ(inv.samples[0].ETotal, 70000u);
    EXPECT_EQ(w.doc->portInverterCount[0], 1);
}

// Every inverter of the bus holds an address of its own, and each record
// of the channel has the address that its inverter took.
void ExpectOwnAddresses(const sim::InverterBus& bus, const ComChannel& channel, int inverters)
{
    std::set<int> taken;
    for (int i = 0; i < inverters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(bus.Address(i), 0);
        EXPECT_TRUE(taken.insert(bus.Address(i)).second);
    }
    for (int k = 0; k < channel.deviceCount; ++k) {
        const InvRecord& rec = *channel.devices[k];
        int i = std::stoi(std::string(platform::FieldText(rec.serial)).substr(1)) - 1; // "A1" is inverter 0
        EXPECT_EQ(rec.busAddress, bus.Address(i)) << platform::FieldText(rec.serial);
    }
}

// True when the channel lists n inverters, each with at least min samples.
bool AllSampled(const ComChannel& channel, int n, int min)
{
    if (channel.deviceCount < n)
        return false;
    for (int k = 0; k < n; ++k)
        if (channel.devices[k]->sampleCount < min)
            return false;
    return true;
}

// A document that polls the bus on COM1 through its own worker thread, with
// the pauses shortened and a request interval of 1 s.
std::unique_ptr<CCorvantaDoc> DocOnCom1()
{
    testing_support::WriteFile("Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.workerStartPause = 0;
    doc->timing.workerSleep = 10;
    doc->timing.comStopWait = 5;
    doc->timing.comReadTimeout = 200;
    doc->timing.broadcastInterval = 300;
    doc->recordSettings.requestInterval = 1;
    return doc;
}

std::unique_ptr<CCorvantaDoc> DocOnBus(const sim::InverterBus& bus)
{
    bus.ExportAs(1);
    return DocOnCom1();
}

TEST(ComWorkerThreads, ALostAddressAcknowledgementLosesNoInverter)
{
    WorkerOnBus w({{"A1"}, {"B2"}, {"C3"}});
    // The first inverter takes address 1, but its acknowledgement and the
    // reply to the identity read that follows are lost on the line. The
    // simulator answers on its own thread: the line is mended only once
    // the spoilt reply has been received.
    ASSERT_TRUE(w.RunUntil([&] { return w.worker->State() == kComRegister; }));
    w.bus.SetBadChecksum(0, true);
    for (int k = 0; k < 4; ++k)
        w.worker->Pass(); // register, its acknowledgement, identity request and reply
    w.bus.SetBadChecksum(0, false);
    ASSERT_TRUE(w.RunUntil([&] { return AllSampled(w.Channel(), 3, 1); }));
    ExpectOwnAddresses(w.bus, w.Channel(), 3);
    EXPECT_GE(w.Requests(1, 0x11, 0x03), 2); // address 1 was asked again later
}

TEST(ComWorkerThreads, AnIdentityNamingAnotherSerialIsRefused)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    w.bus.SetIdentitySerial(0, "B2");
    ASSERT_TRUE(w.RunUntil([&] { return w.Channel().deviceCount == 1 && w.Device(0).sampleCount > 0; }));
    const int broadcasts = w.Requests(0, 0x10, 0x00);
    ASSERT_TRUE(w.RunUntil([&] { return w.Requests(0, 0x10, 0x00) >= broadcasts + 3; }));
    EXPECT_EQ(w.Channel().deviceCount, 1);
    EXPECT_EQ(platform::FieldText(w.Device(0).serial), "B2");
    ExpectOwnAddresses(w.bus, w.Channel(), 2);
}

TEST(ComWorkerThreads, AFailedDescriptionReadIsAskedAgain)
{
    // The simulator answers on its own thread: the reply is spoilt from its
    // request until it has been received.
    for (ComState lost : {kComReadDataDesc, kComReadParamDesc, kComReadParamValues}) {
        SCOPED_TRACE(lost);
        WorkerOnBus w({{"A1"}});
        ASSERT_TRUE(w.RunUntil([&] { return w.worker->State() == lost; }));
        w.bus.SetBadChecksum(0, true);
        w.AwaitDueReplies();
        w.worker->Pass(); // the request
        w.worker->Pass(); // its spoilt reply
        w.bus.SetBadChecksum(0, false);
        w.AwaitSilence();
        InvRecord& inv = w.doc->inverters[0];
        ASSERT_TRUE(w.RunUntil([&] { return inv.sampleCount > 0; }));
        EXPECT_EQ(inv.dataDescCount, 19);
        EXPECT_EQ(inv.paramDescCount, 10);
        EXPECT_EQ(inv.paramWords[9], 1000);
        // No sample was decoded without the description.
        EXPECT_EQ(inv.samples[0].ETotal, 70000u);
    }
}

TEST(ComWorkerThreads, CommandsReachTheInverter)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    ASSERT_TRUE(w.RegisterAll(2));
    InvRecord& a = w.Device(0);
    InvRecord& b = w.Device(1);
    EXPECT_EQ(b.busAddress, 2);

    w.doc->QueueParamWrite(&b, 0x42, 4242);
    ASSERT_TRUE(w.RunUntil([&] { return b.writeQueue.count == 0; }));
    EXPECT_EQ(w.bus.Param(1, 2), 4242);
    EXPECT_EQ(b.paramWords[2], 4242);

    w.bus.SetRefuseCommands(0, true);
    a.resetRequest = 1;
    ASSERT_TRUE(w.RunUntil([&] { return a.resetRequest != 1; }));
    EXPECT_EQ(a.resetRequest, 2); // refused
    w.bus.SetRefuseCommands(0, false);
    a.resetRequest = 1;
    ASSERT_TRUE(w.RunUntil([&] { return a.resetRequest != 1; }));
    EXPECT_EQ(a.resetRequest, 0);
    EXPECT_EQ(w.bus.ResetCount(0), 1);

    a.powerFactor.mode = 1;
    a.powerFactor.values[0] = -0.95;
    a.powerFactor.request = 1;
    ASSERT_TRUE(w.RunUntil([&] { return a.powerFactor.request == 0; }));
    EXPECT_EQ(a.powerFactor.status, 1u);
    EXPECT_EQ(w.bus.PowerFactorData(0), std::vector<uint8_t>{0xA1});

    a.powerLimit.percent = 70;
    a.powerLimit.request = 1;
    ASSERT_TRUE(w.RunUntil([&] { return a.powerLimit.request == 0; }));
    EXPECT_EQ(w.bus.PowerLimit(0), 70);

    b.linkState = kLinkRemoveRequested;
    ASSERT_TRUE(w.RunUntil([&] { return b.linkState == kLinkRemoved; }));
    EXPECT_TRUE(w.bus.Removed(1));

    // A write that is never acknowledged is sent again at each scheduling,
    // and given up after a few tries so that the bus is read again.
    w.bus.SetSilent(0, true);
    w.doc->QueueParamWrite(&a, 0x03, 7);
    ASSERT_TRUE(w.RunUntil([&] { return a.writeQueue.count == 0; }));
    EXPECT_EQ(w.Requests(1, 0x12, 0x03), CComWorker::kMaxFailures);
    EXPECT_EQ(w.bus.Param(0, 3), 400);
    EXPECT_NE(ReadFile("corvanta.log").find("param write to A1 not acknowledged"), std::string::npos);
}

TEST(ComWorkerThreads, ASettingWithdrawnOnceScheduledIsNotSent)
{
    // The dialog gives up between the pass that schedules the setting and
    // the pass that would send it.
    struct Case {
        ComState scheduled;
        uint8_t function;
        std::function<uint32_t&(InvRecord&)> request;
    };
    const Case cases[] = {
        {kComPowerFactor, 0x18, [](InvRecord& inv) -> uint32_t& { return inv.powerFactor.request; }},
        {kComPowerLimit, 0x19, [](InvRecord& inv) -> uint32_t& { return inv.powerLimit.request; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheduled);
        WorkerOnBus w({{"A1"}});
        ASSERT_TRUE(w.RegisterAll(1));
        w.Quiet();
        InvRecord& inv = w.Device(0);
        inv.powerFactor.mode = 1;
        inv.powerFactor.values[0] = -0.95;
        inv.powerLimit.percent = 70;
        c.request(inv) = kRequestPending;
        ASSERT_TRUE(w.RunUntil([&] { return w.worker->State() == c.scheduled; }));
        w.doc->SetShared(c.request(inv), kRequestDone);
        w.worker->Pass();
        // Back to scheduling; a frame that went out had its reply awaited first.
        ASSERT_TRUE(w.RunUntil([&] { return w.worker->State() == kComSchedule; }));
        EXPECT_EQ(w.Requests(1, 0x13, c.function), 0);
        EXPECT_EQ(w.bus.PowerLimit(0), -1);
        EXPECT_TRUE(w.bus.PowerFactorData(0).empty());
    }
}

TEST(ComWorkerThreads, FailuresAreCountedPerInverter)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    ASSERT_TRUE(w.RegisterAll(2));
    w.Quiet();
    InvRecord& a = w.Device(0);
    InvRecord& b = w.Device(1);
    a.lastFaultMode = 2;
    w.bus.SetSilent(0, true);
    auto fullPass = [&] {
        w.worker->SetState(129);
        w.worker->RunState(); // ends the pass that registration began
        w.worker->SetState(129);
        int before = w.Requests(1, 0x11, 0x02);
        w.worker->RunState();
        return w.Requests(1, 0x11, 0x02) - before;
    };
    fullPass();
    EXPECT_EQ(a.linkState, kLinkOffline);
    EXPECT_EQ(a.lastFaultMode, 0);
    EXPECT_EQ(b.linkState, kLinkOnline);
    int readsOfB = w.bus.CyclicReads(1);

    // Offline already: one try per pass, and its neighbour is read at once.
    EXPECT_EQ(fullPass(), 1);
    EXPECT_GT(w.bus.CyclicReads(1), readsOfB);
    EXPECT_EQ(b.linkState, kLinkOnline);

    w.bus.SetSilent(0, false);
    fullPass();
    EXPECT_EQ(a.linkState, kLinkOnline);
}

TEST(ComWorkerThreads, AFailedReplyIsLoggedOncePerAddressAndReason)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    ASSERT_TRUE(w.RegisterAll(2));
    w.Quiet();
    auto lines = [](const std::string& text) {
        std::string log = ReadFile("corvanta.log");
        int n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    auto passes = [&](int n) {
        for (int k = 0; k < n; ++k) {
            w.worker->SetState(kComCyclicRead);
            w.worker->RunState();
        }
    };
    const std::string silence = "COM1: no valid reply from address 1: silence\n";
    const std::string badSum = "COM1: no valid reply from address 1: bad checksum\n";

    w.bus.SetSilent(0, true);
    passes(3); // seven failures in a row
    EXPECT_EQ(lines(silence), 1);
    w.bus.SetSilent(0, false);
    w.bus.SetBadChecksum(0, true);
    w.AwaitDueReplies();
    passes(2);
    EXPECT_EQ(lines(badSum), 1); // another reason starts another run
    w.bus.SetBadChecksum(0, false);
    passes(1);
    w.bus.SetSilent(0, true);
    w.AwaitSilence();
    passes(2);
    EXPECT_EQ(lines(silence), 1); // counted now, not traced again
    EXPECT_EQ(lines("address 2"), 0);
}

TEST(ComWorkerThreads, AFullPassWaitsForTheRequestInterval)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    w.doc->recordSettings.requestInterval = 30;
    ASSERT_TRUE(w.RegisterAll(2));
    w.Quiet();
    // The pass that registration began, then nothing until 30 s have gone by.
    ASSERT_TRUE(w.RunUntil([&] { return w.worker->State() != 129; }, 50));
    int before = w.Requests(1, 0x11, 0x02) + w.Requests(2, 0x11, 0x02);
    for (int k = 0; k < 50; ++k)
        w.worker->Pass();
    EXPECT_EQ(w.Requests(1, 0x11, 0x02) + w.Requests(2, 0x11, 0x02), before);

    w.doc->Runtime().comProtos[0].lastCyclicRead -= std::chrono::seconds(30);
    for (int k = 0; k < 50; ++k)
        w.worker->Pass();
    EXPECT_EQ(w.Requests(1, 0x11, 0x02) + w.Requests(2, 0x11, 0x02), before + 2);
}

TEST(ComWorkerThreads, WrongChecksumsAreNoReply)
{
    WorkerOnBus w({{"A1"}});
    ASSERT_TRUE(w.RegisterAll(1));
    w.Quiet();
    w.bus.SetBadChecksum(0, true);
    for (int k = 0; k < 2; ++k) {
        w.worker->SetState(129);
        w.worker->RunState();
    }
    EXPECT_EQ(w.Device(0).linkState, kLinkOffline);
}

TEST(ComWorkerThreads, DisabledChannelEndsWithinTenPasses)
{
    WorkerOnBus w({{"A1"}});
    ASSERT_TRUE(w.RegisterAll(1));
    w.doc->comChannels[0].enabled = 0;
    int passes = 0;
    while (w.worker->Pass())
        ASSERT_LE(++passes, 10);
    EXPECT_EQ(w.Device(0).linkState, kLinkOffline);
    EXPECT_EQ(w.Channel().linkStatus, 0);
    EXPECT_EQ(w.Channel().workerRunning, 0u);
    EXPECT_FALSE(w.doc->Runtime().comProtos[0].Port().IsOpen());
}

TEST(ComWorkerThreads, ARestartedChannelNeverHasTwoWorkers)
{
    sim::InverterBus bus({{"A1"}}, false);
    bus.ExportAs(1);
    testing_support::WriteFile("Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.workerStartPause = 0;
    doc->timing.workerSleep = 50; // ten passes take half a second
    doc->timing.broadcastInterval = 400;
    doc->recordSettings.requestInterval = 1;
    doc->timing.comReadTimeout = 100;
    ComChannel& channel = doc->comChannels[0];
    auto waitFor = [&](const std::function<bool()>& done) { return WaitFor(*doc, done); };
    doc->StartPollingThreads();
    ASSERT_TRUE(waitFor([&] { return doc->GetShared(channel.deviceCount) == 1; }));

    // Disabled, the worker winds down; enabled again before it has ended,
    // the old worker is stopped and joined before the new one starts.
    doc->SetShared(channel.enabled, 0);
    ASSERT_TRUE(waitFor([&] { return doc->GetShared(channel.workerRunning) == 0; }));
    doc->SetShared(channel.enabled, 1);
    doc->StartPollingThreads();
    ASSERT_TRUE(waitFor([&] { return doc->GetShared(channel.workerRunning) == 1; }));
    ASSERT_TRUE(waitFor([&] { return doc->GetShared(doc->inverters[0].linkState) == kLinkOnline; }));
    EXPECT_EQ(doc->GetShared(channel.deviceCount), 1);
    doc->OnCloseDocument();
    EXPECT_FALSE(doc->Runtime().comProtos[0].Port().IsOpen());
}

TEST(ComWorkerThreads, EndToEndThroughTheDocument)
{
    sim::InverterBus bus({{"SP-001"}, {"TP-002", "SIM10K", true}, {"SP/003"}}); // paced at 9600 baud
    auto doc = DocOnBus(bus);
    auto waitFor = [&](const std::function<bool()>& done) { return WaitFor(*doc, done); };

    doc->StartPollingThreads();
    doc->StartPollingThreads(); // a running worker gets no second one
    ASSERT_TRUE(waitFor([&] {
        if (doc->comChannels[0].deviceCount < 3)
            return false;
        for (int i = 0; i < 3; ++i)
            if (doc->inverters[i].sampleCount < 2)
                return false;
        return true;
    }));
    EXPECT_EQ(doc->inverterCount, 3);
    EXPECT_EQ(doc->comChannels[0].online, 2u);
    InvRecord* tp = doc->FindDeviceBySerial("TP-002");
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->threePhase, 1u);
    EXPECT_EQ(tp->samples3P[0].Iac[1], 53);
    for (const char* name : {"SP-001", "TP-002", "SP§2F003"})
        EXPECT_GT(ReadFile(std::string("HistLog/Daily/") + name + ".dat").size(), 64u) << name;

    bus.SetFault(0, kModeFault, 0x400);
    ASSERT_TRUE(waitFor([&] { return doc->inverters[0].lastFaultMode == kModeFault; }));
    std::string errors = ReadFile("HistLog/InvErr.dat");
    ASSERT_EQ(errors.size(), 64u + 48u);
    EXPECT_EQ(errors.compare(0, 16, "Error History000"), 0);
    EXPECT_EQ(errors.compare(64, 7, std::string("SP-001\0", 7)), 0);
    EXPECT_EQ(errors[64 + 32], kModeFault);

    bus.SetSilent(2, true);
    InvRecord* silent = doc->FindDeviceBySerial("SP/003");
    ASSERT_TRUE(waitFor([&] { return silent->linkState == kLinkOffline; }));
    EXPECT_EQ(tp->linkState, kLinkOnline);

    doc->OnCloseDocument(); // stops and joins the worker
    EXPECT_FALSE(doc->Runtime().comProtos[0].Port().IsOpen());
}

// One reply in four arrives with a wrong checksum: acknowledgements,
// identities and descriptions among them.
TEST(ComWorkerThreads, ANoisyBusEndsWithEveryInverterRegisteredAndRead)
{
    sim::InverterBus bus({{"A1"}, {"B2", "SIM10K", true}, {"C3"}});
    bus.SetCorruptRate(0.25);
    auto doc = DocOnBus(bus);
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return AllSampled(channel, 3, 1); }));
    {
        auto lock = doc->Lock();
        ExpectOwnAddresses(bus, channel, 3);
        EXPECT_EQ(channel.deviceCount, 3);
    }
    // Read on at the request interval, every sample decoded, history written.
    ASSERT_TRUE(WaitFor(*doc, [&] { return AllSampled(channel, 3, 4); }));
    doc->OnCloseDocument();
    EXPECT_GT(bus.CorruptedReplies(), 0);
    for (int k = 0; k < 3; ++k) {
        const InvRecord& inv = *channel.devices[k];
        const std::string serial(platform::FieldText(inv.serial));
        for (int j = 0; j < inv.sampleCount; ++j)
            EXPECT_GE(inv.samples[j].ETotal, 70000u) << serial;
        EXPECT_GT(ReadFile("HistLog/Daily/" + serial + ".dat").size(), 64u) << serial;
    }
    EXPECT_NE(ReadFile("corvanta.log").find(": bad checksum\n"), std::string::npos);
}

// Bytes reach the port in groups, as a UART's receive FIFO hands them over:
// frames split anywhere, a group holding the end of one frame only.
TEST(ComWorkerThreads, BytesHandedOverInGroupsAreReadAsOneByOne)
{
    sim::InverterBus bus({{"A1"}, {"B2", "SIM10K", true}, {"C3"}});
    bus.SetReceiveFifo(8);
    auto doc = DocOnBus(bus);
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return AllSampled(channel, 3, 2); }));
    doc->OnCloseDocument();
    EXPECT_EQ(channel.deviceCount, 3);
}

// Inverters still addressed by an earlier run of the program are found again
// after a restart.
TEST(ComWorkerThreads, InvertersAddressedByAnEarlierRunAreFoundAgain)
{
    sim::InverterBus bus({{"A1"}, {"B2"}});
    bus.Preregister(0, 7);
    bus.Preregister(1, 1);
    auto doc = DocOnBus(bus);
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return AllSampled(channel, 2, 1); }));
    auto lock = doc->Lock();
    ExpectOwnAddresses(bus, channel, 2);
}

// A port that takes no bytes and gives none, as after the adapter is unplugged.
class DeadLine : public CSeries {
public:
    bool IsOpen() const override { return true; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void*, uint32_t) override { return 0; }
};

// Nothing can be sent any more: broadcasts fail as well as reads, and the
// inverters still go offline instead of the worker broadcasting in vain.
TEST(ComWorker, ALineThatTakesNoBytesTakesItsInvertersOffline)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    w.doc->recordSettings.requestInterval = 1;
    ASSERT_TRUE(w.RegisterAll(2));
    DeadLine dead;
    w.doc->Runtime().comProtos[0].UsePort(&dead);
    testing_support::WaitFor(
        [&] { return w.Device(0).linkState == kLinkOffline && w.Device(1).linkState == kLinkOffline; },
        [&] { w.worker->Pass(); });
    w.doc->Runtime().comProtos[0].UsePort(nullptr);
    EXPECT_EQ(w.Device(0).linkState, kLinkOffline);
    EXPECT_EQ(w.Device(1).linkState, kLinkOffline);
}

// A line whose adapter has gone away.
class GoneLine : public DeadLine {
public:
    bool Failed() const override { return true; }
    void Close() override {}
};

// The bus's adapter goes away and comes back: the worker takes its link
// down and opens the port again.
void LoseLineAndReturn(WorkerOnBus& w)
{
    w.doc->timing.comReopenPause = 0;
    GoneLine gone;
    w.doc->Runtime().comProtos[0].UsePort(&gone);
    w.worker->Pass();
    w.doc->Runtime().comProtos[0].UsePort(nullptr);
    ASSERT_EQ(w.doc->GetShared(w.Channel().online), 0u);
}

// A power-limit, power-factor or parameter command for an inverter that is
// read again after its bus came back goes out before any further read: the
// others still registering again or unheard hold it up no more than a pass
// of reads would (its dialog waits only a few seconds).
TEST(ComWorkerThreads, ACommandDuringAReturnGoesOutBeforeTheNextRead)
{
    struct Case {
        const char* name;
        std::function<void(CCorvantaDoc&, InvRecord&)> raise;
        uint8_t control, function;
    };
    const Case cases[] = {
        {"power limit",
         [](CCorvantaDoc& doc, InvRecord& inv) {
             auto lock = doc.Lock();
             inv.powerLimit.percent = 70;
             inv.powerLimit.request = kRequestPending;
         },
         0x13, 0x19},
        {"power factor",
         [](CCorvantaDoc& doc, InvRecord& inv) {
             auto lock = doc.Lock();
             inv.powerFactor.mode = 1;
             inv.powerFactor.values[0] = -0.95;
             inv.powerFactor.status = 0;
             inv.powerFactor.request = kRequestPending;
         },
         0x13, 0x18},
        {"parameter", [](CCorvantaDoc& doc, InvRecord& inv) { doc.QueueParamWrite(&inv, 2, 4242); }, 0x12, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerOnBus w({{"A1"}, {"B2"}, {"C3"}, {"D4"}, {"E5"}, {"F6"}});
        w.doc->recordSettings.requestInterval = 0; // one pass after the other
        ASSERT_TRUE(w.RegisterAll(6));
        std::vector<int> reads;
        for (int k = 0; k < 6; ++k)
            reads.push_back(w.bus.CyclicReads(k));
        ASSERT_NO_FATAL_FAILURE(LoseLineAndReturn(w));
        // The first inverter to register again is read; the others forgot
        // their addresses too and have yet to come back.
        ASSERT_TRUE(w.RunUntil([&] { return w.bus.CyclicReads(0) > reads[0]; }));
        EXPECT_EQ(w.bus.CyclicReads(5), reads[5]);
        InvRecord& inv = w.Device(0);
        ASSERT_EQ(w.doc->GetShared(inv.linkState), kLinkOnline);

        const size_t from = w.bus.Requests().size();
        c.raise(*w.doc, inv);
        ASSERT_TRUE(w.RunUntil([&] { return w.Requests(inv.busAddress, c.control, c.function) > 0; }));
        const std::vector<sim::BusRequest> log = w.bus.Requests();
        for (size_t k = from; k < log.size(); ++k) {
            if (log[k].control == c.control && log[k].function == c.function)
                break;
            EXPECT_FALSE(log[k].control == 0x11 && log[k].function == 0x02) << "read of address " << log[k].destination;
        }
    }
}

// Inverters that keep their addresses through a return answer no broadcast:
// once one has gone unanswered, each is tried at its address, all in the
// same pass however long it has lasted, since a try they answer costs no
// more than a read. None is read twice before all are back.
TEST(ComWorkerThreads, InvertersThatKeepTheirAddressesAreAllTriedInOnePass)
{
    WorkerOnBus w({{"A1"}, {"B2"}, {"C3"}, {"D4"}, {"E5"}, {"F6"}});
    w.bus.SetKeepAddresses(true);
    w.doc->recordSettings.requestInterval = 0; // the next pass is always due
    ASSERT_TRUE(w.RegisterAll(6));
    std::vector<int> reads;
    for (int k = 0; k < 6; ++k)
        reads.push_back(w.bus.CyclicReads(k));
    const int broadcasts = w.Requests(0, 0x10, 0x00);
    const size_t from = w.bus.Requests().size();
    ASSERT_NO_FATAL_FAILURE(LoseLineAndReturn(w));

    ASSERT_TRUE(w.RunUntil(
        [&] { return w.Requests(0, 0x10, 0x00) > broadcasts && w.worker->State() != kComBroadcastReply; }));
    w.Quiet();
    w.AwaitDueReplies();
    ASSERT_TRUE(w.RunUntil([&] {
        for (int k = 0; k < 6; ++k)
            if (w.bus.CyclicReads(k) == reads[k])
                return false;
        return true;
    }));
    std::map<uint16_t, int> readsOf;
    const std::vector<sim::BusRequest> log = w.bus.Requests();
    for (size_t k = from; k < log.size(); ++k) {
        if (log[k].control == 0x11 && log[k].function == 0x02) {
            EXPECT_EQ(++readsOf[log[k].destination], 1) << "address " << log[k].destination;
        }
    }
    EXPECT_EQ(readsOf.size(), 6u);
}

// The line goes away (the adapter is unplugged): its inverters go offline.
TEST(ComWorkerThreads, ALostLineTakesItsInvertersOffline)
{
    auto bus = std::make_unique<sim::InverterBus>(std::vector<sim::InverterSpec>{{"A1"}, {"B2"}});
    auto doc = DocOnBus(*bus);
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return AllSampled(channel, 2, 1); }));
    bus.reset();
    EXPECT_TRUE(WaitFor(*doc, [&] {
        return channel.devices[0]->linkState == kLinkOffline && channel.devices[1]->linkState == kLinkOffline;
    }));
}

TEST(ComWorkerThreads, AnInverterFallsSilentWhileItsNeighboursAreRead)
{
    sim::InverterBus bus({{"A1"}, {"B2"}, {"C3"}});
    auto doc = DocOnBus(bus);
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return AllSampled(channel, 3, 1); }));
    InvRecord* silent = doc->FindDeviceBySerial("B2");
    ASSERT_NE(silent, nullptr);
    bus.SetSilent(1, true);
    ASSERT_TRUE(WaitFor(*doc, [&] { return silent->linkState == kLinkOffline; }));
    int before[3];
    int silentSamples = 0;
    {
        auto lock = doc->Lock();
        for (int k = 0; k < 3; ++k)
            before[k] = channel.devices[k]->sampleCount;
        silentSamples = silent->sampleCount;
    }
    ASSERT_TRUE(WaitFor(*doc, [&] {
        for (int k = 0; k < 3; ++k)
            if (channel.devices[k] != silent && channel.devices[k]->sampleCount < before[k] + 3)
                return false;
        return true;
    }));
    {
        auto lock = doc->Lock();
        EXPECT_EQ(silent->sampleCount, silentSamples);
        EXPECT_EQ(silent->linkState, kLinkOffline);
        for (int k = 0; k < 3; ++k)
            if (channel.devices[k] != silent) {
                EXPECT_EQ(channel.devices[k]->linkState, kLinkOnline);
            }
    }
    bus.SetSilent(1, false);
    ASSERT_TRUE(WaitFor(*doc, [&] { return silent->linkState == kLinkOnline && silent->sampleCount > silentSamples; }));
    doc->OnCloseDocument();
}

} // namespace

namespace {

// A USB adapter of a bus: TARX_COM1 names a link that points at the bus's
// pseudo-terminal while it is plugged in, at a file that is no terminal
// while it is unplugged (tries to open it are counted), and at nothing
// before it is first plugged in.
class Adapter {
public:
    Adapter() : m_link(std::filesystem::current_path() / "ttyBus")
    {
        ::setenv("TARX_COM1", m_link.c_str(), 1);
        testing_support::WriteFile("no-port", "");
        m_watch.Add("no-port", IN_OPEN);
    }

    // kept: the addresses that the inverters hold and keep when registration
    // starts over; without them they forget theirs.
    void Plug(const std::vector<sim::InverterSpec>& inverters, const std::vector<uint8_t>& kept = {})
    {
        bus = std::make_unique<sim::InverterBus>(inverters);
        bus->SetKeepAddresses(!kept.empty());
        for (size_t k = 0; k < kept.size(); ++k)
            bus->Preregister(static_cast<int>(k), kept[k]);
        PointAt(bus->DevicePath());
    }
    void Unplug()
    {
        bus.reset();
        PointAt(std::filesystem::absolute("no-port"));
    }
    // Opens of the link while unplugged, since the last call.
    int Tries()
    {
        int n = 0;
        m_watch.TakeEvents([&](uint32_t, std::string_view) { ++n; });
        return n;
    }

    std::unique_ptr<sim::InverterBus> bus;

private:
    void PointAt(const std::filesystem::path& device)
    {
        std::filesystem::remove(m_link);
        std::filesystem::create_symlink(device, m_link);
    }

    std::filesystem::path m_link;
    testing_support::FileWatch m_watch;
};

bool LinkDown(CCorvantaDoc& doc, const ComChannel& channel, int inverters)
{
    for (int k = 0; k < inverters; ++k)
        if (doc.GetShared(channel.devices[k]->linkState) != kLinkOffline)
            return false;
    return doc.GetShared(channel.linkStatus) == kComIdle && doc.GetShared(channel.online) == 0
           && doc.GetShared(channel.workerRunning) == 1;
}

bool LinkUp(CCorvantaDoc& doc, const ComChannel& channel, const std::vector<int>& samplesBefore)
{
    if (channel.deviceCount < static_cast<int>(samplesBefore.size()))
        return false;
    for (size_t k = 0; k < samplesBefore.size(); ++k) {
        const InvRecord& inv = *channel.devices[k];
        if (doc.GetShared(inv.linkState) != kLinkOnline || inv.sampleCount <= samplesBefore[k])
            return false;
    }
    return doc.GetShared(channel.linkStatus) == kComPolled && doc.GetShared(channel.online) != 0;
}

} // namespace

// Unplugged, the adapter's bus goes offline and its link down, with one
// trace line per outage for the line's failure and one for why it cannot be
// opened, however often the worker tries; plugged in again, its inverters
// are read again, as often as that happens.
TEST(ComWorkerThreads, AnAdapterUnpluggedAndPluggedInAgainIsUsedAgain)
{
    Adapter adapter;
    adapter.Plug({{"A1"}, {"B2"}});
    auto doc = DocOnCom1();
    doc->timing.comReopenPause = 20;
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return LinkUp(*doc, channel, {0, 0}); }));

    for (int outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE(outage);
        adapter.Unplug();
        int tries = 0;
        ASSERT_TRUE(WaitFor(*doc, [&] { return LinkDown(*doc, channel, 2) && (tries += adapter.Tries()) >= 3; }));
        const std::vector<int> samples = {channel.devices[0]->sampleCount, channel.devices[1]->sampleCount};
        adapter.Plug({{"A1"}, {"B2"}});
        ASSERT_TRUE(WaitFor(*doc, [&] { return LinkUp(*doc, channel, samples); }));
        const std::string device = std::filesystem::absolute("ttyBus").string();
        const std::string log = ReadFile("corvanta.log");
        EXPECT_EQ(Count(log, "COM1: " + device + " failed, closed until it opens again\n"), size_t(outage)) << log;
        EXPECT_EQ(Count(log, "COM1: cannot open " + device + " (" + std::strerror(ENOTTY) + ")\n"), size_t(outage))
            << log;
        EXPECT_EQ(Count(log, device), size_t(2 * outage)) << log;
    }
    EXPECT_EQ(doc->GetShared(channel.deviceCount), 2);

    // Disabled while the adapter is away, the worker ends.
    adapter.Unplug();
    ASSERT_TRUE(WaitFor(*doc, [&] { return LinkDown(*doc, channel, 2); }));
    doc->SetShared(channel.enabled, 0);
    EXPECT_TRUE(WaitFor(*doc, [&] { return doc->GetShared(channel.workerRunning) == 0; }));
    doc->OnCloseDocument();
}

// An adapter missing at start-up is used as soon as it is plugged in.
TEST(ComWorkerThreads, AnAdapterPluggedInAfterTheStartIsUsed)
{
    Adapter adapter;
    auto doc = DocOnCom1();
    doc->timing.comReopenPause = 20;
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] { return ReadFile("corvanta.log").find("COM1: cannot open") != std::string::npos; }));
    EXPECT_EQ(doc->GetShared(channel.linkStatus), kComIdle);
    EXPECT_EQ(doc->GetShared(channel.online), 0u);

    adapter.Plug({{"A1"}});
    ASSERT_TRUE(WaitFor(*doc, [&] { return LinkUp(*doc, channel, {0}); }));
    EXPECT_EQ(Count(ReadFile("corvanta.log"), "COM1: cannot open"), 1u);
    // The line says why, as the system gave it.
    EXPECT_EQ(Count(ReadFile("corvanta.log"), "COM1: cannot open " + std::filesystem::absolute("ttyBus").string() + " (" +
                                                  std::strerror(ENOENT) + ")\n"),
              1u)
        << ReadFile("corvanta.log");
    doc->OnCloseDocument(); // the worker is joined however it started
    EXPECT_FALSE(doc->Runtime().comProtos[0].Port().IsOpen());
}

// A bus that comes back has each inverter read as soon as it has registered
// again, also when its inverters answer the broadcasts in another order than
// before: meanwhile those not yet registered get one try each, not the
// retries of an inverter that missed a reply, and none at all while the
// broadcasts still register inverters (those that forgot their addresses
// come back that way). Inverters that keep their addresses answer no
// broadcast and are read at the addresses they hold.
TEST(ComWorkerThreads, AReturningBusReadsEachInverterOnceItHasRegisteredAgain)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "inverters keep their addresses" : "inverters forget their addresses");
        std::vector<sim::InverterSpec> specs = {{"A1"}, {"B2"}, {"C3"}, {"D4"}, {"E5"}, {"F6"}};
        const int n = static_cast<int>(specs.size());
        Adapter adapter;
        adapter.Plug(specs);
        auto doc = DocOnCom1();
        doc->timing.comReopenPause = 20;
        // Room for reads between two registrations, and a reply in time on a
        // loaded machine.
        doc->timing.comReadTimeout = 500;
        doc->timing.broadcastInterval = 1500;
        ComChannel& channel = doc->comChannels[0];
        doc->StartPollingThreads();
        ASSERT_TRUE(WaitFor(*doc, [&] { return LinkUp(*doc, channel, std::vector<int>(specs.size(), 0)); }));
        std::vector<uint8_t> kept;
        for (int k = 0; keep && k < n; ++k)
            kept.push_back(adapter.bus->Address(k));
        adapter.Unplug();
        ASSERT_TRUE(WaitFor(*doc, [&] { return LinkDown(*doc, channel, n); }));

        if (!keep)
            std::reverse(specs.begin(), specs.end());
        adapter.Plug(specs, kept);
        ASSERT_TRUE(testing_support::WaitFor([&] {
            for (int k = 0; k < n; ++k)
                if (adapter.bus->CyclicReads(k) == 0)
                    return false;
            return true;
        }));
        doc->OnCloseDocument();

        // From its registration to the first read it is sent, an inverter
        // waits on the tries of addresses not registered yet: at most one
        // each. No such try comes after a broadcast whose answer registered
        // an inverter (its description read follows the registration), nor
        // before the first broadcast that asks for answers.
        std::set<uint16_t> registered;
        std::map<uint16_t, std::map<uint16_t, int>> waiting; // address -> tries of others meanwhile
        bool registering = true;
        uint16_t answered = 0; // the address the last answer registered
        for (const sim::BusRequest& rq : adapter.bus->Requests()) {
            if (rq.destination == 0 && rq.control == 0x10 && rq.function == 0x00) {
                registering = false;
                answered = 0;
            } else if (rq.destination == 0 && rq.control == 0x10 && rq.function == 0x01 && rq.data.size() == 17) {
                registered.insert(rq.data[16]);
                waiting[rq.data[16]];
                answered = rq.data[16];
            } else if (rq.control == 0x11 && rq.function == 0x00 && rq.destination == answered) {
                registering = true;
            } else if (rq.control == 0x11 && rq.function == 0x02) {
                if (!registered.count(rq.destination)) {
                    EXPECT_FALSE(registering) << "address " << rq.destination << " tried while registering";
                    for (auto& [address, tries] : waiting)
                        ++tries[rq.destination];
                    continue;
                }
                auto it = waiting.find(rq.destination);
                if (it == waiting.end())
                    continue;
                for (const auto& [other, tries] : it->second)
                    EXPECT_LE(tries, 1) << "address " << it->first << " waited on " << tries << " tries of address "
                                        << other;
                waiting.erase(it);
            }
        }
        EXPECT_EQ(registered.size(), keep ? 0u : specs.size());
        EXPECT_TRUE(waiting.empty());
    }
}

// A noisy bus adds a line per address and reason, then one count per
// address and period, however many replies it spoils.
TEST(ComWorkerThreads, FailuresOfANoisyBusAreCountedPerPeriod)
{
    WorkerOnBus w({{"A1"}, {"B2"}});
    w.doc->recordSettings.requestInterval = 0;
    ASSERT_TRUE(w.RegisterAll(2));
    w.Quiet();
    w.bus.SetCorruptRate(0.5, 7);
    ASSERT_TRUE(w.RunUntil([&] { return w.bus.CorruptedReplies() >= 20; }, 20000));
    const std::string badSum = ": bad checksum\n";
    const std::string log = ReadFile("corvanta.log");
    EXPECT_EQ(Count(log, "from address 1: bad checksum\n"), 1u) << log;
    EXPECT_EQ(Count(log, "from address 2: bad checksum\n"), 1u) << log;
    EXPECT_EQ(Count(log, "more invalid replies"), 0u) << log;
}

// A serial in Windows-1252 is registered and read as UTF-8; a serial holding a control byte is refused like a malformed reply.
TEST(ComWorkerThreads, SerialsAreTextOrRefused)
{
    sim::InverterBus bus({{"A1"}, {"Z\xE4" "2"}, {"B\x07" "3"}});
    auto doc = DocOnBus(bus);
    ComChannel& channel = doc->comChannels[0];
    doc->StartPollingThreads();
    ASSERT_TRUE(WaitFor(*doc, [&] {
        return AllSampled(channel, 2, 1)
               && ReadFile("corvanta.log").find("from broadcast: wrong reply\n") != std::string::npos;
    }));
    {
        auto lock = doc->Lock();
        EXPECT_EQ(channel.deviceCount, 2);
        EXPECT_NE(doc->FindDeviceBySerial("Z\xC3\xA4" "2"), nullptr);
    }
    doc->OnCloseDocument();
    EXPECT_EQ(ReadFile("corvanta.log").find("\x07"), std::string::npos);
}

// Serials that differ on the wire but read alike (Windows-1252 against UTF-8;
// a tail cut off by the 16-byte limit) are two inverters: each gets an
// address and a record of its own, and the record shows the text.
TEST(ComWorkerThreads, InvertersWhoseSerialsReadAlikeAreToldApartByTheirBytes)
{
    struct Case {
        std::string first, second, text;
    } cases[] = {
        {"SN\xE9", "SN\xC3\xA9", "SN\xC3\xA9"},
        {"SN0001", "SN0001         \x9D", "SN0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        WorkerOnBus w({{c.first}, {c.second}});
        ASSERT_TRUE(w.RunUntil([&] { return AllSampled(w.Channel(), 2, 1); }));
        EXPECT_NE(w.bus.Address(0), 0);
        EXPECT_NE(w.bus.Address(1), 0);
        EXPECT_NE(w.bus.Address(0), w.bus.Address(1));
        ASSERT_EQ(w.Channel().deviceCount, 2);
        EXPECT_NE(&w.Device(0), &w.Device(1));
        for (int k = 0; k < 2; ++k) {
            const InvRecord& rec = w.Device(k);
            EXPECT_EQ(platform::FieldText(rec.serial), c.text);
            // Registered in turn: the first record is the first inverter's.
            EXPECT_EQ(rec.busAddress, w.bus.Address(k));
            EXPECT_EQ(rec.deviceSerial.Significant(), k == 0 ? c.first : c.second);
        }
    }
}
