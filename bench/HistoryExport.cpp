// The export dialog on a 30-second history file of about a million
// three-phase records: the load into its list (shown, offscreen) and the
// CSV export of the whole range. Resident memory is the process's
// high-water mark after each step (VmHWM), the whole program included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/support/BenchFolder.h"
#include "dialogs/tools/FileExp.h"
#include "plant/store/HistoryFile.h"
#include "platform/BinaryFile.h"
#include "res/ResourceIds.h"
#include "bench/support/UiBenchMain.h"

namespace {

constexpr int kRecords = 1'000'000;
const CTime kStart(2025, 1, 1, 0, 0, 0);

double HighWaterMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Folder {
    std::filesystem::path root;
    std::filesystem::path data;
    Folder()
    {
        root = NewBenchFolder();
        data = root / "A1234567.dat";
        std::string bytes = CHistoryFile::Header(true);
        bytes.reserve(bytes.size() + size_t(kRecords) * CHistoryFile::kRecordSize3P);
        uint8_t buf[CHistoryFile::kRecordSize3P] = {};
        for (int k = 0; k < kRecords; ++k) {
            HistRecord r{};
            r.time = kStart + int64_t{k} * 30;
            r.temperature = int16_t(200 + k % 300);
            r.Pac = uint16_t(1000 + (k * 37) % 2000);
            r.Vac = 2300;
            r.Fac = 5000;
            r.ETotal = uint32_t(100000 + k / 10);
            r.EToday = uint16_t(k % 4000);
            r.Vpv1 = uint16_t(3000 + k % 500);
            r.Ipv1 = uint16_t(50 + k % 70);
            CHistoryFile::Encode(r, CHistoryFile::kRecordSize3P, buf);
            bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
        }
        platform::ReplaceFile(data, bytes);
    }
    ~Folder() { std::filesystem::remove_all(root); }
};

Folder& Files()
{
    static Folder folder;
    return folder;
}

CFileExp& Dialog()
{
    static CFileExp* dialog = [] {
        auto* d = new CFileExp;
        d->Create();
        d->SetDateTime(IDC_FE_FROM, kStart.GetTime());
        d->SetDateTime(IDC_FE_TO, (kStart + int64_t{kRecords} * 30).GetTime());
        QApplication::processEvents();
        return d;
    }();
    return *dialog;
}

void BM_LoadMillionIntoList(benchmark::State& state)
{
    Folder& files = Files();
    CFileExp& dialog = Dialog();
    dialog.SetFileChooser([&](const CFileChoice::Request&) { return std::optional<std::string>(files.data.string()); });
    for (auto _ : state) {
        dialog.Click(IDC_FE_IMPORT);
        QApplication::processEvents();
    }
    state.counters["rows"] = dialog.GetRowCount();
    state.counters["hwm_MB"] = HighWaterMB();
}
BENCHMARK(BM_LoadMillionIntoList)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportMillionCsv(benchmark::State& state)
{
    Folder& files = Files();
    CFileExp& dialog = Dialog();
    const std::string out = (files.root / "out.csv").string();
    dialog.SetFileChooser([&](const CFileChoice::Request&) { return std::optional<std::string>(out); });
    for (auto _ : state)
        dialog.Click(IDC_FE_EXPORT);
    state.counters["MB_written"] = double(std::filesystem::file_size(out)) / 1e6;
    state.counters["hwm_MB"] = HighWaterMB();
}
BENCHMARK(BM_ExportMillionCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, [] { delete &Dialog(); });
}
