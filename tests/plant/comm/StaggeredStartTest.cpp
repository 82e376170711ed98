// The workers that StartPollingThreads starts wait their turns on their own
// threads: the caller is back at once, a worker does no I/O before its
// turn, and one still waiting ends at once with its channel or with the
// document.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "platform/Text.h"
#include "tests/sim/DluSim.h"
#include "tests/sim/InverterBus.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

TEST(StaggeredStartThreads, WorkersWaitingTheirTurnEndWithoutTouchingTheirDevices)
{
    sim::InverterBus first({{"A1"}}), second({{"B2"}});
    first.ExportAs(1);
    second.ExportAs(2);
    sim::DluSimulator dlu;
    testing_support::WriteFile("Melrix.ini",
                               platform::Format("[Com1]\nport no=1\nEnable=1\n[Com2]\nport no=2\nEnable=1\n"
                                                "[TCPIP1]\nAddress=127.0.0.1\nPort=%u\n",
                                                dlu.Port()));
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.workerStartPause = 3600 * 1000;  // only the first worker gets its turn
    doc->StartPollingThreads();
    ComChannel& waiting = doc->comChannels[1];
    // Counted as running while they wait, so that another start leaves them be.
    EXPECT_EQ(doc->GetShared(waiting.workerRunning), 1u);
    EXPECT_EQ(doc->GetShared(doc->tcpLinks[0].workerRunning), 1u);
    doc->StartPollingThreads();
    ASSERT_TRUE(testing_support::WaitFor([&] { return !first.Requests().empty(); }));

    // Switched off in its wait (as Configure does it): gone at once.
    doc->SetShared(waiting.enabled, 0);
    doc->Runtime().StopComWorker(1);
    EXPECT_EQ(doc->GetShared(waiting.workerRunning), 0u);
    EXPECT_EQ(doc->GetShared(waiting.online), 0u);

    doc->OnCloseDocument();
    EXPECT_TRUE(second.Requests().empty());
    EXPECT_EQ(dlu.Connections(), 0);
    EXPECT_FALSE(doc->Runtime().comProtos[1].Port().IsOpen());
}

// Switched off while it waits for a reply that does not come, a worker ends
// at once: Configure waits for it on the window thread.
TEST(StaggeredStartThreads, AWorkerSwitchedOffInAReceiveEndsAtOnce)
{
    sim::InverterBus bus({{"A1"}});
    bus.ExportAs(1);
    bus.SetSilent(0, true);
    testing_support::WriteFile("Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.comReadTimeout = 3600 * 1000; // a receive ends on its reply or its stop only
    doc->timing.comStopWait = 0; // the reply is awaited as soon as the request is out
    doc->timing.workerSleep = 0;
    doc->StartPollingThreads();
    // The first broadcast wants no reply; the second waits for one.
    ASSERT_TRUE(testing_support::WaitFor([&] { return bus.Requests().size() >= 2; }));

    ComChannel& channel = doc->comChannels[0];
    auto stopped = std::async(std::launch::async, [&] {
        doc->SetShared(channel.enabled, 0);
        doc->Runtime().StopComWorker(0);
    });
    ASSERT_EQ(stopped.wait_for(testing_support::kWaitLimit), std::future_status::ready);
    EXPECT_EQ(doc->GetShared(channel.workerRunning), 0u);
    EXPECT_FALSE(doc->Runtime().comProtos[0].Port().IsOpen());

    // The channel's next worker is not stopped by the last one's retirement.
    bus.SetSilent(0, false);
    doc->timing.comReadTimeout = 200;
    doc->SetShared(channel.enabled, 1);
    doc->StartPollingThreads();
    EXPECT_TRUE(testing_support::WaitFor([&] { return bus.CyclicReads(0) > 0; }));
    doc->OnCloseDocument();
}

} // namespace
