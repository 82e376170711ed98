// How long the inverters of a bus go unread: simulated buses of 20 and 50
// inverters paced at 9600 baud, polled by the document's own COM worker with
// its real timing. The bus runs from the first start until every inverter has
// been read and then for a steady spell; its adapter is then unplugged (the
// path removed) and, after an outage, a fresh bus comes back at the same path
// and runs until every inverter has been read again, then a steady spell.
// A second outage follows, and the return after it runs with power-limit
// requests (they take bus time of their own, so the return before it is
// measured without them).
// Times are those of the answered 0x11/0x02 reads, per inverter; each
// figure is the worst over the bus's inverters, in seconds:
//   start_all_read_s    worker start to an inverter's first read
//   start_reg_to_read_s its registration to its first read
//   start_gap_s         between two reads, once read, until the unplug
//   back_open_s         plug-in to the port opened again
//   back_all_reg_s      port opened to the last registration
//   back_all_read_s     port opened to an inverter's first read
//   back_reg_to_read_s  its registration anew to its first read
//   back_gap_s          between two reads after the return, once read
//   across_outage_s     last read before the unplug to the first after
//   pl_worst_s          in the second return, a power-limit request for an
//                       inverter read again to its frame on the bus, while
//                       others are not yet read again; one request at a
//                       time, 10 s apart, withdrawn after 3 s as the dialog
//                       does
//   pl_sent, pl_failed  such requests whose frame came in 3 s, and not
// Each bus runs with inverters that forget their addresses on the broadcast
// that restarts registration (keep=0) and with inverters that keep them
// across the outage (keep=1).
// BUS_RETURN_OUTAGE_S sets the outage (default 30), BUS_RETURN_STEADY_S the
// steady spells (default 60), BUS_RETURN_INTERVAL_S the request interval
// (default 10, the shortest the settings allow).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "tests/sim/InverterBus.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Read times of every inverter of one bus, taken from the simulator's counts.
struct ReadLog {
    std::vector<std::vector<Clock::time_point>> reads;
    std::vector<Clock::time_point> registered; // first time it held an address; epoch when never
    std::vector<int> counted;

    explicit ReadLog(int n) : reads(static_cast<size_t>(n)), registered(static_cast<size_t>(n)), counted(static_cast<size_t>(n)) {}

    void Sample(const sim::InverterBus& bus)
    {
        const auto now = Clock::now();
        for (size_t i = 0; i < reads.size(); ++i) {
            const int k = static_cast<int>(i);
            // Polled every few ms, far below the time of one read.
            for (int c = bus.CyclicReads(k); counted[i] < c; ++counted[i])
                reads[i].push_back(now);
            if (registered[i] == Clock::time_point{} && bus.Address(k) != 0)
                registered[i] = now;
        }
    }
    bool AllRead() const
    {
        return std::all_of(reads.begin(), reads.end(), [](const auto& r) { return !r.empty(); });
    }
    // Longest gap between two reads of one inverter, over all inverters.
    double LongestGap() const
    {
        double worst = 0;
        for (const auto& r : reads)
            for (size_t k = 1; k < r.size(); ++k)
                worst = std::max(worst, Seconds(r[k] - r[k - 1]));
        return worst;
    }
    // Longest time from a mark to an inverter's first read.
    double LongestFirstRead(Clock::time_point from) const
    {
        double worst = 0;
        for (const auto& r : reads)
            worst = std::max(worst, r.empty() ? -1.0 : Seconds(r.front() - from));
        return worst;
    }
    // Longest time from an inverter's registration to its first read.
    double LongestRegisteredToRead() const
    {
        double worst = 0;
        for (size_t i = 0; i < reads.size(); ++i)
            if (!reads[i].empty() && registered[i] != Clock::time_point{})
                worst = std::max(worst, Seconds(reads[i].front() - registered[i]));
        return worst;
    }
    Clock::time_point LastRegistered() const { return *std::max_element(registered.begin(), registered.end()); }
};

