#include "plant/store/HistoryIndex.h"

#include <algorithm>

#include "plant/store/HistoryFile.h"
#include "platform/LittleEndian.h"

using platform::GetLE;
using platform::PutLE;

uint32_t IsSamePeriod(int period, CTime a, CTime b)
{
    CTime start, end;
    return CHistoryIndex::PeriodBounds(period, a, &start, &end) && start <= b && b < end ? 1 : 0;
}

namespace {

// Calendar arithmetic is done on years of at most four digits only, so that
// no year of a damaged file overflows it.
bool HasCalendarDate(CTime t)
{
    constexpr int64_t kYear10000 = 253402300800;  // 10000-01-01 00:00 UTC
    return t.GetTime() > -kYear10000 && t.GetTime() < kYear10000 - 86400;
}

} // namespace

bool CHistoryIndex::PeriodBounds(int period, CTime t, CTime* start, CTime* end)
{
    if (!HasCalendarDate(t))
        return false;
    // By date, so that days of 23 or 25 hours keep their place.
    std::tm tm = t.GetLocalTm();
    const int y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
    switch (period) {
    case kPeriodDaily:
        *start = CTime(y, m, d, 0, 0, 0);
        *end = CTime(y, m, d + 1, 0, 0, 0);
        return true;
    case kPeriodWeekly:
        *start = CTime(y, m, d - tm.tm_wday, 0, 0, 0);
        *end = CTime(y, m, d - tm.tm_wday + 7, 0, 0, 0);
        return true;
    case kPeriodMonthly:
        *start = CTime(y, m, 1, 0, 0, 0);
        *end = CTime(y, m + 1, 1, 0, 0, 0);
        return true;
    case kPeriodYearly:
        *start = CTime(y, 1, 1, 0, 0, 0);
        *end = CTime(y + 1, 1, 1, 0, 0, 0);
        return true;
    default:
        return false;
    }
}

CTime CHistoryIndex::Midnight(CTime t)
{
    if (!HasCalendarDate(t))
        return t;
    std::tm tm = t.GetLocalTm();
    return CTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0);
}

bool CHistoryIndex::Read(const std::filesystem::path& indexPath, std::vector<HistIndexEntry>* entries)
{
    entries->clear();
    platform::BinaryFile file(indexPath, platform::BinaryFile::kRead);
    int64_t size = file.Size();
    if (!file.IsOpen() || size < 0 || size % kEntrySize != 0)
        return false;
    std::string bytes = file.ReadFrom(0);
    if (static_cast<int64_t>(bytes.size()) != size)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    for (int64_t at = 0; at < size; at += kEntrySize)
        entries->push_back(DecodeEntry(p + at));
    return true;
}

HistIndexEntry CHistoryIndex::DecodeEntry(const uint8_t* in)
{
    return {GetLE<int64_t>(in), GetLE<int32_t>(in + 8), GetLE<int32_t>(in + 12)};
}

void CHistoryIndex::EncodeEntry(const HistIndexEntry& e, uint8_t* out)
{
    PutLE(out, e.start);
    PutLE(out + 8, e.first);
    PutLE(out + 12, e.count);
}

std::string CHistoryIndex::Encode(const std::vector<HistIndexEntry>& entries)
{
    std::string bytes(entries.size() * kEntrySize, '\0');
    for (std::size_t i = 0; i < entries.size(); ++i)
        EncodeEntry(entries[i], reinterpret_cast<uint8_t*>(bytes.data() + i * kEntrySize));
    return bytes;
}

bool CHistoryIndex::Write(const std::filesystem::path& indexPath, const std::vector<HistIndexEntry>& entries)
{
    return platform::ReplaceFile(indexPath, Encode(entries), ".tmp");
}

bool CHistoryIndex::Fits(const std::vector<HistIndexEntry>& entries, int64_t records,
                         const CRecordFile::TimeRange& times)
{
    int64_t next = 0;
    for (const HistIndexEntry& e : entries) {
        if (e.first != next || e.count < 1 || !times.Holds(CTime(e.start)))
            return false;
        next += e.count;
    }
    return next <= records;
}

bool CHistoryIndex::RecordTime(const platform::BinaryFile& data, int64_t headerSize, int recordSize, int32_t i,
                               CTime* t)
{
    uint8_t bytes[8];
    if (!data.ReadAt(headerSize + int64_t{i} * recordSize, bytes, sizeof bytes))
        return false;
    *t = CTime(GetLE<int64_t>(bytes));
    return true;
}

CHistoryIndex::ScanResult CHistoryIndex::Scan(int period, const platform::BinaryFile& data, int64_t headerSize,
                                              int recordSize, int32_t from, int32_t to,
                                              std::vector<HistIndexEntry>* entries)
{
    // Records are read in blocks; only their times are looked at. The last
    // entry's period is worked out once, not per record.
    constexpr int32_t kBlockRecords = 4096;
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    std::string block;
    CTime start, end;
    bool known = !entries->empty() && PeriodBounds(period, CTime(entries->back().start), &start, &end);
    for (int32_t i = from; i < to;) {
        int32_t n = std::min(kBlockRecords, to - i);
        block.resize(static_cast<std::size_t>(n) * recordSize);
        if (!data.ReadAt(headerSize + int64_t{i} * recordSize, block.data(), block.size()))
            return ScanResult::kUnreadable;
        for (int32_t k = 0; k < n; ++k, ++i) {
            CTime r(GetLE<int64_t>(reinterpret_cast<const uint8_t*>(block.data()) + int64_t{k} * recordSize));
            if (!times.Holds(r))
                return ScanResult::kDamaged;
            if (known && start <= r && r < end) {
                ++entries->back().count;
                continue;
            }
            entries->push_back({Midnight(r).GetTime(), i, 1});
            known = PeriodBounds(period, CTime(entries->back().start), &start, &end);
        }
    }
    return ScanResult::kDone;
}
