// Sample store, fault and warning events, history and sensor history recording.
#include "plant/SampleRecorder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "plant/store/ErrorHistoryFile.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/RecordFile.h"
#include "plant/store/SensorFile.h"
#include "plant/store/TraceLog.h"
#include "platform/BinaryFile.h"
#include "platform/Files.h"
#include "platform/Shared.h"
#include "platform/Text.h"

using platform::LoadShared;
using platform::StoreShared;

namespace {

// A fault event is open while its record number is valid; a record that never
// saw a fault has no serial in its open fault.
bool HasOpenFault(const InvRecord& inv)
{
    return inv.faultRecordNo >= 0 && inv.openFault.serial[0] != '\0';
}

} // namespace

CSampleRecorder::CSampleRecorder(CPlantStore& store)
    : m_store(store)
{
}

int32_t CSampleRecorder::WriteFaultEvent(const InvErrRecord* record, int32_t number)
{
    return WriteEvent(record, number);
}

int32_t CSampleRecorder::WriteWarningEvent(const InvErrRecord* record, int32_t number)
{
    return WriteEvent(record, number);
}

uint32_t CSampleRecorder::StoreSample(InvRecord* inv, const InvSample* sample, const InvSample3P* block)
{
    if (!inv || !sample)
        return 0;
    {
        auto lock = m_store.Lock();
        if (inv->sampleCount > 0 && inv->samples[CPlantStore::NewestRingIndex(inv->writeIndex)].time == sample->time)
            return 0;
    }
    const CTime now = CTime::GetCurrentTime();
    const uint16_t mode = sample->mode;

    // Fault events. The file is written outside the document lock.
    {
        auto lock = m_store.Lock();
        inv->openFault.code = mode;
    }
    const bool newFault = mode >= kModeFault && LoadShared(inv->lastFaultMode) != mode;
    if ((newFault || mode < kModeFault) && HasOpenFault(*inv)) {
        // Close the open event in its own record, as it was appended: a file
        // begun anew since then may hold another event under that number.
        InvErrRecord open{};
        if (CErrorHistoryFile(m_store.RootDir()).Read(inv->faultRecordNo, &open)
            && std::memcmp(open.serial, inv->openFault.serial, sizeof open.serial) == 0
            && open.start == inv->openFault.start) {
            open.end = now.GetTime();
            WriteFaultEvent(&open, inv->faultRecordNo);
        } else {
            m_store.TraceLog(platform::Format("HistLog/InvErr.dat has no record %d of %s: fault not closed\n",
                                      inv->faultRecordNo, std::string(platform::FieldText(inv->serial)).c_str()));
        }
        auto lock = m_store.Lock();
        inv->faultRecordNo = -1;
        if (!newFault) {
            StoreShared(inv->lastFaultMode, mode);
            inv->openFault.errorBits = sample->errorBits;
        }
    }
    InvErrRecord record;
    if (newFault) {
        {
            auto lock = m_store.Lock();
            std::memcpy(inv->openFault.serial, inv->serial, sizeof inv->serial);
            inv->openFault.errorBits = sample->errorBits;
            inv->openFault.start = now.GetTime();
            inv->openFault.end = CTime::Never().GetTime();
            record = inv->openFault;
        }
        int32_t number = WriteFaultEvent(&record, -1);
        auto lock = m_store.Lock();
        // A fault that was not recorded has no record to close later.
        inv->faultRecordNo = number >= 0 ? number : -1;
        if (number >= 0) {
            inv->savedFaultBits = sample->errorBits;
            StoreShared(inv->lastFaultMode, mode);
        }
    } else if (mode >= kModeFault) {
        auto lock = m_store.Lock();
        std::memcpy(inv->openFault.serial, inv->serial, sizeof inv->serial);
    }

    // Warning events: opened once per change of code, never closed.
    const uint16_t warning = sample->warningCode;
    {
        auto lock = m_store.Lock();
        inv->openWarning.code = warning;
        if (warning >= 1 && warning <= 10 && warning != inv->lastWarningCode) {
            std::memcpy(inv->openWarning.serial, inv->serial, sizeof inv->serial);
            inv->openWarning.start = now.GetTime();
            inv->openWarning.end = CTime::Never().GetTime();
            inv->openWarning.value1 = 10;
            inv->openWarning.value2 = 11;
            inv->openWarning.value3 = 12;
            record = inv->openWarning;
        } else {
            record.serial[0] = '\0';
        }
    }
    if (record.serial[0] != '\0') {
        WriteWarningEvent(&record, -1);
        inv->lastWarningCode = warning;
    }

    {
        auto lock = m_store.Lock();
        int w = inv->writeIndex >= 0 && inv->writeIndex < kSampleRing ? inv->writeIndex : 0;
        inv->samples[w] = *sample;
        if (LoadShared(inv->threePhase) == 1)
            inv->samples3P[w] = block ? *block : InvSample3P{};
        inv->writeIndex = (w + 1) % kSampleRing;
        if (inv->sampleCount < kSampleRing)
            ++inv->sampleCount;
    }
    if (LoadShared(m_store.recordingOn) == 1)
        WriteHistory(sample->time, inv);
    return 1;
}