class Adapter {
public:
    Adapter(std::vector<sim::InverterSpec> specs, bool keep)
        : m_specs(std::move(specs)), m_keep(keep), m_link(std::filesystem::current_path() / "ttyBus")
    {
        ::setenv("TARX_COM1", m_link.c_str(), 1);
    }
    void Plug()
    {
        bus = std::make_unique<sim::InverterBus>(m_specs);
        bus->SetKeepAddresses(m_keep);
        // Inverters that keep their addresses still hold those of before.
        for (size_t i = 0; i < m_addresses.size(); ++i)
            bus->Preregister(static_cast<int>(i), m_addresses[i]);
        std::filesystem::create_symlink(bus->DevicePath(), m_link);
    }
    void Unplug()
    {
        std::filesystem::remove(m_link);
        m_addresses.clear();
        for (size_t i = 0; m_keep && i < m_specs.size(); ++i)
            m_addresses.push_back(bus->Address(static_cast<int>(i)));
        bus.reset();
    }
    std::unique_ptr<sim::InverterBus> bus;

private:
    std::vector<sim::InverterSpec> m_specs;
    bool m_keep;
    std::vector<uint8_t> m_addresses;
    std::filesystem::path m_link;
};

// Power-limit requests as the dialog makes them, one at a time, for an
// inverter that is read again while others of its bus are not yet.
class PowerLimitProbe {
public:
    PowerLimitProbe(CCorvantaDoc& doc, const std::vector<sim::InverterSpec>& specs) : m_doc(doc), m_specs(specs) {}

    void Step(const sim::InverterBus& bus, const ReadLog& back)
    {
        const auto now = Clock::now();
        if (m_inverter) {
            if (bus.PowerLimit(m_simIndex) == m_percent) {
                worst = std::max(worst, Seconds(now - m_raised));
                ++sent;
            } else if (now - m_raised < 3s) {
                return;
            } else {
                m_doc.SetShared(m_inverter->powerLimit.request, kRequestDone); // withdrawn
                ++failed;
            }
            m_inverter = nullptr;
            // As a user who sets one inverter after another: a request costs
            // bus time of its own, far less than the reads' at this pace.
            m_next = now + 10s;
        }
        if (now < m_next || back.AllRead())
            return;
        // The next inverter in turn that has been read since the return.
        const ComChannel& channel = m_doc.comChannels[0];
        auto lock = m_doc.Lock();
        for (int k = 0; k < channel.deviceCount; ++k) {
            InvRecord* inv = channel.devices[(m_turn + k) % channel.deviceCount];
            const int sim = SimIndex(*inv);
            if (sim < 0 || back.reads[static_cast<size_t>(sim)].empty() || inv->linkState != kLinkOnline)
                continue;
            m_turn = (m_turn + k + 1) % channel.deviceCount;
            m_inverter = inv;
            m_simIndex = sim;
            m_percent = m_percent == 50 ? 60 : 50;
            platform::StoreShared(inv->powerLimit.percent, static_cast<uint8_t>(m_percent));
            platform::StoreShared(inv->powerLimit.request, kRequestPending);
            m_raised = Clock::now();
            return;
        }
    }

    bool Pending() const { return m_inverter != nullptr; }

    double worst = 0;
    int sent = 0;
    int failed = 0;

private:
    int SimIndex(const InvRecord& inv) const
    {
        for (size_t i = 0; i < m_specs.size(); ++i)
            if (platform::FieldText(inv.serial) == m_specs[i].serial)
                return static_cast<int>(i);
        return -1;
    }

    CCorvantaDoc& m_doc;
    const std::vector<sim::InverterSpec>& m_specs;
    InvRecord* m_inverter = nullptr;
    int m_simIndex = -1;
    int m_percent = 60;
    int m_turn = 0;
    Clock::time_point m_raised{};
    Clock::time_point m_next{};
};

