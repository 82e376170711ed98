#include "plant/store/SensorFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/RecordFile.h"
#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

using platform::GetLE;
using platform::PutLE;

namespace {

// Traced as the upkeep traces the history indexes.
void WriteSensorIndex(const std::filesystem::path& root, const std::filesystem::path& indexPath,
                      const std::vector<HistIndexEntry>& entries)
{
    const bool written = CHistoryIndex::Write(indexPath, entries);
    TraceIndexResult(root, indexPath, written ? IndexResult::kDone : IndexResult::kNotWritten, "cannot be written");
}

} // namespace

std::filesystem::path CSensorFile::Path(const std::filesystem::path& root, int period, const SerialBytes& serial)
{
    return CHistoryFile::Folder(root, period) / "Sensor" / (CHistoryFile::FileStem(serial) + ".dat");
}

void CSensorFile::Encode(const SensorSample& s, uint8_t* out)
{
    PutLE(out, s.time.GetTime());
    PutLE(out + 8, s.irradiance1);
    PutLE(out + 10, s.irradiance2);
    PutLE(out + 12, s.temperature1);
    PutLE(out + 14, s.temperature2);
}

SensorSample CSensorFile::Decode(const uint8_t* in)
{
    return {CTime(GetLE<int64_t>(in)), GetLE<int16_t>(in + 8), GetLE<int16_t>(in + 10), GetLE<int16_t>(in + 12),
            GetLE<int16_t>(in + 14)};
}

int64_t CSensorFile::CountRecords(int64_t size, std::string_view head)
{
    if (size < kHeaderSize || head.substr(0, kMagic.size()) != kMagic)
        return -1;
    return (size - kHeaderSize) / kRecordSize;
}

int32_t CSensorFile::Append(const std::filesystem::path& root, const std::filesystem::path& path,
                            const SensorSample& sample, std::string* why)
{
    auto fail = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return -1;
    };
    CHistoryLock lock(root);
    CRecordFile::ForAppend opened;
    if (!CRecordFile::OpenForAppend(root, path, kMagic, &opened, why))
        return -1;
    platform::BinaryFile& file = opened.file;
    const CRecordFile::Head kind = opened.kind;
    std::string bytes;
    int64_t count = 0;
    if (kind == CRecordFile::Head::kCut) {
        bytes = kMagic;
    } else {
        count = kind == CRecordFile::Head::kWhole ? CountRecords(opened.size, opened.head) : -1;
        if (count < 0)
            return fail("is not a sensor file");
        if (count >= INT32_MAX)
            return fail("is full");
    }
    // Written after the whole records, over any part of one.
    const int64_t offset = bytes.empty() ? kHeaderSize + count * kRecordSize : 0;
    std::size_t at = bytes.size();
    bytes.resize(at + kRecordSize);
    Encode(sample, reinterpret_cast<uint8_t*>(bytes.data() + at));
    errno = 0;
    if (!file.WriteAt(offset, bytes.data(), bytes.size())) {
        std::string reason = platform::SystemReason("cannot be written");
        file.Truncate(offset);
        return fail(std::move(reason));
    }
    return static_cast<int32_t>(count);
}

void CSensorFile::RebuildIndex(const std::filesystem::path& root, int period, const std::filesystem::path& sensorPath)
{
    if (!platform::EqualsNoCase(sensorPath.extension().string(), ".dat"))
        return;
    CHistoryLock lock(root);
    const std::filesystem::path indexPath = CRecordFile::IndexPath(sensorPath);
    // A record dated outside the record range is taken out of the file
    // before the index is built; no calendar arithmetic is done on it.
    for (bool repaired = false;; repaired = true) {
        platform::BinaryFile data(sensorPath, platform::BinaryFile::kRead);
        int64_t count = CountRecords(data.Size(), data.ReadFrom(0, kMagic.size()));
        if (!data.IsOpen() || count < 0 || count > INT32_MAX)
            return;
        std::vector<HistIndexEntry> entries;
        const auto result =
            CHistoryIndex::Scan(period, data, kHeaderSize, kRecordSize, 0, static_cast<int32_t>(count), &entries);
        if (result == CHistoryIndex::ScanResult::kDone) {
            WriteSensorIndex(root, indexPath, entries);
            return;
        }
        data.Close();
        if (result == CHistoryIndex::ScanResult::kUnreadable || repaired) {
            std::error_code ec;
            std::filesystem::remove(indexPath, ec);
            return;
        }
        TraceRepair(root, sensorPath, CRecordFile::RepairFile(sensorPath, kHeaderSize, kRecordSize, true));
    }
}

void CSensorFile::UpdateIndex(const std::filesystem::path& root, int period, const std::filesystem::path& sensorPath,
                              int32_t recordIndex)
{
    CHistoryLock lock(root);
    const std::filesystem::path indexPath = CRecordFile::IndexPath(sensorPath);
    std::vector<HistIndexEntry> entries;
    // Every entry must fit and the new record follow the last; else the index is built anew.
    if (!CHistoryIndex::Read(indexPath, &entries) || entries.empty()
        || !CHistoryIndex::Fits(entries, recordIndex, CRecordFile::RecordTimes())
        || int64_t{entries.back().first} + entries.back().count != recordIndex) {
        RebuildIndex(root, period, sensorPath);
        return;
    }
    platform::BinaryFile data(sensorPath, platform::BinaryFile::kRead);
    if (CHistoryIndex::Scan(period, data, kHeaderSize, kRecordSize, recordIndex, recordIndex + 1, &entries)
        == CHistoryIndex::ScanResult::kDone)
        WriteSensorIndex(root, indexPath, entries);
    else
        RebuildIndex(root, period, sensorPath);
}
