#pragma once
#include <benchmark/benchmark.h>

// Runs over 64 MB so that what is timed next finds nothing of its own in a
// cache or the TLB, as a timer tick does that comes seconds after the last.
void EvictCaches();

// Times tick once an iteration; with a non-zero first argument ("cold") the
// caches are evicted, untimed, before each.
template <class F>
void Ticks(benchmark::State& state, F tick)
{
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        tick();
    }
    state.SetLabel(cold ? "cold" : "warm");
}
