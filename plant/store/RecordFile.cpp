#include "plant/store/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"

std::filesystem::path CRecordFile::IndexPath(const std::filesystem::path& dataPath)
{
    std::filesystem::path p = dataPath;
    return p.replace_extension(".idx");
}

CRecordFile::TimeRange CRecordFile::RecordTimes()
{
    // Asked for with every sample; mktime reads the zone file each time, so
    // the range is worked out again only when TZ changes.
    static std::mutex lock;
    static std::string zone;
    static std::optional<TimeRange> range;
    const char* tz = std::getenv("TZ");
    const std::string now = tz ? std::string(1, '=') + tz : std::string();
    std::lock_guard guard(lock);
    if (!range || now != zone) {
        range = TimeRange{CTime(2000, 1, 1, 0, 0, 0), CTime(2100, 1, 1, 0, 0, 0)};
        zone = now;
    }
    return *range;
}

CRecordFile::Head CRecordFile::Classify(std::string_view head, int64_t size, std::string_view header)
{
    // Only bytes read whole tell: a failed read is not a lost header.
    const bool whole = size > 0 && static_cast<int64_t>(head.size()) == std::min<int64_t>(size, header.size());
    if (whole && std::all_of(head.begin(), head.end(), [](char c) { return c == 0; }))
        return Head::kLost;
    if (size >= static_cast<int64_t>(header.size()))
        return Head::kWhole;
    return header.starts_with(head) ? Head::kCut : Head::kForeign;
}

bool CRecordFile::SetAside(const std::filesystem::path& root, const std::filesystem::path& path, std::string* why)
{
    std::error_code ec;
    auto taken = [&ec](const std::filesystem::path& p) {
        const auto type = std::filesystem::symlink_status(p, ec).type();
        return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
    };
    std::filesystem::path aside = path;
    aside += ".noheader";
    for (int n = 2; taken(aside); ++n) {
        aside = path;
        aside += ".noheader" + std::to_string(n);
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        if (why)
            *why = "has lost its header and cannot be set aside (" + ec.message() + ")";
        return false;
    }
    // The index described the lost file; the new one gets its own.
    std::filesystem::remove(CRecordFile::IndexPath(path), ec);
    CTraceLog::Append(root, CTraceLog::FileName(root, path) + " had lost its header: kept as "
                                + aside.filename().string() + ", a new file begins\n");
    return true;
}

bool CRecordFile::OpenForAppend(const std::filesystem::path& root, const std::filesystem::path& path,
                                std::string_view header, ForAppend* out, std::string* why)
{
    auto fail = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    auto open = [&] {
        errno = 0;
        out->file = platform::BinaryFile(path, platform::BinaryFile::kCreate);
        out->size = out->file.Size();
        if (!out->file.IsOpen() || out->size < 0)
            return fail(platform::SystemReason("cannot be opened"));
        errno = 0;
        out->head = out->file.ReadFrom(0, header.size());
        if (static_cast<int64_t>(out->head.size()) != std::min<int64_t>(out->size, header.size()))
            return fail(platform::SystemReason("cannot be read"));
        out->kind = Classify(out->head, out->size, header);
        return true;
    };
    if (!open())
        return false;
    if (out->kind != Head::kLost)
        return true;
    // Its records (if any) stay in the file set aside; recording goes on in a new one.
    out->file.Close();
    if (!SetAside(root, path, why) || !open())
        return false;
    return out->kind == Head::kCut || fail("has lost its header");
}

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
        errno = 0;
        bytes = file.ReadFrom(0, static_cast<std::size_t>(size - rest));
        if (static_cast<int64_t>(bytes.size()) != size - rest) {
            result.failed = true;
            result.why = platform::SystemReason("cannot be read");
            return result;
        }
        result.cutBytes = rest;
    }
    if (dropBadTimes) {
        const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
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
    errno = 0;
    result.failed = !platform::ReplaceFile(path, bytes, ".tmp", true);
    if (result.failed)
        result.why = platform::SystemReason("cannot be rewritten");
    return result;
}
