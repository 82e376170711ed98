// The history graphs on large history files: a year of records every three
// minutes (175,200 records) in the daily file, its range found through the
// index and the last day loaded and drawn; the same year as one entry of
// the yearly file (a load takes its first 10,240); and a group of 12
// members over a month of the monthly files.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchFolder.h"
#include "graphs/InvGraphView.h"
#include "graphs/InvGrpGraphView.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "platform/BinaryFile.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "bench/support/UiBenchMain.h"

namespace {

constexpr int kStep = 180;

// A data file of n records every 3 minutes from start, and its index for the period.
void WriteHistory(const std::filesystem::path& root, int period, const std::string& serial, CTime start, int n)
{
    const auto data = CHistoryFile::DataPath(root, period, SerialBytesOfText(serial));
    std::filesystem::create_directories(data.parent_path());
    std::string bytes = CHistoryFile::Header(false);
    std::vector<HistIndexEntry> entries;
    for (int k = 0; k < n; ++k) {
        HistRecord r{};
        r.time = start + int64_t{k} * kStep;
        r.Pac = uint16_t(1000 + (k * 37) % 2000);
        r.Vpv1 = uint16_t(3000 + k % 500);
        const size_t at = bytes.size();
        bytes.resize(at + CHistoryFile::kRecordSize);
        CHistoryFile::Encode(r, CHistoryFile::kRecordSize, reinterpret_cast<uint8_t*>(bytes.data() + at));
        if (!entries.empty() && IsSamePeriod(period, CTime(entries.back().start), r.time))
            ++entries.back().count;
        else
            entries.push_back({CHistoryIndex::Midnight(r.time).GetTime(), k, 1});
    }
    platform::ReplaceFile(data, bytes);
    CHistoryIndex::Write(CRecordFile::IndexPath(data), entries);
}

struct Host {
    std::filesystem::path root;
    std::unique_ptr<CPlantDocument> document;
    std::unique_ptr<CMDIChildWnd> frame;

    Host()
    {
        root = NewBenchFolder();
        std::filesystem::current_path(root);
        document = std::make_unique<CPlantDocument>();
        frame = std::make_unique<CMDIChildWnd>();
    }
    ~Host()
    {
        frame.reset();
        document.reset();
        std::filesystem::current_path(root.parent_path());
        std::filesystem::remove_all(root);
    }
    template <class V>
    V* MakeView()
    {
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        auto* view = new V;
        view->Create(frame.get(), QRect(0, 0, 1200, 420), AFX_IDW_PANE_FIRST, &context);
        view->resize(1200, 420);
        view->SetGraphRect(70, 40, 1130, 364);
        return view;
    }
};

const CTime kYearStart(2025, 1, 1, 0, 0, 0);
constexpr int kYearRecords = 175200;

void BM_YearDailyFindLoadDraw(benchmark::State& state)
{
    Host host;
    WriteHistory(host.root, kPeriodDaily, "Y0000001", kYearStart, kYearRecords);
    auto* view = host.MakeView<CInvGraphView>();
    view->SetDevice("Y0000001");
    view->Settings().start = CTime(2025, 1, 1, 0, 0, 0);
    view->Settings().end = CTime(2025, 12, 31, 12, 0, 0);
    for (auto _ : state) {
        view->SetCurrentEntry(-1);
        view->SetRecordCount(0);
        view->Reload(true);
        benchmark::DoNotOptimize(view->Buffer().constBits());
    }
    state.counters["records"] = view->RecordCount();
}
BENCHMARK(BM_YearDailyFindLoadDraw)->Unit(benchmark::kMillisecond);

void BM_YearYearlyFindLoadDraw(benchmark::State& state)
{
    Host host;
    WriteHistory(host.root, kPeriodYearly, "Y0000001", kYearStart, kYearRecords);
    auto* view = host.MakeView<CInvGraphView>();
    view->SetDevice("Y0000001");
    view->Settings().scale = kPeriodYearly;
    view->Settings().start = CTime(2025, 1, 1, 0, 0, 0);
    view->Settings().end = CTime(2025, 12, 31, 12, 0, 0);
    for (auto _ : state) {
        view->SetCurrentEntry(-1);
        view->SetRecordCount(0);
        view->Reload(true);
        benchmark::DoNotOptimize(view->Buffer().constBits());
    }
    state.counters["records"] = view->RecordCount();
}
BENCHMARK(BM_YearYearlyFindLoadDraw)->Unit(benchmark::kMillisecond);

void BM_GroupOf12Month(benchmark::State& state)
{
    Host host;
    CCorvantaDoc& doc = host.document->Plant();
    std::vector<std::string> serials;
    for (int i = 0; i < 12; ++i) {
        serials.push_back("G00000" + std::to_string(10 + i));
        platform::CopyField(doc.inverters[doc.inverterCount++].serial, serials.back());
        WriteHistory(host.root, kPeriodMonthly, serials.back(), CTime(2025, 6, 1, 0, 0, 0), 30 * 480);
    }
    auto* view = host.MakeView<CInvGrpGraphView>();
    view->SetMembers("G", serials);
    view->OnInitialUpdate();
    view->SetGraphRect(70, 40, 1030, 364);
    view->Settings().scale = kPeriodMonthly;
    view->SetPeriodStart(CTime(2025, 6, 15, 0, 0, 0));
    for (auto _ : state) {
        view->Refresh();
        benchmark::DoNotOptimize(view->Buffer().constBits());
    }
    state.counters["records"] = view->RecordCount();
}
BENCHMARK(BM_GroupOf12Month)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv);
}
