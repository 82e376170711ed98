#include "bench/support/CacheEvict.h"

#include <benchmark/benchmark.h>

#include <vector>

void EvictCaches()
{
    static std::vector<char> junk(64 << 20, 1);
    for (size_t i = 0; i < junk.size(); i += 64)
        junk[i] = static_cast<char>(junk[i] + 1);
    benchmark::DoNotOptimize(junk.data());
}
