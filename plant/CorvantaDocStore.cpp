// Sample store, fault and warning events, history recording.
#include <cstring>

#include "plant/CorvantaDoc.h"
#include "plant/store/ErrorHistoryFile.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/TraceLog.h"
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

int32_t WriteEvent(CCorvantaDoc& doc, const InvErrRecord* record, int32_t number)
{
    if (!record || record->serial[0] == '\0')
        return number == -1 ? -1 : 0;
    CErrorHistoryFile file(doc.RootDir());
    std::string why;
    int32_t result = number == -1 ? file.Append(*record, &why) : file.Rewrite(number, *record, &why);
    if (result < 0)
        doc.TraceLog(platform::Format("HistLog/InvErr.dat %s: event of %.*s not recorded\n", why.c_str(),
                                      static_cast<int>(platform::FieldText(record->serial).size()), record->serial));
    return result;
}

} // namespace

int32_t CCorvantaDoc::WriteFaultEvent(const InvErrRecord* record, int32_t number)
{
    return WriteEvent(*this, record, number);
}

int32_t CCorvantaDoc::WriteWarningEvent(const InvErrRecord* record, int32_t number)
{
    return WriteEvent(*this, record, number);
}

uint32_t CCorvantaDoc::StoreSample(InvRecord* inv, const InvSample* sample, const InvSample3P* block)
{
    if (!inv || !sample)
        return 0;
    {
        auto lock = Lock();
        if (inv->sampleCount > 0 && inv->samples[NewestRingIndex(inv->writeIndex)].time == sample->time)
            return 0;
    }
    const CTime now = CTime::GetCurrentTime();
    const uint16_t mode = sample->mode;

    // Fault events. The file is written outside the document lock.
    {
        auto lock = Lock();
        inv->openFault.code = mode;
    }
    const bool newFault = mode >= kModeFault && LoadShared(inv->lastFaultMode) != mode;
    if ((newFault || mode < kModeFault) && HasOpenFault(*inv)) {
        // Close the open event in its own record, as it was appended.
        InvErrRecord open{};
        if (CErrorHistoryFile(RootDir()).Read(inv->faultRecordNo, &open)
            && std::memcmp(open.serial, inv->openFault.serial, sizeof open.serial) == 0) {
            open.end = now.GetTime();
            WriteFaultEvent(&open, inv->faultRecordNo);
        } else {
            TraceLog(platform::Format("HistLog/InvErr.dat has no record %d of %s: fault not closed\n",
                                      inv->faultRecordNo, std::string(platform::FieldText(inv->serial)).c_str()));
        }
        auto lock = Lock();
        inv->faultRecordNo = -1;
        if (!newFault) {
            StoreShared(inv->lastFaultMode, mode);
            inv->openFault.errorBits = sample->errorBits;
        }
    }
    InvErrRecord record;
    if (newFault) {
        {
            auto lock = Lock();
            std::memcpy(inv->openFault.serial, inv->serial, sizeof inv->serial);
            inv->openFault.errorBits = sample->errorBits;
            inv->openFault.start = now.GetTime();
            inv->openFault.end = CTime::Never().GetTime();
            record = inv->openFault;
        }
        int32_t number = WriteFaultEvent(&record, -1);
        auto lock = Lock();
        // A fault that was not recorded has no record to close later.
        inv->faultRecordNo = number >= 0 ? number : -1;
        if (number >= 0) {
            inv->savedFaultBits = sample->errorBits;
            StoreShared(inv->lastFaultMode, mode);
        }
    } else if (mode >= kModeFault) {
        auto lock = Lock();
        std::memcpy(inv->openFault.serial, inv->serial, sizeof inv->serial);
    }

    // Warning events: opened once per change of code, never closed.
    const uint16_t warning = sample->warningCode;
    {
        auto lock = Lock();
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
        auto lock = Lock();
        int w = inv->writeIndex >= 0 && inv->writeIndex < kSampleRing ? inv->writeIndex : 0;
        inv->samples[w] = *sample;
        if (LoadShared(inv->threePhase) == 1)
            inv->samples3P[w] = block ? *block : InvSample3P{};
        inv->writeIndex = (w + 1) % kSampleRing;
        if (inv->sampleCount < kSampleRing)
            ++inv->sampleCount;
    }
    if (LoadShared(recordingOn) == 1)
        WriteHistory(sample->time, inv);
    return 1;
}

