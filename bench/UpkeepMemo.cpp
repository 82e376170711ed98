// Upkeep passes over a plant of 498 inverters, a few records in each of its
// four period files (1,992 data files): the first pass after start-up, a
// steady pass with nothing changed, and a pass after 1 in 12 daily files got
// a record. Argument 0 runs the passes as callers without a memo do, 1 as the
// upkeep worker does, with its memo. The CPU column is the thread's CPU time
// per pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/UpkeepMemo.h"
#include "platform/BinaryFile.h"

namespace {

constexpr int kInverters = 498;
// Records per file by period, and their spacing in seconds.
constexpr int kRecords[4] = {6, 4, 3, 2};
constexpr int64_t kSpacing[4] = {180, 1260 * 24, 5400 * 48, 65700 * 100};

class Plant {
public:
    Plant()
    {
        m_root = NewBenchFolder();
        const CTime start(2024, 1, 1, 8, 0, 0);
        for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
            std::filesystem::create_directories(CHistoryFile::Folder(m_root, p));
        for (int i = 0; i < kInverters; ++i) {
            const bool three = i % 8 == 0;
            const int size = three ? CHistoryFile::kRecordSize3P : CHistoryFile::kRecordSize;
            for (int p = kPeriodDaily; p <= kPeriodYearly; ++p) {
                std::string bytes = CHistoryFile::Header(three);
                std::string record(static_cast<size_t>(size), '\0');
                for (int r = 0; r < kRecords[p]; ++r) {
                    HistRecord h{};
                    h.time = start + r * kSpacing[p];
                    CHistoryFile::Encode(h, size, reinterpret_cast<uint8_t*>(record.data()));
                    bytes += record;
                }
                platform::ReplaceFile(CHistoryFile::DataPath(m_root, p, SerialBytesOfText(Serial(i))), bytes);
            }
        }
        m_nextDaily = start + kRecords[kPeriodDaily] * kSpacing[kPeriodDaily];
    }
    ~Plant()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    void Pass(CUpkeepMemo* memo) const
    {
        for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
            MaintainHistoryPeriod(p, m_root, memo);
    }
    void DeleteIndexes() const { DeleteHistoryIndexes(m_root); }

    // One record for 1 in 12 daily files, a different twelfth each time;
    // every file's records stay within one day.
    void AppendToATwelfth()
    {
        HistRecord h{};
        h.time = m_nextDaily;
        for (int i = m_turn % 12; i < kInverters; i += 12)
            CHistoryFile::Append(m_root, CHistoryFile::DataPath(m_root, kPeriodDaily, SerialBytesOfText(Serial(i))), i % 8 == 0, h);
        if (++m_turn % 12 == 0)
            m_nextDaily = m_nextDaily + kSpacing[kPeriodDaily];
    }

private:
    static std::string Serial(int i) { return "SN" + std::to_string(100000 + i); }

    std::filesystem::path m_root;
    CTime m_nextDaily;
    int m_turn = 0;
};

std::unique_ptr<CUpkeepMemo> MemoOf(const benchmark::State& state)
{
    return state.range(0) ? std::make_unique<CUpkeepMemo>() : nullptr;
}

void FirstPass(benchmark::State& state)
{
    Plant plant;
    for (auto _ : state) {
        state.PauseTiming();
        plant.DeleteIndexes();
        auto memo = MemoOf(state);
        state.ResumeTiming();
        plant.Pass(memo.get());
    }
}

void SteadyPass(benchmark::State& state)
{
    Plant plant;
    auto memo = MemoOf(state);
    plant.Pass(memo.get());
    plant.Pass(memo.get());  // the weekly, monthly and yearly entries are redated once
    for (auto _ : state)
        plant.Pass(memo.get());
}

void PassAfterATwelfthOfTheDailyFilesGrew(benchmark::State& state)
{
    Plant plant;
    auto memo = MemoOf(state);
    plant.Pass(memo.get());
    plant.Pass(memo.get());
    for (auto _ : state) {
        state.PauseTiming();
        plant.AppendToATwelfth();
        state.ResumeTiming();
        plant.Pass(memo.get());
    }
}

BENCHMARK(FirstPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SteadyPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(PassAfterATwelfthOfTheDailyFilesGrew)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
