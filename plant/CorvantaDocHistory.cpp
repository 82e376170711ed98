// History upkeep workers, the sensor history writer and today's peaks.
#include <algorithm>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/RecordFile.h"
#include "plant/store/SensorFile.h"
#include "plant/store/TraceLog.h"
#include "platform/BinaryFile.h"
#include "platform/Shared.h"
#include "platform/Text.h"

namespace {

void WriteSensorIndex(const std::filesystem::path& root, const std::filesystem::path& indexPath,
                      const std::vector<HistIndexEntry>& entries)
{
    const bool written = CHistoryIndex::Write(indexPath, entries);
    TraceIndexResult(root, indexPath, written ? IndexResult::kDone : IndexResult::kNotWritten, "cannot be written");
}

} // namespace

void CCorvantaDoc::StartStoreWorkers()
{
    // One upkeep worker for the life of the document, whatever the number of starts.
    if (m_storeWorkersStarted.exchange(true))
        return;
    const std::filesystem::path root = RootDir();
    const int period = timing.maintenancePeriod;
    StartWorker("history upkeep", [this, root, period] { HistMaintThreadProc(root, m_historyStop, period); });
    StartWorker("spare worker", [this] { SpareThreadProc(this); });
    StartPVOutputThread();
}

void CCorvantaDoc::StopStoreWorkers()
{
    m_historyStop.Set();
}

void CCorvantaDoc::SpareWork() {}

uint32_t CCorvantaDoc::IsSameSensorPeriod(int period, CTime a, CTime b) const
{
    return IsSamePeriod(period, a, b);
}

void CCorvantaDoc::RebuildSensorIndex(int period, const std::filesystem::path& sensorPath)
{
    if (!platform::EqualsNoCase(sensorPath.extension().string(), ".dat"))
        return;
    CHistoryLock lock(RootDir());
    const std::filesystem::path indexPath = CHistoryFile::IndexPath(sensorPath);
    // A record dated outside the record range is taken out of the file
    // before the index is built; no calendar arithmetic is done on it.
    for (bool repaired = false;; repaired = true) {
        platform::BinaryFile data(sensorPath, platform::BinaryFile::kRead);
        int64_t count = CSensorFile::CountRecords(data.Size(), data.ReadFrom(0, CSensorFile::kMagic.size()));
        if (!data.IsOpen() || count < 0 || count > INT32_MAX)
            return;
        std::vector<HistIndexEntry> entries;
        const auto result = CHistoryIndex::Scan(period, data, CSensorFile::kHeaderSize, CSensorFile::kRecordSize, 0,
                                                static_cast<int32_t>(count), &entries);
        if (result == CHistoryIndex::ScanResult::kDone) {
            WriteSensorIndex(RootDir(), indexPath, entries);
            return;
        }
        data.Close();
        if (result == CHistoryIndex::ScanResult::kUnreadable || repaired) {
            std::error_code ec;
            std::filesystem::remove(indexPath, ec);
            return;
        }
        TraceRepair(RootDir(), sensorPath,
                    CRecordFile::RepairFile(sensorPath, CSensorFile::kHeaderSize, CSensorFile::kRecordSize, true));
    }
}

void CCorvantaDoc::UpdateSensorIndex(int period, const std::filesystem::path& sensorPath, int32_t recordIndex)
{
    CHistoryLock lock(RootDir());
    const std::filesystem::path indexPath = CHistoryFile::IndexPath(sensorPath);
    std::vector<HistIndexEntry> entries;
    // Every entry must fit and the new record follow the last; else the index is built anew.
    if (!CHistoryIndex::Read(indexPath, &entries) || entries.empty()
        || !CHistoryIndex::Fits(entries, recordIndex, CHistoryFile::RecordTimes())
        || int64_t{entries.back().first} + entries.back().count != recordIndex) {
        RebuildSensorIndex(period, sensorPath);
        return;
    }
    platform::BinaryFile data(sensorPath, platform::BinaryFile::kRead);
    if (CHistoryIndex::Scan(period, data, CSensorFile::kHeaderSize, CSensorFile::kRecordSize, recordIndex,
                            recordIndex + 1, &entries)
        == CHistoryIndex::ScanResult::kDone)
        WriteSensorIndex(RootDir(), indexPath, entries);
    else
        RebuildSensorIndex(period, sensorPath);
}

void CCorvantaDoc::StoreSensorSample(DluRecord* dlu, const SensorSample* sample)
{
    if (!dlu || !sample)
        return;
    {
        auto lock = Lock();
        int newest = NewestRingIndex(dlu->sensorWriteIndex);
        if (dlu->sensorCount > 0 && dlu->sensors[newest].time == sample->time) {
            dlu->sensors[newest] = *sample;
            return;
        }
        int w = dlu->sensorWriteIndex >= 0 && dlu->sensorWriteIndex < kSampleRing ? dlu->sensorWriteIndex : 0;
        dlu->sensors[w] = *sample;
        dlu->sensorWriteIndex = (w + 1) % kSampleRing;
        if (dlu->sensorCount < kSampleRing)
            ++dlu->sensorCount;
    }
    WriteSensorHistory(sample->time, dlu);
}

