// One full cycle of cyclic reads over a bus of 50 simulated inverters paced
// at 9600 baud, against the time its bytes take on the wire.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/ComWorker.h"
#include "tests/sim/InverterBus.h"

namespace {

constexpr int kInverters = 50;
using Clock = std::chrono::steady_clock;

struct Plant {
    std::unique_ptr<sim::InverterBus> bus;
    std::unique_ptr<CCorvantaDoc> doc;
    std::unique_ptr<CComWorker> worker;

    Plant()
    {
        std::filesystem::current_path(NewBenchFolder());
        std::vector<sim::InverterSpec> specs;
        for (int i = 0; i < kInverters; ++i)
            specs.push_back({"BENCH" + std::to_string(1000 + i), "SIM5K", i % 5 == 4}); // every fifth three-phase
        bus = std::make_unique<sim::InverterBus>(specs, false); // registration unpaced, to be quick
        bus->ExportAs(1);
        std::FILE* ini = std::fopen("Melrix.ini", "w");
        std::fputs("[Com1]\nport no=1\nEnable=1\n", ini);
        std::fclose(ini);
        doc = std::make_unique<CCorvantaDoc>();
        doc->timing.workerSleep = 0;
        doc->timing.comStopWait = 0;
        doc->timing.comReadTimeout = 50;
        doc->timing.broadcastInterval = 20;
        doc->recordSettings.requestInterval = 3600;
        worker = std::make_unique<CComWorker>(doc->Runtime().ComSite(0), 0);
        if (!worker->Start())
            std::abort();
        while (doc->comChannels[0].deviceCount < kInverters || worker->State() != 129)
            worker->Pass();
        bus->SetPaced(true);
    }

    bool AllReadSince(const std::vector<int>& before) const
    {
        for (int i = 0; i < kInverters; ++i)
            if (bus->CyclicReads(i) <= before[i])
                return false;
        return true;
    }
    std::vector<int> Reads() const
    {
        std::vector<int> r;
        for (int i = 0; i < kInverters; ++i)
            r.push_back(bus->CyclicReads(i));
        return r;
    }
};

Plant& ThePlant()
{
    static Plant plant;
    return plant;
}

void Report(benchmark::State& state, double seconds, uint64_t bytes)
{
    double wire = sim::InverterBus::WireSeconds(bytes);
    state.counters["cycle_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    state.counters["wire_s"] = benchmark::Counter(wire, benchmark::Counter::kAvgIterations);
    state.counters["cycle_per_wire"] = seconds / wire;
}

// The reads alone: request, paced reply, decoding and storing, 50 times.
void BM_CyclicReadCycle(benchmark::State& state)
{
    Plant& p = ThePlant();
    CCommProto& proto = p.doc->Runtime().comProtos[0];
    proto.broadcastInterval = std::chrono::hours(1);
    proto.lastBroadcast = Clock::now();
    p.worker->SetState(129);
    p.worker->RunState(); // ends the pass that registration began
    double seconds = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        uint64_t b0 = p.bus->WireBytes();
        auto t0 = Clock::now();
        p.worker->SetState(129);
        p.worker->RunState();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        bytes += p.bus->WireBytes() - b0;
    }
    Report(state, seconds, bytes);
}
BENCHMARK(BM_CyclicReadCycle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The worker as it runs: its own timing, a broadcast with 1.2 s of
// silence every 2 s, and a 100 ms sleep after each pass.
void BM_WorkerCycle(benchmark::State& state)
{
    Plant& p = ThePlant();
    p.doc->timing = Timing{};
    p.doc->Runtime().comProtos[0].broadcastInterval = std::chrono::milliseconds(p.doc->timing.broadcastInterval);
    p.doc->Runtime().comProtos[0].Port().SetTimeouts(static_cast<uint32_t>(p.doc->timing.comReadTimeout), 1200);
    p.doc->recordSettings.requestInterval = 30;
    double seconds = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        p.doc->Runtime().comProtos[0].lastCyclicRead = {}; // due now
        auto before = p.Reads();
        uint64_t b0 = p.bus->WireBytes();
        auto t0 = Clock::now();
        while (!p.AllReadSince(before))
            p.worker->Pass();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        bytes += p.bus->WireBytes() - b0;
    }
    Report(state, seconds, bytes);
}
BENCHMARK(BM_WorkerCycle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
