#include "plant/store/HistoryMaint.h"

#include <cerrno>
#include <vector>

#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/TraceLog.h"
#include "plant/store/UpkeepMemo.h"
#include "platform/BinaryFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Temporaries of repairs and index writes end in ".tmp"; one found while the
// lock is held was left by an interrupted run.
void RemoveLeftTemporaries(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const auto& temp : platform::FindFiles(folder, "tmp")) {
        std::string inner = temp.stem().extension().string();
        if (inner == ".dat" || inner == ".idx")
            std::filesystem::remove(temp, ec);
    }
}

// A data file whose header was lost is set aside, so that the next append
// begins a new one; true when the file is no longer there to visit.
bool SetAsideIfHeaderLost(const std::filesystem::path& root, const std::filesystem::path& dataPath)
{
    platform::BinaryFile file(dataPath, platform::BinaryFile::kRead);
    const int64_t size = file.Size();
    if (!file.IsOpen() || size <= 0)
        return false;
    const std::string header = CHistoryFile::Header(false);
    if (CRecordFile::Classify(file.ReadFrom(0, header.size()), size, header) != CRecordFile::Head::kLost)
        return false;
    file.Close();
    std::filesystem::path key = dataPath;
    key += " aside";
    std::string why;
    if (!CRecordFile::SetAside(root, dataPath, &why)) {
        CTraceLog::Failed(root, key, CTraceLog::FileName(root, dataPath) + " " + why + "\n");
        return false;
    }
    CTraceLog::Recovered(key);
    return true;
}

// settled (when asked for): a second call on the files as this one leaves
// them would change nothing, and neither would the repair. With anew, an
// index already there is not read: it is built from the first record.
IndexResult RebuildIndex(int period, const std::filesystem::path& dataPath, const CRecordFile::TimeRange& times,
                         std::string* why, bool* settled, bool anew = false);

} // namespace

void DeleteHistoryIndexes(const std::filesystem::path& root)
{
    CHistoryLock lock(root);
    std::error_code ec;
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        for (const auto& index : platform::FindFiles(CHistoryFile::Folder(root, p), "idx"))
            std::filesystem::remove(index, ec);
}

void HistMaintThreadProc(const std::filesystem::path& root, const platform::Event& stop, int periodMs)
{
    // Most files are not touched between two passes; a pass leaves them out.
    CUpkeepMemo memo;
    do {
        for (int p = kPeriodDaily; p <= kPeriodYearly && !stop.IsSet(); ++p)
            MaintainHistoryPeriod(p, root, &memo);
    } while (!stop.Wait(periodMs));
}

void MaintainHistoryPeriod(int period, const std::filesystem::path& root, CUpkeepMemo* memo)
{
    const std::filesystem::path folder = CHistoryFile::Folder(root, period);
    {
        CHistoryLock lock(root);
        RemoveLeftTemporaries(folder);
    }
    // Worked out once per pass: the local calendar is asked for it.
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    const std::vector<std::filesystem::path> files = platform::FindFiles(folder, "dat");
    // The lock is taken per file, so that recorders wait for one file at most.
    // The memo is looked at and written under it too: no append falls
    // between a file's visit and what is remembered of it.
    for (const auto& data : files) {
        CHistoryLock lock(root);
        if (memo && memo->Unchanged(data))
            continue;
        if (SetAsideIfHeaderLost(root, data)) {
            if (memo)
                memo->Forget(data);
            continue;
        }
        bool settled = false;
        const IndexResult result = RepairAndIndexHistoryFile(root, period, data, times, false, memo ? &settled : nullptr);
        if (!memo)
            continue;
        // Whatever failed or is not yet as a next visit would leave it is
        // visited again, as without the memo.
        if (settled && result == IndexResult::kDone)
            memo->Remember(data);
        else
            memo->Forget(data);
    }
    if (memo)
        memo->KeepOnly(folder, files);
}

