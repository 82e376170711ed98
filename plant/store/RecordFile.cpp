#include "plant/store/RecordFile.h"

#include <string>

#include "plant/store/HistoryFile.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"

int64_t CRecordFile::WholeRecords(int64_t size, int headerSize, int recordSize)
{
    return size > headerSize && recordSize > 0 ? (size - headerSize) / recordSize : 0;
}

CRecordFile::Repair CRecordFile::RepairFile(const std::filesystem::path& path, int headerSize, int recordSize,
                                            bool dropBadTimes)
{
    return RepairFile(platform::BinaryFile(path, platform::BinaryFile::kRead), path, headerSize, recordSize,
                      dropBadTimes);
}

CRecordFile::Repair CRecordFile::RepairFile(const platform::BinaryFile& file, const std::filesystem::path& path,
                                            int headerSize, int recordSize, bool dropBadTimes)
{
    Repair result;
    std::string bytes;
    {
        const int64_t size = file.Size();
        // A file shorter than its header holds no record to cut.
        if (!file.IsOpen() || size < headerSize || recordSize <= 0)
            return result;
        const int64_t rest = (size - headerSize) % recordSize;
        if (rest == 0 && !dropBadTimes)
            return result;
        bytes = file.ReadFrom(0, static_cast<std::size_t>(size - rest));
        if (static_cast<int64_t>(bytes.size()) != size - rest) {
            result.failed = true;
            return result;
        }
        result.cutBytes = rest;
    }
    if (dropBadTimes) {
        const CHistoryFile::TimeRange times = CHistoryFile::RecordTimes();
        std::size_t kept = static_cast<std::size_t>(headerSize);
        for (std::size_t at = kept; at + recordSize <= bytes.size(); at += recordSize) {
            const CTime t(platform::GetLE<int64_t>(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
            if (!times.Holds(t)) {
                ++result.dropped;
                continue;
            }
            if (kept != at)
                bytes.replace(kept, recordSize, bytes, at, recordSize);
            kept += recordSize;
        }
        bytes.resize(kept);
    }
    if (result.cutBytes == 0 && result.dropped == 0)
        return result;
    // The rename replaces the damaged file in one step; on failure it stays as it was.
    result.failed = !platform::ReplaceFile(path, bytes, ".tmp", true);
    return result;
}