void CSampleRecorder::CreateHistoryFolders()
{
    const std::filesystem::path hist = m_store.RootDir() / "HistLog";
    for (const char* sub : {"", "log", "Daily", "Weekly", "Monthly", "Yearly", "Backup"})
        platform::MakeDir(*sub ? hist / sub : hist);
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        platform::MakeDir(CHistoryFile::Folder(m_store.RootDir(), p) / "Sensor");
}

uint32_t CSampleRecorder::RecordWindowFlag(const RecordSettings& settings, CTime now)
{
    if (settings.recordMode == 0)
        return 1;
    int minute = now.GetHour() * 60 + now.GetMinute();
    int start = settings.startTime.GetHour() * 60 + settings.startTime.GetMinute();
    int stop = settings.stopTime.GetHour() * 60 + settings.stopTime.GetMinute();
    return start <= minute && minute <= stop ? 1 : 0;
}

uint32_t CSampleRecorder::DuePeriods(CTime sampleTime, const CTime (&last)[4], bool (&due)[4]) const
{
    RecordSettings settings;
    {
        auto lock = m_store.Lock();
        settings = m_store.recordSettings;
    }
    const uint32_t inside = RecordWindowFlag(settings, CTime::GetCurrentTime());
    const int64_t intervals[4] = {settings.dailyInterval, settings.weeklyInterval, settings.monthlyInterval,
                                  settings.yearlyInterval};
    // Times are subtracted only inside the record range, so no value can
    // overflow. A time outside it is never recorded and holds no place in a
    // file's order: the period is due, as it is for the first sample after
    // start-up (whose last time is 0), and the recorder refuses the sample.
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    const bool sane = times.Holds(sampleTime);
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        due[p] = inside && (!sane || !times.Holds(last[p]) || sampleTime - last[p] >= intervals[p]);
    return inside;
}

bool CSampleRecorder::WriteHistory(CTime sampleTime, InvRecord* inv)
{
    if (!inv)
        return false;
    bool due[4];
    uint32_t inside = DuePeriods(sampleTime, inv->lastHistTime, due);
    StoreShared(m_store.insideRecordWindow, inside);
    if (!inside)
        return false;
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p) {
        if (!due[p])
            continue;
        AppendHistoryRecord(p, inv);
        inv->lastHistTime[p] = sampleTime;
        auto lock = m_store.Lock();
        inv->lastHistIndex[p] = CPlantStore::NewestRingIndex(inv->writeIndex);
    }
    return true;
}

void CSampleRecorder::AppendHistoryRecord(int period, InvRecord* inv)
{
    if (!inv || period < kPeriodDaily || period > kPeriodYearly)
        return;
    InvSample sample;
    InvSample3P block;
    bool threePhase;
    std::string serial;
    SerialBytes deviceSerial;
    {
        auto lock = m_store.Lock();
        int i = CPlantStore::NewestRingIndex(inv->writeIndex);
        sample = inv->samples[i];
        block = inv->samples3P[i];
        threePhase = inv->threePhase == 1;
        serial = platform::FieldText(inv->serial);
        deviceSerial = DeviceSerialOf(*inv);
    }
    if (!CRecordFile::RecordTimes().Holds(sample.time))
        return;
    const std::filesystem::path path = CHistoryFile::DataPath(m_store.RootDir(), period, deviceSerial);
    std::string why;
    if (CHistoryFile::Append(m_store.RootDir(), path, threePhase, CHistoryFile::FromSample(sample, threePhase ? &block : nullptr),
                             &why))
        CTraceLog::Recovered(path);
    else
        CTraceLog::Failed(m_store.RootDir(), path,
                          platform::Format("%s %s: history records of %s not recorded\n",
                                           CTraceLog::FileName(m_store.RootDir(), path).c_str(), why.c_str(),
                                           serial.c_str()));
}