IndexResult RepairAndIndexHistoryFile(const std::filesystem::path& root, int period,
                                      const std::filesystem::path& dataPath, const CRecordFile::TimeRange& times,
                                      bool anew, bool* settled)
{
    CRecordFile::Repair repair = RepairHistoryFile(dataPath);
    TraceRepair(root, dataPath, repair);
    bool repairFailed = repair.failed;
    std::string why;
    IndexResult result = RebuildIndex(period, dataPath, times, &why, settled, anew);
    if (result == IndexResult::kDamaged) {
        // A record dated outside any calendar we keep: the repair takes
        // it out, then the index is built over what is left.
        repair = RepairHistoryFile(dataPath, true);
        TraceRepair(root, dataPath, repair);
        repairFailed = repairFailed || repair.failed;
        if (repair.Changed())
            result = RebuildIndex(period, dataPath, times, &why, settled, anew);
    }
    TraceIndexResult(root, CRecordFile::IndexPath(dataPath), result, why);
    if (settled && repairFailed)
        *settled = false;
    return result;
}

void TraceRepair(const std::filesystem::path& root, const std::filesystem::path& data, const CRecordFile::Repair& r)
{
    if (!r.failed && r.cutBytes == 0 && r.dropped == 0)
        return;  // the usual pass: nothing done
    const std::string name = CTraceLog::FileName(root, data);
    std::filesystem::path key = data;
    key += " repair";
    if (r.failed) {
        CTraceLog::Failed(root, key, name + " is damaged and " + r.why + "\n");
        return;
    }
    CTraceLog::Recovered(key);
    if (r.cutBytes > 0)
        CTraceLog::Append(root, platform::Format("%s ended in a partial record: %lld bytes cut\n", name.c_str(),
                                                 static_cast<long long>(r.cutBytes)));
    if (r.dropped > 0)
        CTraceLog::Append(root, platform::Format("%s held %lld records dated outside 2000-2100: removed\n",
                                                 name.c_str(), static_cast<long long>(r.dropped)));
}

void TraceIndexResult(const std::filesystem::path& root, const std::filesystem::path& indexPath, IndexResult result,
                      const std::string& why)
{
    if (result == IndexResult::kNotWritten)
        CTraceLog::Failed(root, indexPath, CTraceLog::FileName(root, indexPath) + " not written: " + why + "\n");
    else
        CTraceLog::Recovered(indexPath);
}

CRecordFile::Repair RepairHistoryFile(const std::filesystem::path& dataPath, bool dropBadTimes)
{
    platform::BinaryFile file(dataPath, platform::BinaryFile::kRead);
    char version[4];
    if (!file.IsOpen() || file.Size() < CHistoryFile::kHeaderSize || !file.ReadAt(16, version, sizeof version))
        return {};
    const int recordSize = CHistoryFile::RecordSizeOf(std::string_view(version, 4));
    if (recordSize == 0)
        return {};
    return CRecordFile::RepairFile(file, dataPath, CHistoryFile::kHeaderSize, recordSize, dropBadTimes);
}

IndexResult RebuildHistoryIndex(int period, const std::filesystem::path& dataPath, std::string* why)
{
    return RebuildIndex(period, dataPath, CRecordFile::RecordTimes(), why, nullptr);
}

