// Growth of the trace log on a noisy bus: 50 simulated inverters paced at
// 9600 baud, one reply in a hundred spoilt, polled every 10 s with the
// worker's own timing. Reports the log's growth per hour of polling after
// registration. NOISY_BUS_SECONDS sets the polling time (default 180),
// NOISY_BUS_PERCENT the share of spoilt replies (default 1);
// with a shorter count period (NOISY_BUS_COUNT_PERIOD_S) the counts the
// worker traces once an hour show up within it.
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

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

void BM_NoisyBusLogGrowth(benchmark::State& state)
{
    std::filesystem::current_path(NewBenchFolder());
    std::vector<sim::InverterSpec> specs;
    for (int i = 0; i < kInverters; ++i)
        specs.push_back({"NOISY" + std::to_string(1000 + i), "SIM5K", i % 5 == 4});
    sim::InverterBus bus(specs, false); // registration unpaced, to be quick
    bus.ExportAs(1);
    std::FILE* ini = std::fopen("Melrix.ini", "w");
    std::fputs("[Com1]\nport no=1\nEnable=1\n", ini);
    std::fclose(ini);
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.workerSleep = 0;
    doc->timing.comStopWait = 0;
    doc->timing.comReadTimeout = 50;
    doc->timing.broadcastInterval = 20;
    doc->recordSettings.requestInterval = 10;
    if (const int period = EnvInt("NOISY_BUS_COUNT_PERIOD_S", 0))
        doc->timing.failureCountPeriod = period * 1000;
    CComWorker worker(doc->Runtime().ComSite(0), 0);
    if (!worker.Start())
        std::abort();
    while (doc->comChannels[0].deviceCount < kInverters || worker.State() != 129)
        worker.Pass();
    // From here on as it runs: paced, its own timing, a spoilt reply now and then.
    bus.SetPaced(true);
    const Timing normal;
    doc->timing.comReadTimeout = normal.comReadTimeout;
    doc->timing.workerSleep = normal.workerSleep;
    doc->timing.comStopWait = normal.comStopWait;
    doc->Runtime().comProtos[0].broadcastInterval = std::chrono::milliseconds(normal.broadcastInterval);
    doc->Runtime().comProtos[0].Port().SetTimeouts(static_cast<uint32_t>(normal.comReadTimeout), 1200);
    bus.SetCorruptRate(EnvInt("NOISY_BUS_PERCENT", 1) / 100.0, 5);
    const auto logSize = [] {
        std::error_code ec;
        auto n = std::filesystem::file_size("corvanta.log", ec);
        return ec ? 0.0 : static_cast<double>(n);
    };
    const double seconds = EnvInt("NOISY_BUS_SECONDS", 180);
    for (auto _ : state) {
        const double before = logSize();
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            worker.Pass();
        const double hours = seconds / 3600.0;
        state.counters["log_kb_per_h"] = (logSize() - before) / 1024.0 / hours;
        state.counters["spoilt_per_h"] = bus.CorruptedReplies() / hours;
        state.counters["reads_per_h"] = [&] {
            double n = 0;
            for (int i = 0; i < kInverters; ++i)
                n += bus.CyclicReads(i);
            return n;
        }() / hours;
    }
    doc->OnCloseDocument();
}
BENCHMARK(BM_NoisyBusLogGrowth)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