void CCorvantaDoc::CreateHistoryFolders()
{
    const std::filesystem::path hist = RootDir() / "HistLog";
    for (const char* sub : {"", "log", "Daily", "Weekly", "Monthly", "Yearly", "Backup"})
        platform::MakeDir(*sub ? hist / sub : hist);
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        platform::MakeDir(CHistoryFile::Folder(RootDir(), p) / "Sensor");
}

int CCorvantaDoc::NewestRingIndex(int32_t writeIndex)
{
    return writeIndex <= 0 || writeIndex >= kSampleRing ? kSampleRing - 1 : writeIndex - 1;
}

uint32_t CCorvantaDoc::RecordWindowFlag(const RecordSettings& settings, CTime now)
{
    if (settings.recordMode == 0)
        return 1;
    int minute = now.GetHour() * 60 + now.GetMinute();
    int start = settings.startTime.GetHour() * 60 + settings.startTime.GetMinute();
    int stop = settings.stopTime.GetHour() * 60 + settings.stopTime.GetMinute();
    return start <= minute && minute <= stop ? 1 : 0;
}

uint32_t CCorvantaDoc::DuePeriods(CTime sampleTime, const CTime (&last)[4], bool (&due)[4])
{
    RecordSettings settings;
    {
        auto lock = Lock();
        settings = recordSettings;
    }
    const uint32_t inside = RecordWindowFlag(settings, CTime::GetCurrentTime());
    const int64_t intervals[4] = {settings.dailyInterval, settings.weeklyInterval, settings.monthlyInterval,
                                  settings.yearlyInterval};
    // Times are subtracted only inside the record range, so no value can
    // overflow. A time outside it is never recorded and holds no place in a
    // file's order: the period is due, as it is for the first sample after
    // start-up (whose last time is 0), and the recorder refuses the sample.
    const CHistoryFile::TimeRange times = CHistoryFile::RecordTimes();
    const bool sane = times.Holds(sampleTime);
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        due[p] = inside && (!sane || !times.Holds(last[p]) || sampleTime - last[p] >= intervals[p]);
    return inside;
}

bool CCorvantaDoc::WriteHistory(CTime sampleTime, InvRecord* inv)
{
    if (!inv)
        return false;
    bool due[4];
    uint32_t inside = DuePeriods(sampleTime, inv->lastHistTime, due);
    StoreShared(insideRecordWindow, inside);
    if (!inside)
        return false;
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p) {
        if (!due[p])
            continue;
        AppendHistoryRecord(p, inv);
        inv->lastHistTime[p] = sampleTime;
        auto lock = Lock();
        inv->lastHistIndex[p] = NewestRingIndex(inv->writeIndex);
    }
    return true;
}

void CCorvantaDoc::AppendHistoryRecord(int period, InvRecord* inv)
{
    if (!inv || period < kPeriodDaily || period > kPeriodYearly)
        return;
    InvSample sample;
    InvSample3P block;
    bool threePhase;
    std::string serial;
    {
        auto lock = Lock();
        int i = NewestRingIndex(inv->writeIndex);
        sample = inv->samples[i];
        block = inv->samples3P[i];
        threePhase = inv->threePhase == 1;
        serial = platform::FieldText(inv->serial);
    }
    if (!CHistoryFile::RecordTimes().Holds(sample.time))
        return;
    const std::filesystem::path path = CHistoryFile::DataPath(RootDir(), period, serial);
    std::string why;
    if (CHistoryFile::Append(RootDir(), path, threePhase, CHistoryFile::FromSample(sample, threePhase ? &block : nullptr),
                             &why))
        CTraceLog::Recovered(path);
    else
        CTraceLog::Failed(RootDir(), path,
                          platform::Format("%s %s: history records of %s not recorded\n",
                                           CTraceLog::FileName(RootDir(), path).c_str(), why.c_str(),
                                           serial.c_str()));
}