int32_t CSampleRecorder::WriteEvent(const InvErrRecord* record, int32_t number)
{
    if (!record || record->serial[0] == '\0')
        return number == -1 ? -1 : 0;
    CErrorHistoryFile file(m_store.RootDir());
    std::string why;
    int32_t result = number == -1 ? file.Append(*record, &why) : file.Rewrite(number, *record, &why);
    if (result < 0)
        m_store.TraceLog(platform::Format("HistLog/InvErr.dat %s: event of %.*s not recorded\n", why.c_str(),
                                      static_cast<int>(platform::FieldText(record->serial).size()), record->serial));
    return result;
}

void CSampleRecorder::RebuildSensorIndex(int period, const std::filesystem::path& sensorPath)
{
    CSensorFile::RebuildIndex(m_store.RootDir(), period, sensorPath);
}

void CSampleRecorder::UpdateSensorIndex(int period, const std::filesystem::path& sensorPath, int32_t recordIndex)
{
    CSensorFile::UpdateIndex(m_store.RootDir(), period, sensorPath, recordIndex);
}

void CSampleRecorder::StoreSensorSample(DluRecord* dlu, const SensorSample* sample)
{
    if (!dlu || !sample)
        return;
    {
        auto lock = m_store.Lock();
        int newest = CPlantStore::NewestRingIndex(dlu->sensorWriteIndex);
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

void CSampleRecorder::WriteSensorHistory(CTime sampleTime, DluRecord* dlu)
{
    bool due[4];
    if (!dlu || platform::LoadShared(m_store.recordingOn) != 1 || !DuePeriods(sampleTime, dlu->lastSensorTime, due))
        return;
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p) {
        if (!due[p])
            continue;
        AppendSensorRecord(p, dlu);
        dlu->lastSensorTime[p] = sampleTime;
    }
}

void CSampleRecorder::AppendSensorRecord(int period, DluRecord* dlu)
{
    if (!dlu || period < kPeriodDaily || period > kPeriodYearly)
        return;
    SensorSample record{};
    std::string serial;
    SerialBytes deviceSerial;
    {
        auto lock = m_store.Lock();
        if (dlu->sensorCount <= 0)
            return;
        // Means over the samples since the period's last record, the newest
        // included; -9999 (no value) counts for nothing.
        int64_t sums[4] = {};
        int counts[4] = {};
        int i = CPlantStore::NewestRingIndex(dlu->sensorWriteIndex);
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
        deviceSerial = DeviceSerialOf(*dlu);
    }
    if (!CRecordFile::RecordTimes().Holds(record.time))
        return;
    const std::filesystem::path path = CSensorFile::Path(m_store.RootDir(), period, deviceSerial);
    std::string why;
    int32_t index = CSensorFile::Append(m_store.RootDir(), path, record, &why);
    if (index < 0) {
        CTraceLog::Failed(m_store.RootDir(), path,
                          platform::Format("%s %s: sensor records of %s not recorded\n",
                                           CTraceLog::FileName(m_store.RootDir(), path).c_str(), why.c_str(), serial.c_str()));
        return;
    }
    CTraceLog::Recovered(path);
    UpdateSensorIndex(period, path, index);
}

void CSampleRecorder::GetDailyPeak(const InvRecord* inv, HistRecord* out)
{
    if (!out)
        return;
    *out = HistRecord{};
    if (!inv)
        return;
    SerialBytes serial;
    {
        auto lock = m_store.Lock();
        serial = DeviceSerialOf(*inv);
        if (inv->sampleCount > 0)
            *out = CHistoryFile::FromSample(inv->samples[CPlantStore::NewestRingIndex(inv->writeIndex)], nullptr);
    }
    CHistoryLock lock(m_store.RootDir());
    const std::filesystem::path dataPath = CHistoryFile::DataPath(m_store.RootDir(), kPeriodDaily, serial);
    std::vector<HistIndexEntry> entries;
    if (!CHistoryIndex::Read(CRecordFile::IndexPath(dataPath), &entries) || entries.empty())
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