void CCorvantaDoc::WriteSensorHistory(CTime sampleTime, DluRecord* dlu)
{
    bool due[4];
    if (!dlu || platform::LoadShared(recordingOn) != 1 || !DuePeriods(sampleTime, dlu->lastSensorTime, due))
        return;
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p) {
        if (!due[p])
            continue;
        AppendSensorRecord(p, dlu);
        dlu->lastSensorTime[p] = sampleTime;
    }
}

void CCorvantaDoc::AppendSensorRecord(int period, DluRecord* dlu)
{
    if (!dlu || period < kPeriodDaily || period > kPeriodYearly)
        return;
    SensorSample record{};
    std::string serial;
    {
        auto lock = Lock();
        if (dlu->sensorCount <= 0)
            return;
        // Means over the samples since the period's last record, the newest
        // included; -9999 (no value) counts for nothing.
        int64_t sums[4] = {};
        int counts[4] = {};
        int i = NewestRingIndex(dlu->sensorWriteIndex);
        record.time = dlu->sensors[i].time;
        for (int k = 0; k < dlu->sensorCount && k < kSampleRing; ++k, i = (i + kSampleRing - 1) % kSampleRing) {
            const SensorSample& s = dlu->sensors[i];
            if (k > 0 && s.time <= dlu->lastSensorTime[period])
                break;
            const int16_t values[4] = {s.irradiance1, s.irradiance2, s.temperature1, s.temperature2};
            for (int v = 0; v < 4; ++v) {
                if (values[v] != -9999) {
                    sums[v] += values[v];
                    ++counts[v];
                }
            }
        }
        int16_t* means[4] = {&record.irradiance1, &record.irradiance2, &record.temperature1, &record.temperature2};
        for (int v = 0; v < 4; ++v)
            *means[v] = counts[v] ? static_cast<int16_t>(sums[v] / counts[v]) : int16_t{-9999};
        serial = platform::FieldText(dlu->serial);
    }
    if (!CHistoryFile::RecordTimes().Holds(record.time))
        return;
    const std::filesystem::path path = CSensorFile::Path(RootDir(), period, serial);
    std::string why;
    int32_t index = CSensorFile::Append(RootDir(), path, record, &why);
    if (index < 0) {
        CTraceLog::Failed(RootDir(), path,
                          platform::Format("%s %s: sensor records of %s not recorded\n",
                                           CTraceLog::FileName(RootDir(), path).c_str(), why.c_str(), serial.c_str()));
        return;
    }
    CTraceLog::Recovered(path);
    UpdateSensorIndex(period, path, index);
}

void CCorvantaDoc::GetDailyPeak(const InvRecord* inv, HistRecord* out)
{
    if (!out)
        return;
    *out = HistRecord{};
    if (!inv)
        return;
    std::string serial;
    {
        auto lock = Lock();
        serial = platform::FieldText(inv->serial);
        if (inv->sampleCount > 0)
            *out = CHistoryFile::FromSample(inv->samples[NewestRingIndex(inv->writeIndex)], nullptr);
    }
    CHistoryLock lock(RootDir());
    const std::filesystem::path dataPath = CHistoryFile::DataPath(RootDir(), kPeriodDaily, serial);
    std::vector<HistIndexEntry> entries;
    if (!CHistoryIndex::Read(CHistoryFile::IndexPath(dataPath), &entries) || entries.empty())
        return;
    const HistIndexEntry last = entries.back();
    if (last.count < 1 || !IsSamePeriod(kPeriodDaily, CTime(last.start), CTime::GetCurrentTime()))
        return;
    platform::BinaryFile data(dataPath, platform::BinaryFile::kRead);
    const int recordSize = CHistoryFile::RecordSizeOfHeader(data.ReadFrom(0, 20));
    if (recordSize == 0)
        return;
    // Only records that the data file holds.
    const int64_t records = (data.Size() - CHistoryFile::kHeaderSize) / recordSize;
    const int64_t count = std::min<int64_t>(last.count, records - last.first);
    if (last.first < 0 || count < 1)
        return;
    std::string bytes(static_cast<std::size_t>(count * recordSize), '\0');
    if (!data.ReadAt(CHistoryFile::kHeaderSize + int64_t{last.first} * recordSize, bytes.data(), bytes.size()))
        return;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    *out = CHistoryFile::Decode(p, recordSize);
    uint16_t HistRecord::*const words[] = {&HistRecord::Iac,  &HistRecord::Vac,  &HistRecord::Fac,
                                           &HistRecord::Pac,  &HistRecord::Vpv1, &HistRecord::Vpv2,
                                           &HistRecord::Vpv3, &HistRecord::Ipv1, &HistRecord::Ipv2,
                                           &HistRecord::Ipv3};
    for (int64_t k = 1; k < count; ++k) {
        HistRecord r = CHistoryFile::Decode(p + k * recordSize, recordSize);
        out->temperature = std::max(out->temperature, r.temperature);
        out->warningCode = std::max(out->warningCode, r.warningCode);
        out->EToday = std::max(out->EToday, r.EToday);
        for (auto field : words)
            out->*field = std::max(out->*field, r.*field);
    }
}
