// History and sensor data and index files with damaged times, as the graphs
// read them: whatever a file holds, the readers give only records and
// entries dated inside the record range, the same ones the file holds there,
// and the calendar and pixel arithmetic the graphs do on them (and on the
// damaged times themselves) cannot overflow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/StoreFuzzChecks.h"
#include "fuzz/support/StoreFuzzFolder.h"
#include "fuzz/support/StoreFuzzInput.h"
#include "plant/store/HistReader.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/RecordFile.h"
#include "plant/store/SensorFile.h"
#include "platform/LittleEndian.h"

namespace {

// Choices: bits 0-1 the period; bit 2 a sensor file instead of a history
// file; bit 3 rebuild the index first, as for a backup; bits 4-7 where the
// last load begins.
constexpr uint8_t kSensor = 1 << 2, kRebuild = 1 << 3;

using Checks = CStoreFuzzChecks;

// Kept, so that the arithmetic below is not optimised away unchecked.
volatile uint64_t g_sink; // unsigned: after many runs it wraps, which is no fault

// The calendar and pixel arithmetic of the graphs on a time: its date,
// its period's bounds, and (with a span, for times the readers gave) its
// place on an axis from first over span.
void Arithmetic(CTime t, CTime first, int64_t span)
{
    const std::tm tm = t.GetLocalTm();
    int64_t sum = int64_t{t.GetYear()} + t.GetMonth() + t.GetDay() + tm.tm_mday + first.GetYear();
    sum += CHistoryIndex::Midnight(t).GetTime() / 86400;
    for (int period = kPeriodDaily; period <= kPeriodYearly; ++period) {
        CTime start, end;
        if (CHistoryIndex::PeriodBounds(period, t, &start, &end))
            sum += (end - start) / 3600;
        sum += IsSamePeriod(period, first, t);
    }
    sum += (t - first > 7200) + (t + 86400 > t - 86400);
    if (span > 0)
        sum += (t - first) / 60 * 4096 / span;
    g_sink = g_sink + static_cast<uint64_t>(sum);
}

// Records in the file's bytes from record first on, as a model: the
// reader gives these, less those dated outside the range.
std::vector<CTime> Model(std::string_view data, int headerSize, int recordSize, int64_t first, int64_t count)
{
    std::vector<CTime> times;
    const CRecordFile::TimeRange range = CRecordFile::RecordTimes();
    for (int64_t i = first; i < first + count; ++i) {
        const std::size_t at = static_cast<std::size_t>(headerSize + i * recordSize);
        if (at + recordSize > data.size())
            break;
        const CTime t(platform::GetLE<int64_t>(reinterpret_cast<const uint8_t*>(data.data()) + at));
        if (range.Holds(t))
            times.push_back(t);
    }
    return times;
}

// Loads count records from first with the reader of the file's kind and
// checks them against the model; gives their times.
std::vector<CTime> Load(const std::filesystem::path& root, const std::filesystem::path& data, bool sensor,
                        int32_t first, int32_t count)
{
    const std::string bytes = CStoreFuzzFolder::Read(data);
    std::vector<CTime> times;
    int loaded;
    int headerSize, recordSize;
    if (sensor) {
        std::vector<SensorSample> out;
        loaded = CHistReader::LoadSensors(root, data, first, count, &out);
        for (const SensorSample& s : out)
            times.push_back(s.time);
        headerSize = CSensorFile::kHeaderSize;
        recordSize = CSensorFile::kRecordSize;
        Checks::Require((loaded < 0) == (CSensorFile::CountRecords(int64_t(bytes.size()), bytes) < 0));
    } else {
        std::vector<HistRecord> out;
        loaded = CHistReader::LoadRecords(root, data, first, count, &out);
        for (const HistRecord& r : out)
            times.push_back(r.time);
        headerSize = CHistoryFile::kHeaderSize;
        recordSize = CHistoryFile::RecordSizeOfHeader(std::string_view(bytes).substr(0, headerSize));
        Checks::Require((loaded < 0) == (recordSize == 0 || bytes.size() < std::size_t(headerSize)));
    }
    if (loaded < 0) {
        Checks::Require(times.empty());
        return times;
    }
    Checks::Require(loaded == int(times.size()) && loaded <= CHistReader::kMaxRecords);
    if (first >= 0 && count > 0) {
        const int64_t whole = CRecordFile::WholeRecords(int64_t(bytes.size()), headerSize, recordSize);
        const int64_t n = std::min<int64_t>({count, std::max<int64_t>(0, whole - first), CHistReader::kMaxRecords});
        Checks::Require(times == Model(bytes, headerSize, recordSize, first, n));
    } else {
        Checks::Require(times.empty());
    }
    return times;
}

std::filesystem::path DataPath(int period, bool sensor)
{
    const std::filesystem::path& root = CStoreFuzzFolder::Get().Root();
    return sensor ? CSensorFile::Path(root, period, SerialBytesOfText("D1")) : CHistoryFile::DataPath(root, period, SerialBytesOfText("S1"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const CStoreFuzzInput input(bytes, size);
    const uint8_t choices = input.Choices();
    const int period = choices & 3;
    const bool sensor = choices & kSensor;
    const std::filesystem::path data = DataPath(period, sensor);
    const std::filesystem::path index = CRecordFile::IndexPath(data);
    const std::filesystem::path& root = CStoreFuzzFolder::Get().Root();
    CStoreFuzzFolder::Get().Begin(data, input.First(), input.Rest());

    // The damaged times themselves, as the file holds them.
    const std::string raw = CStoreFuzzFolder::Read(data);
    for (std::size_t at = 0; at + 8 <= raw.size() && at < 4096; at += 8) {
        const CTime t(platform::GetLE<int64_t>(reinterpret_cast<const uint8_t*>(raw.data()) + at));
        Arithmetic(t, CTime(2024, 6, 1, 0, 0, 0), 0);
        Arithmetic(CTime(2024, 6, 1, 0, 0, 0), t, 0);
    }

    if ((choices & kRebuild) && !sensor)
        CHistReader::RebuildIndex(root, period, data);

    // Every entry the reader gives is the file's and dated inside the range,
    // and the one after the last (if the file holds it) is not.
    const std::string indexBytes = CStoreFuzzFolder::Read(index);
    std::vector<HistIndexEntry> entries;
    const bool opened = CHistReader::ReadEntries(root, index, &entries);
    Checks::Require(opened == std::filesystem::exists(index));
    const std::size_t inFile = indexBytes.size() / CHistoryIndex::kEntrySize;
    Checks::Require(entries.size() <= inFile);
    const CRecordFile::TimeRange range = CRecordFile::RecordTimes();
    for (std::size_t k = 0; k <= entries.size() && k < inFile && k < 64; ++k) {
        const HistIndexEntry fromFile = CHistoryIndex::DecodeEntry(
            reinterpret_cast<const uint8_t*>(indexBytes.data()) + k * CHistoryIndex::kEntrySize);
        HistIndexEntry one{};
        const bool got = CHistReader::ReadEntry(root, index, int(k), &one);
        Checks::Require(got == range.Holds(CTime(fromFile.start)));
        if (k == entries.size()) {
            Checks::Require(!got);
            break;
        }
        const HistIndexEntry& e = entries[k];
        Checks::Require(got && e.start == fromFile.start && e.first == fromFile.first && e.count == fromFile.count);
        Checks::Require(one.start == e.start && one.first == e.first && one.count == e.count);
    }

    // The records of each entry (a few), then from an offset of the choices,
    // with the graphs' arithmetic on them.
    std::vector<std::pair<int32_t, int32_t>> loads;
    for (std::size_t k = 0; k < entries.size() && k < 4; ++k)
        loads.emplace_back(entries[k].first, entries[k].count);
    loads.emplace_back(int32_t(choices >> 4), CHistReader::kMaxRecords);
    for (const auto& [first, count] : loads) {
        const std::vector<CTime> times = Load(root, data, sensor, first, count);
        if (times.empty())
            continue;
        const CTime lo = *std::min_element(times.begin(), times.end());
        const CTime hi = *std::max_element(times.begin(), times.end());
        for (CTime t : times)
            Arithmetic(t, lo, hi - lo);
    }
    for (const HistIndexEntry& e : entries)
        Arithmetic(CTime(e.start), CTime(entries.front().start), 86400);
    return 0;
}
