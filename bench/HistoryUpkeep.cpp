// One upkeep pass over the history of 512 inverters: four period files each,
// a year long at the default intervals. Between the header and the last
// record the data files are left sparse: a steady pass reads only the header,
// the last index entry and the last record of each file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryMaint.h"
#include "platform/BinaryFile.h"

namespace {

constexpr int kInverters = 512;
// Records of one year at 180 s, 1260 s, 5400 s, 65700 s, and index entries.
constexpr int32_t kRecords[4] = {175200, 25029, 5840, 480};
constexpr int kEntries[4] = {365, 52, 12, 1};

struct Tree {
    std::filesystem::path root;
    std::vector<std::filesystem::path> indexes;
    std::vector<HistIndexEntry> lastEntries;

    Tree()
    {
        root = NewBenchFolder();
        const CTime yearStart(2023, 1, 1, 0, 0, 0);
        for (int p = 0; p < 4; ++p)
            std::filesystem::create_directories(CHistoryFile::Folder(root, p));
        for (int i = 0; i < kInverters; ++i) {
            const bool three = i % 8 == 0;
            const int size = three ? CHistoryFile::kRecordSize3P : CHistoryFile::kRecordSize;
            for (int p = 0; p < 4; ++p) {
                const auto data = CHistoryFile::DataPath(root, p, SerialBytesOfText("SN" + std::to_string(100000 + i)));
                std::vector<HistIndexEntry> entries;
                const int32_t per = kRecords[p] / kEntries[p];
                const int64_t step = int64_t{365} * 86400 / kEntries[p];
                for (int e = 0; e < kEntries[p]; ++e) {
                    CTime start = CHistoryIndex::Midnight(yearStart + e * step + 7200);
                    entries.push_back({start.GetTime(), e * per, e + 1 < kEntries[p] ? per : kRecords[p] - e * per});
                }
                HistRecord last{};
                last.time = CTime(entries.back().start) + 3600;
                std::string bytes(static_cast<size_t>(size), '\0');
                CHistoryFile::Encode(last, size, reinterpret_cast<uint8_t*>(bytes.data()));
                platform::BinaryFile file(data, platform::BinaryFile::kCreate);
                std::string header = CHistoryFile::Header(three);
                file.WriteAt(0, header.data(), header.size());
                file.WriteAt(CHistoryFile::kHeaderSize + int64_t{kRecords[p] - 1} * size, bytes.data(), bytes.size());
                CHistoryIndex::Write(CRecordFile::IndexPath(data), entries);
                indexes.push_back(CRecordFile::IndexPath(data));
                lastEntries.push_back(entries.back());
            }
        }
    }
    ~Tree()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The last entry lacks the record appended since the previous pass.
    void AgeIndexes()
    {
        for (size_t k = 0; k < indexes.size(); ++k) {
            HistIndexEntry e = lastEntries[k];
            --e.count;
            uint8_t bytes[CHistoryIndex::kEntrySize];
            CHistoryIndex::EncodeEntry(e, bytes);
            platform::BinaryFile index(indexes[k], platform::BinaryFile::kReadWrite);
            index.WriteAt(index.Size() - CHistoryIndex::kEntrySize, bytes, sizeof bytes);
        }
    }
};

void UpkeepPass(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.AgeIndexes();
        state.ResumeTiming();
        for (int p = 0; p < 4; ++p)
            MaintainHistoryPeriod(p, tree.root);
    }
    state.counters["files"] = kInverters * 4;
}
BENCHMARK(UpkeepPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first pass after start-up, which builds the indexes from nothing, for
// one inverter whose four files hold a full year of real records.
void FirstPassOneInverter(benchmark::State& state)
{
    const std::filesystem::path root = NewBenchFolder();
    const CTime yearStart(2023, 1, 1, 0, 0, 0);
    const int64_t intervals[4] = {180, 1260, 5400, 65700};
    for (int p = 0; p < 4; ++p) {
        std::filesystem::create_directories(CHistoryFile::Folder(root, p));
        std::string bytes = CHistoryFile::Header(false);
        std::string record(CHistoryFile::kRecordSize, '\0');
        for (int32_t i = 0; i < kRecords[p]; ++i) {
            HistRecord r{};
            r.time = yearStart + i * intervals[p];
            CHistoryFile::Encode(r, CHistoryFile::kRecordSize, reinterpret_cast<uint8_t*>(record.data()));
            bytes += record;
        }
        platform::ReplaceFile(CHistoryFile::DataPath(root, p, SerialBytesOfText("SN1")), bytes);
    }
    for (auto _ : state) {
        state.PauseTiming();
        DeleteHistoryIndexes(root);
        state.ResumeTiming();
        for (int p = 0; p < 4; ++p)
            MaintainHistoryPeriod(p, root);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(FirstPassOneInverter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