// Samples the bus until done() holds, then for a steady spell more.
template <class Done>
void Watch(ReadLog& log, const sim::InverterBus& bus, Done done, Clock::duration steady)
{
    while (!done()) {
        log.Sample(bus);
        std::this_thread::sleep_for(5ms);
    }
    const auto end = Clock::now() + steady;
    while (Clock::now() < end) {
        log.Sample(bus);
        std::this_thread::sleep_for(5ms);
    }
}

void BM_BusReturn(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool keep = state.range(1) != 0;
    const auto outage = std::chrono::seconds(EnvInt("BUS_RETURN_OUTAGE_S", 30));
    const auto steady = std::chrono::seconds(EnvInt("BUS_RETURN_STEADY_S", 60));
    std::filesystem::current_path(NewBenchFolder());
    std::vector<sim::InverterSpec> specs;
    for (int i = 0; i < n; ++i)
        specs.push_back({"RET" + std::to_string(1000 + i), "SIM5K", i % 5 == 4});
    Adapter adapter(specs, keep);
    std::FILE* ini = std::fopen("Melrix.ini", "w");
    std::fputs("[Com1]\nport no=1\nEnable=1\n", ini);
    std::fclose(ini);

    for (auto _ : state) {
        adapter.Plug();
        auto doc = std::make_unique<CCorvantaDoc>();
        doc->recordSettings.requestInterval = static_cast<uint32_t>(EnvInt("BUS_RETURN_INTERVAL_S", 10));
        const ComChannel& channel = doc->comChannels[0];
        const auto started = Clock::now();
        doc->StartPollingThreads();
        ReadLog first(n);
        Watch(first, *adapter.bus, [&] { return first.AllRead(); }, steady);

        adapter.Unplug();
        std::this_thread::sleep_for(outage);
        adapter.Plug();
        const auto plugged = Clock::now();
        ReadLog back(n);
        Clock::time_point opened{};
        Watch(back, *adapter.bus, [&] {
            if (opened == Clock::time_point{} && doc->GetShared(channel.online) != 0)
                opened = Clock::now();
            return back.AllRead();
        }, steady);

        adapter.Unplug();
        std::this_thread::sleep_for(outage);
        adapter.Plug();
        ReadLog again(n);
        PowerLimitProbe probe(*doc, specs);
        Watch(again, *adapter.bus, [&] {
            probe.Step(*adapter.bus, again);
            return again.AllRead() && !probe.Pending();
        }, Clock::duration::zero());
        doc->OnCloseDocument();
        adapter.Unplug();

        // The gap across the outage: last read before it, first after it.
        double across = 0;
        for (int i = 0; i < n; ++i) {
            const auto& before = first.reads[static_cast<size_t>(i)];
            const auto& after = back.reads[static_cast<size_t>(i)];
            across = std::max(across, Seconds(after.front() - before.back()));
        }
        state.counters["start_all_read_s"] = first.LongestFirstRead(started);
        state.counters["start_reg_to_read_s"] = first.LongestRegisteredToRead();
        state.counters["start_gap_s"] = first.LongestGap();
        state.counters["back_open_s"] = Seconds(opened - plugged);
        state.counters["back_all_reg_s"] = Seconds(back.LastRegistered() - opened);
        state.counters["back_all_read_s"] = back.LongestFirstRead(opened);
        state.counters["back_reg_to_read_s"] = back.LongestRegisteredToRead();
        state.counters["back_gap_s"] = back.LongestGap();
        state.counters["across_outage_s"] = across;
        state.counters["pl_worst_s"] = probe.worst;
        state.counters["pl_sent"] = probe.sent;
        state.counters["pl_failed"] = probe.failed;
    }
}
BENCHMARK(BM_BusReturn)->ArgNames({"inverters", "keep"})->ArgsProduct({{20, 50}, {0, 1}})->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
