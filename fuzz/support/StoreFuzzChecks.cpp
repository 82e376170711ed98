#include "fuzz/support/StoreFuzzChecks.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support/StoreFuzzFolder.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/RecordFile.h"
#include "platform/LittleEndian.h"

namespace {

CTime RecordTimeAt(std::string_view data, int headerSize, int recordSize, int64_t i)
{
    return CTime(platform::GetLE<int64_t>(reinterpret_cast<const uint8_t*>(data.data()) + headerSize
                                          + i * recordSize));
}

} // namespace

void CStoreFuzzChecks::Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool CStoreFuzzChecks::HeaderLost(std::string_view data, std::size_t headerSize)
{
    return !data.empty() && data.substr(0, headerSize).find_first_not_of('\0') == std::string_view::npos;
}

void CStoreFuzzChecks::KeptAside(const std::filesystem::path& data, std::string_view bytes)
{
    std::filesystem::path aside = data;
    aside += ".noheader";
    Require(CStoreFuzzFolder::Read(aside) == bytes);
}

void CStoreFuzzChecks::RecordsInRange(std::string_view data, int headerSize, int recordSize)
{
    const int64_t n = CRecordFile::WholeRecords(static_cast<int64_t>(data.size()), headerSize, recordSize);
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    for (int64_t i = 0; i < n; ++i)
        Require(times.Holds(RecordTimeAt(data, headerSize, recordSize, i)));
}

void CStoreFuzzChecks::IndexAgrees(int period, std::string_view data, std::string_view index, int headerSize,
                                   int recordSize, bool exact)
{
    const int64_t n = CRecordFile::WholeRecords(static_cast<int64_t>(data.size()), headerSize, recordSize);
    Require(index.size() % CHistoryIndex::kEntrySize == 0);
    std::vector<HistIndexEntry> entries(index.size() / CHistoryIndex::kEntrySize);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        entries[k] = CHistoryIndex::DecodeEntry(reinterpret_cast<const uint8_t*>(index.data())
                                                + k * CHistoryIndex::kEntrySize);
    }
    Require(CHistoryIndex::Fits(entries, n, CRecordFile::RecordTimes()));
    Require(entries.empty() ? n == 0 : int64_t{entries.back().first} + entries.back().count == n);
    if (!exact)
        return;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const HistIndexEntry& e = entries[k];
        const CTime start(e.start);
        Require(start == CHistoryIndex::Midnight(RecordTimeAt(data, headerSize, recordSize, e.first)));
        for (int64_t i = e.first; i < int64_t{e.first} + e.count; ++i)
            Require(IsSamePeriod(period, start, RecordTimeAt(data, headerSize, recordSize, i)) == 1);
        if (k + 1 < entries.size())
            Require(IsSamePeriod(period, start, RecordTimeAt(data, headerSize, recordSize, entries[k + 1].first)) == 0);
    }
}
