#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "tests/plant/comm/CommFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = CCommProto::Clock;

void Serial(InvRecord& inv, const char* serial)
{
    std::memset(inv.serial, 0, 16);
    std::memcpy(inv.serial, serial, std::strlen(serial));
}

struct Bus {
    std::unique_ptr<CCorvantaDoc> doc = std::make_unique<CCorvantaDoc>();
    ComChannel& channel = doc->comChannels[0];
    CCommProto& proto = doc->Runtime().comProtos[0];

    // Inverters on the bus, in list order, with addresses 1, 2, ...
    InvRecord& Add(const char* serial)
    {
        InvRecord& inv = doc->inverters[channel.deviceCount];
        Serial(inv, serial);
        inv.busAddress = static_cast<uint8_t>(channel.deviceCount + 1);
        inv.linkState = kLinkOnline;
        channel.devices[channel.deviceCount++] = &inv;
        return inv;
    }
};

TEST(Scheduler, OrderOfActions)
{
    Bus bus;
    InvRecord& a = bus.Add("A");
    InvRecord& b = bus.Add("B");
    const Clock::time_point t0 = Clock::now();
    bus.proto.lastBroadcast = t0;
    bus.proto.lastCyclicRead = t0;
    const int interval = 30;

    EXPECT_EQ(bus.proto.NextAction(interval, bus.channel, t0 + 1s), 0);
    bus.proto.readPending = true; // a pass that a broadcast interrupted goes on at once
    EXPECT_EQ(bus.proto.NextAction(interval, bus.channel, t0 + 1s), 129);
    bus.proto.readPending = false;
    EXPECT_EQ(bus.proto.NextAction(interval, bus.channel, t0 + 2s), 1); // broadcast every 2 s
    bus.proto.lastBroadcast = t0 + 30s;
    EXPECT_EQ(bus.proto.NextAction(interval, bus.channel, t0 + 30s), 129);

    // The first inverter in list order with something pending decides; within
    // one inverter: write, reset, removal, power factor, power limit.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int state;
        InvRecord* device;
    } cases[] = {
        {"power limit of B", [&] { b.powerLimit.request = 1; }, 25, &b},
        {"power factor of B", [&] { b.powerFactor.request = 1; }, 23, &b},
        {"removal of B", [&] { b.linkState = kLinkRemoveRequested; }, 17, &b},
        {"reset of B", [&] { b.resetRequest = 1; }, 21, &b},
        {"write of B", [&] { bus.doc->QueueParamWrite(&b, 1, 2); }, 13, &b},
        {"power limit of A beats B", [&] { a.powerLimit.request = 1; }, 25, &a},
        {"write of A", [&] { bus.doc->QueueParamWrite(&a, 1, 2); }, 13, &a},
        // A removed inverter answers nothing; its requests do not hold the bus.
        {"removed A is passed over", [&] { a.linkState = kLinkRemoved; }, 13, &b},
    };
    for (auto& c : cases) {
        c.arrange();
        EXPECT_EQ(bus.proto.NextAction(interval, bus.channel, t0 + 31s), c.state) << c.what;
        EXPECT_EQ(bus.proto.commandDevice, c.device) << c.what;
    }
    // The broadcast still comes first.
    EXPECT_EQ(bus.proto.NextAction(interval, bus.channel, t0 + 32s), 1);
}

TEST(Scheduler, NeverBroadcastAndEmptyBus)
{
    Bus bus;
    EXPECT_EQ(bus.proto.NextAction(30, bus.channel), 1);
    bus.proto.lastBroadcast = Clock::now();
    EXPECT_EQ(bus.proto.NextAction(30, bus.channel), 0); // nothing to read on an empty bus
}

TEST(Registration, AddressesAreKeptReservedAndLowestFree)
{
    Bus bus;
    InvRecord& a = bus.Add("A"); // address 1
    bus.Add("B");                // address 2
    a.busAddress = 1;
    bus.doc->inverters[1].busAddress = 3; // 2 is free
    ProtoOnPty port(bus.doc.get());
    CCommProto& proto = port.proto;
    auto scratch = std::make_unique<InvRecord>();

    auto registerSerial = [&](const char* serial) -> int {
        // The serial as a device sends it: blank-padded.
        Rs485Frame work{};
        std::memset(work.data, ' ', 16);
        std::memcpy(work.data, serial, std::strlen(serial));
        *scratch = {};
        if (!proto.SendRegisterAddress(work, *scratch, bus.channel))
            return 0;
        auto sent = port.Sent();
        EXPECT_EQ(sent.size(), 28u);
        EXPECT_EQ(sent[6], 0x10);
        EXPECT_EQ(sent[7], 0x01);
        EXPECT_EQ(sent[8], 17);
        EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 9, sent.begin() + 25),
                  std::vector<uint8_t>(work.data, work.data + 16)); // the bytes it knows itself by
        EXPECT_EQ(sent[25], scratch->busAddress);
        return scratch->busAddress;
    };

    EXPECT_EQ(registerSerial("C"), 2);
    EXPECT_EQ(platform::FieldText(scratch->serial), "C");
    EXPECT_EQ(registerSerial("C"), 2); // not acknowledged yet: still the lowest free
    proto.ReserveAddress(2, scratch->deviceSerial);
    EXPECT_EQ(registerSerial("D"), 4);
    EXPECT_EQ(registerSerial("C   "), 2); // the reservation holds, blanks or not
    EXPECT_EQ(registerSerial("A"), 1);
    EXPECT_EQ(a.linkState, kLinkOffline); // known again: offline until its next read
}

TEST(Registration, TheFiftyFirstSerialIsRefused)
{
    Bus bus;
    for (int i = 0; i < 50; ++i)
        bus.Add(("S" + std::to_string(i)).c_str());
    ProtoOnPty port(bus.doc.get());
    Rs485Frame work{};
    std::memcpy(work.data, "NEW", 3);
    auto scratch = std::make_unique<InvRecord>();
    EXPECT_EQ(port.proto.SendRegisterAddress(work, *scratch, bus.channel), 0u);
    EXPECT_TRUE(port.Sent().empty());
}

TEST(ParamWriteQueue, RingOperationsAndAcknowledgement)
{
    Bus bus;
    InvRecord& inv = bus.Add("A");
    for (uint16_t k = 0; k < 10; ++k)
        EXPECT_EQ(bus.doc->QueueParamWrite(&inv, k, static_cast<uint16_t>(100 + k)), 1u);
    EXPECT_EQ(bus.doc->QueueParamWrite(&inv, 1, 1), 0u); // full
    uint16_t code, value;
    ASSERT_EQ(bus.doc->PeekParamWrite(&inv, &code, &value), 1u);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(value, 100);

    bus.proto.Attach(bus.doc.get(), nullptr);
    bus.proto.commandDevice = &inv;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(bus.proto.ApplyWriteAck(), 1u);
    EXPECT_EQ(inv.writeQueue.count, 0);
    EXPECT_EQ(inv.paramWords[9], 109);

    // Popping an empty queue must not make the next write read a stale entry.
    bus.doc->PopParamWrite(&inv);
    EXPECT_EQ(inv.writeQueue.count, 0);
    bus.doc->QueueParamWrite(&inv, 0x45, 7);
    ASSERT_EQ(bus.doc->PeekParamWrite(&inv, &code, &value), 1u);
    EXPECT_EQ(code, 0x45);
    EXPECT_EQ(value, 7);
}

} // namespace