namespace {

// True when the index fast path would find these entries as it leaves them:
// they fit the data, and the last one ends at the newest record, in its
// period and dated at its midnight. A scan dates an entry at its first
// record's midnight, so a week, month or year begun on an earlier date has
// its last entry redated by the next visit.
bool IndexSettled(int period, const std::vector<HistIndexEntry>& entries, int32_t n, CTime newest,
                  const CRecordFile::TimeRange& times)
{
    if (entries.empty())
        return false;
    const HistIndexEntry& last = entries.back();
    return CHistoryIndex::Fits(entries, n, times) && last.first + last.count == n
           && last.start == CHistoryIndex::Midnight(newest).GetTime() && IsSamePeriod(period, CTime(last.start), newest);
}

IndexResult RebuildIndex(int period, const std::filesystem::path& dataPath, const CRecordFile::TimeRange& times,
                         std::string* why, bool* settled, bool anew)
{
    auto settle = [settled](bool value) {
        if (settled)
            *settled = value;
    };
    settle(false);
    // With the system's reason for the call that failed just before.
    auto notWritten = [why](const char* what) {
        if (why)
            *why = platform::SystemReason(what);
        return IndexResult::kNotWritten;
    };
    const std::filesystem::path indexPath = CRecordFile::IndexPath(dataPath);
    platform::BinaryFile data(dataPath, platform::BinaryFile::kRead);
    int64_t size = data.Size();
    // A file that cannot be read now is tried again on the next visit.
    if (!data.IsOpen() || size < 0)
        return IndexResult::kDone;
    if (size <= CHistoryFile::kHeaderSize) {
        settle(true);  // no record, nothing to cut
        return IndexResult::kDone;
    }
    char version[4];
    if (!data.ReadAt(16, version, sizeof version))
        return IndexResult::kDone;
    const int repairSize = CHistoryFile::RecordSizeOf(std::string_view(version, 4));
    // A version other than "2.00" is read as 48-byte records.
    const int recordSize = repairSize == CHistoryFile::kRecordSize3P ? CHistoryFile::kRecordSize3P
                                                                       : CHistoryFile::kRecordSize;
    // The repair leaves a version it does not know alone.
    const bool repaired = repairSize == 0 || (size - CHistoryFile::kHeaderSize) % repairSize == 0;
    const int64_t whole = CRecordFile::WholeRecords(size, CHistoryFile::kHeaderSize, recordSize);
    if (whole == 0 || whole > INT32_MAX) {
        settle(repaired);
        return IndexResult::kDone;
    }
    const auto n = static_cast<int32_t>(whole);

    std::vector<HistIndexEntry> entries;
    // Any entry that cannot describe this data file (another file's, a
    // damaged one, one of no records) has the index built anew.
    const bool valid = !anew && CHistoryIndex::Read(indexPath, &entries) && !entries.empty()
                       && CHistoryIndex::Fits(entries, n, times);
    int32_t from = 0;
    if (valid) {
        HistIndexEntry& last = entries.back();
        CTime newest;
        errno = 0;
        if (!CHistoryIndex::RecordTime(data, CHistoryFile::kHeaderSize, recordSize, n - 1, &newest))
            return notWritten("the data file cannot be read");
        if (!times.Holds(newest)) {
            std::error_code ec;
            std::filesystem::remove(indexPath, ec);
            return IndexResult::kDamaged;
        }
        if (IsSamePeriod(period, CTime(last.start), newest)) {
            // Fast path: one entry and one record read, one entry written.
            HistIndexEntry updated{CHistoryIndex::Midnight(newest).GetTime(), last.first, n - last.first};
            const bool changed = updated.start != last.start || updated.count != last.count;
            if (changed) {
                uint8_t bytes[CHistoryIndex::kEntrySize];
                CHistoryIndex::EncodeEntry(updated, bytes);
                errno = 0;
                platform::BinaryFile index(indexPath, platform::BinaryFile::kReadWrite);
                if (!index.WriteAt(static_cast<int64_t>(entries.size() - 1) * CHistoryIndex::kEntrySize, bytes,
                                   sizeof bytes))
                    return notWritten("cannot be written");
                last = updated;
            }
            // Unchanged, the next call finds the same again.
            if (settled)
                *settled = repaired && (!changed || IndexSettled(period, entries, n, newest, times));
            return IndexResult::kDone;
        }
        // A new period began: the last entry is counted again up to it, so no
        // record appended since the previous pass falls outside the index.
        from = last.first;
        last.count = 0;
    } else {
        entries.clear();
    }
    errno = 0;
    switch (CHistoryIndex::Scan(period, data, CHistoryFile::kHeaderSize, recordSize, from, n, &entries)) {
    case CHistoryIndex::ScanResult::kDone:
        break;
    case CHistoryIndex::ScanResult::kUnreadable:
        return notWritten("the data file cannot be read");
    case CHistoryIndex::ScanResult::kDamaged: {
        // No reader may trust an index of a damaged file.
        std::error_code ec;
        std::filesystem::remove(indexPath, ec);
        return IndexResult::kDamaged;
    }
    }
    std::erase_if(entries, [](const HistIndexEntry& e) { return e.count == 0; });
    errno = 0;
    if (!CHistoryIndex::Write(indexPath, entries))
        return notWritten("cannot be written");
    if (settled) {
        CTime newest;
        *settled = repaired && CHistoryIndex::RecordTime(data, CHistoryFile::kHeaderSize, recordSize, n - 1, &newest)
                   && IndexSettled(period, entries, n, newest, times);
    }
    return IndexResult::kDone;
}

} // namespace
