// The demo plant's values as the program reads them off the wire, at times
// of one day: they agree with each other and with what the README says of
// them (no power in the dark, a peak of 80 % of 3 kW single-phase and of
// 10 kW three-phase, E-Today what the sun has given since 6:00).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "plant/CorvantaDoc.h"
#include "plant/comm/ComWorker.h"
#include "plant/comm/CommProto.h"
#include "plant/comm/DSProto.h"
#include "platform/Event.h"
#include "tests/sim/DemoPlant.h"

namespace {

std::time_t At(int hour, int minute)
{
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 21;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

struct Reading {
    InvSample s{};
    InvSample3P b{};
};

// The demo's bus on a port of the program's protocol object, its
// inverters at addresses 1 to 3 as after an earlier run.
struct BusSide {
    explicit BusSide(sim::InverterBus& bus) : store(std::make_unique<CCorvantaDoc>())
    {
        bus.SetPaced(false);
        bus.ExportAs(7);
        proto.Attach(store.get(), &stop);
        EXPECT_EQ(proto.OpenPort(7, 9600, 8, 0, 1), 1u);
        for (int i = 0; i < 3; ++i) {
            bus.Preregister(i, uint8_t(i + 1));
            inv[i].threePhase = i == 2;  // SN-T2001
            EXPECT_TRUE(Exchange(i, &CCommProto::SendRead00));
            CCommProto::DecodeDataDesc(reply, inv[i]);
        }
    }
    bool Exchange(int i, uint32_t (CCommProto::*send)(uint8_t, Rs485Frame&))
    {
        return (proto.*send)(uint8_t(i + 1), work) == 1 && proto.ReceiveFrame(reply) == 1;
    }
    Reading Read(int i)
    {
        Reading r;
        EXPECT_TRUE(Exchange(i, &CCommProto::SendRead02));
        CComWorker::BuildCyclicSample(*store, reply, inv[i], r.s, r.b);
        return r;
    }
    void LimitPower(int i, uint8_t percent)
    {
        ASSERT_EQ(proto.SendExec19(uint8_t(i + 1), work, percent), 1u);
        ASSERT_EQ(proto.ReceiveFrame(reply), 1u);
        EXPECT_EQ(reply.data[0], 0x06);
    }

    std::unique_ptr<CCorvantaDoc> store;
    platform::Event stop;
    CCommProto proto;
    std::unique_ptr<InvRecord[]> inv = std::make_unique<InvRecord[]>(3);
    Rs485Frame work{}, reply{};
};

struct DluSide {
    explicit DluSide(sim::DluSimulator& dlu) : proto(stop, timing)
    {
        timing.tcpConnectSettle = 0;
        timing.tcpReceiveLimit = 2000;
        EXPECT_EQ(proto.Connect(0x0100007F, dlu.Port()), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(proto.GetInverterInfo(uint8_t(i), &inv[i]), 1);
    }
    Reading Read(int i)
    {
        Reading r;
        uint8_t link = 0;
        const int ok = inv[i].threePhase ? proto.GetRealtimeDataEx(inv[i].deviceSerial, &r.s, &r.b, &link)
                                         : proto.GetRealtimeData(inv[i].deviceSerial, &r.s, &link);
        EXPECT_EQ(ok, 1);
        return r;
    }

    platform::Event stop;
    Timing timing;
    CDSProto proto;
    std::unique_ptr<InvRecord[]> inv = std::make_unique<InvRecord[]>(3);
};

TEST(DemoPlant, ValuesAgreeWithEachOtherThroughTheDay)
{
    std::atomic<std::time_t> now{0};
    sim::Plant plant = sim::DemoPlant([&] { return now.load(); });
    BusSide bus(*plant.bus);
    DluSide dlu(*plant.dlus[0]);

    // The first reading of the day comes at 10:00; the power limit of 50 %
    // reaches the bus inverters before 13:00.
    struct Row {
        int hour, minute;
        int limit;  // percent sent before the reading, -1 none
    };
    const Row rows[] = {{10, 0, -1}, {12, 0, -1}, {13, 0, 50}, {16, 30, -1}, {19, 45, -1}, {21, 0, -1}};
    Reading last[6];
    int limit[6] = {-1, -1, -1, -1, -1, -1};
    std::time_t lastTime = 0;
    for (const Row& row : rows) {
        now = At(row.hour, row.minute);
        const double hour = row.hour + row.minute / 60.0;
        for (int k = 0; k < 6; ++k) {
            const bool onBus = k < 3;
            const int i = k % 3;
            const bool three = i == 2;
            const std::string name = (onBus ? "bus " : "DLU ") + std::to_string(i) + " at " + std::to_string(hour);
            SCOPED_TRACE(name);
            if (row.limit >= 0 && onBus) {
                bus.LimitPower(i, uint8_t(row.limit));
                limit[k] = row.limit;
            }
            const Reading r = onBus ? bus.Read(i) : dlu.Read(i);
            const InvSample& s = r.s;
            const double rated = three ? 10000 : 3000;
            const double cap = limit[k] < 0 ? 0.8 * rated : std::min(0.8, limit[k] / 100.0) * rated;

            // Power: none in the dark, at most the peak or the limit, the
            // peak itself at midday.
            const bool dark = hour <= 6 || hour >= 20;
            if (dark) {
                EXPECT_EQ(s.Pac, 0);
            }
            EXPECT_LE(s.Pac, cap);
            if (row.hour == 13) {
                EXPECT_GE(s.Pac, 0.95 * cap);
            }

            // AC side: Pac is the sum of the phases, and each phase's current
            // at its voltage gives its power.
            double acWatts = 0;
            if (three) {
                EXPECT_EQ(s.Pac, r.b.Pac[0] + r.b.Pac[1] + r.b.Pac[2]);
                for (int p = 0; p < 3; ++p) {
                    acWatts += r.b.Vac[p] * r.b.Iac[p] / 100.0;
                    EXPECT_NEAR(r.b.Vac[p] * r.b.Iac[p] / 100.0, r.b.Pac[p], 0.02 * r.b.Pac[p] + 25) << "L" << p + 1;
                }
            } else {
                acWatts = s.Vac * s.Iac / 100.0;
            }
            EXPECT_NEAR(acWatts, s.Pac, 0.02 * s.Pac + 25);

            // DC side: the strings give the power and a little more.
            const double dcWatts = (s.Vpv1 * s.Ipv1 + s.Vpv2 * s.Ipv2 + s.Vpv3 * s.Ipv3) / 100.0;
            EXPECT_GE(dcWatts, s.Pac - 30.0);
            EXPECT_LE(dcWatts, 1.1 * s.Pac + 30);

            // Energy: at the first reading what the morning gave (the power
            // rose from 6:00, so between half of and all of Pac since then);
            // later E-Today grows by the power over the time since the last
            // reading, E-Total by as much, h-Total by the hours fed in.
            if (lastTime == 0) {
                const double wh = s.EToday * 10.0, morning = s.Pac * (hour - 6);
                EXPECT_GE(wh, 0.45 * morning);
                EXPECT_LE(wh, 1.05 * morning);
            } else {
                const Reading& before = last[k];
                const double hours = double(now - lastTime) / 3600;
                EXPECT_NEAR((s.EToday - before.s.EToday) * 10.0, s.Pac * hours, 20);
                EXPECT_NEAR((double(s.ETotal) - before.s.ETotal) * 100, (s.EToday - before.s.EToday) * 10.0, 110);
                EXPECT_NEAR(double(s.hTotal) - before.s.hTotal, s.Pac > 0 ? hours : 0, 1);
            }
            last[k] = r;
        }
        lastTime = now;
    }
}

} // namespace
