#include "plant/store/HistoryMaint.h"

#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryLock.h"
#include "platform/BinaryFile.h"
#include "platform/Files.h"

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
    do {
        for (int p = kPeriodDaily; p <= kPeriodYearly && !stop.IsSet(); ++p)
            MaintainHistoryPeriod(p, root);
    } while (!stop.Wait(periodMs));
}

void MaintainHistoryPeriod(int period, const std::filesystem::path& root)
{
    const std::filesystem::path folder = CHistoryFile::Folder(root, period);
    {
        CHistoryLock lock(root);
        RemoveLeftTemporaries(folder);
    }
    // The lock is taken per file, so that recorders wait for one file at most.
    for (const auto& data : platform::FindFiles(folder, "dat")) {
        CHistoryLock lock(root);
        RepairHistoryFile(data);
        RebuildHistoryIndex(period, data);
    }
}

void RepairHistoryFile(const std::filesystem::path& dataPath)
{
    std::string bytes;
    {
        platform::BinaryFile file(dataPath, platform::BinaryFile::kRead);
        int64_t size = file.Size();
        char head[20];
        // A file shorter than its header holds no record to cut.
        if (!file.IsOpen() || size < CHistoryFile::kHeaderSize || !file.ReadAt(0, head, sizeof head))
            return;
        int recordSize = CHistoryFile::RecordSizeOf(std::string_view(head + 16, 4));
        if (recordSize == 0)
            return;
        int64_t rest = (size - CHistoryFile::kHeaderSize) % recordSize;
        if (rest == 0)
            return;
        bytes = file.ReadFrom(0, static_cast<std::size_t>(size - rest));
        if (static_cast<int64_t>(bytes.size()) != size - rest)
            return;
    }
    // The rename replaces the damaged file in one step; on failure it stays as
    // it was. Index files are derived and rebuilt, so only this waits for the disk.
    platform::ReplaceFile(dataPath, bytes, ".tmp", true);
}

void RebuildHistoryIndex(int period, const std::filesystem::path& dataPath)
{
    const std::filesystem::path indexPath = CHistoryFile::IndexPath(dataPath);
    platform::BinaryFile data(dataPath, platform::BinaryFile::kRead);
    int64_t size = data.Size();
    char version[4];
    if (!data.IsOpen() || size <= CHistoryFile::kHeaderSize || !data.ReadAt(16, version, sizeof version))
        return;
    // A version other than "2.00" is read as 48-byte records.
    const int recordSize = CHistoryFile::RecordSizeOf(std::string_view(version, 4)) == CHistoryFile::kRecordSize3P
                               ? CHistoryFile::kRecordSize3P
                               : CHistoryFile::kRecordSize;
    const int64_t whole = (size - CHistoryFile::kHeaderSize) / recordSize;
    if (whole == 0 || whole > INT32_MAX)
        return;
    const auto n = static_cast<int32_t>(whole);

    std::vector<HistIndexEntry> entries;
    bool valid = CHistoryIndex::Read(indexPath, &entries) && !entries.empty();
    if (valid) {
        const HistIndexEntry& last = entries.back();
        // An entry beyond the data belongs to another file: build anew.
        valid = last.first >= 0 && last.count >= 0 && last.first <= n && last.count <= n - last.first;
    }
    if (!valid) {
        entries.clear();
        if (CHistoryIndex::Scan(period, data, CHistoryFile::kHeaderSize, recordSize, 0, n, &entries))
            CHistoryIndex::Write(indexPath, entries);
        return;
    }

    HistIndexEntry& last = entries.back();
    CTime newest;
    if (!CHistoryIndex::RecordTime(data, CHistoryFile::kHeaderSize, recordSize, n - 1, &newest))
        return;
    if (IsSamePeriod(period, CTime(last.start), newest)) {
        // Fast path: one entry and one record read, one entry written.
        HistIndexEntry updated{CHistoryIndex::Midnight(newest).GetTime(), last.first, n - last.first};
        if (updated.start == last.start && updated.count == last.count)
            return;
        uint8_t bytes[CHistoryIndex::kEntrySize];
        CHistoryIndex::EncodeEntry(updated, bytes);
        platform::BinaryFile index(indexPath, platform::BinaryFile::kReadWrite);
        index.WriteAt(static_cast<int64_t>(entries.size() - 1) * CHistoryIndex::kEntrySize, bytes, sizeof bytes);
        return;
    }
    // A new period began: the last entry is counted again up to it, so no
    // record appended since the previous pass falls outside the index.
    const int32_t from = last.first;
    last.count = 0;
    if (!CHistoryIndex::Scan(period, data, CHistoryFile::kHeaderSize, recordSize, from, n, &entries))
        return;
    std::erase_if(entries, [](const HistIndexEntry& e) { return e.count == 0; });
    CHistoryIndex::Write(indexPath, entries);
}

uint32_t SpareThreadProc(CCorvantaDoc* doc)
{
    if (!doc)
        return 1;
    doc->SpareWork();
    return 0;
}
