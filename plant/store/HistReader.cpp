#include "plant/store/HistReader.h"

#include <algorithm>
#include <string>

#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/SensorFile.h"
#include "platform/BinaryFile.h"

using platform::BinaryFile;

namespace {

// How many of count records from first a file of `held` whole records can
// give, and a buffer takes.
int32_t Available(int64_t held, int32_t first, int32_t count)
{
    if (first < 0 || count <= 0 || first >= held)
        return 0;
    return int32_t(std::min<int64_t>({count, held - first, CHistReader::kMaxRecords}));
}

// Up to count records of size bytes from record first of a file of `held`
// records after a header, decoded into out; those dated outside the record
// range are left out. A file cut while it was read gives the whole records
// that came.
template <class T, class Decode>
int LoadRange(BinaryFile& file, int64_t header, size_t size, int64_t held, int32_t first, int32_t count,
              Decode decode, std::vector<T>* out)
{
    const int32_t n = Available(held, first, count);
    const std::string bytes = file.ReadFrom(header + int64_t{first} * int64_t(size), size_t(n) * size);
    const size_t got = bytes.size() / size;
    out->reserve(got);
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    for (size_t i = 0; i < got; ++i) {
        T record = decode(reinterpret_cast<const uint8_t*>(bytes.data()) + i * size);
        if (times.Holds(record.time))
            out->push_back(record);
    }
    return int(out->size());
}

} // namespace

bool CHistReader::ReadEntries(const std::filesystem::path& root, const std::filesystem::path& indexPath,
                              std::vector<HistIndexEntry>* entries)
{
    entries->clear();
    CHistoryLock lock(root);
    BinaryFile file(indexPath, BinaryFile::kRead);
    if (!file.IsOpen())
        return false;
    const std::string bytes = file.ReadFrom(0);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    for (size_t at = 0; at + 16 <= bytes.size(); at += 16) {
        const HistIndexEntry entry = CHistoryIndex::DecodeEntry(p + at);
        // Entry numbers stay those of the file, as ReadEntry gives them.
        if (!times.Holds(CTime(entry.start)))
            break;
        entries->push_back(entry);
    }
    return true;
}

bool CHistReader::ReadEntry(const std::filesystem::path& root, const std::filesystem::path& indexPath, int k,
                            HistIndexEntry* entry)
{
    if (k < 0)
        return false;
    CHistoryLock lock(root);
    BinaryFile file(indexPath, BinaryFile::kRead);
    uint8_t bytes[16];
    if (!file.IsOpen() || !file.ReadAt(int64_t{k} * 16, bytes, sizeof bytes))
        return false;
    const HistIndexEntry read = CHistoryIndex::DecodeEntry(bytes);
    const CRecordFile::TimeRange times = CRecordFile::RecordTimes();
    if (!times.Holds(CTime(read.start)))
        return false;
    *entry = read;
    return true;
}

int CHistReader::LoadRecords(const std::filesystem::path& root, const std::filesystem::path& dataPath, int32_t first,
                             int32_t count, std::vector<HistRecord>* out)
{
    out->clear();
    CHistoryLock lock(root);
    BinaryFile file(dataPath, BinaryFile::kRead);
    if (!file.IsOpen())
        return -1;
    const std::string head = file.ReadFrom(0, CHistoryFile::kHeaderSize);
    const int size = CHistoryFile::RecordSizeOfHeader(head);
    if (size == 0 || head.size() < size_t(CHistoryFile::kHeaderSize))
        return -1;
    const int64_t held = (file.Size() - CHistoryFile::kHeaderSize) / size;
    return LoadRange(file, CHistoryFile::kHeaderSize, size_t(size), held, first, count,
                     [size](const uint8_t* in) { return CHistoryFile::Decode(in, size); }, out);
}

int CHistReader::LoadSensors(const std::filesystem::path& root, const std::filesystem::path& dataPath, int32_t first,
                             int32_t count, std::vector<SensorSample>* out)
{
    out->clear();
    CHistoryLock lock(root);
    BinaryFile file(dataPath, BinaryFile::kRead);
    if (!file.IsOpen())
        return -1;
    const int64_t held = CSensorFile::CountRecords(file.Size(), file.ReadFrom(0, CSensorFile::kMagic.size()));
    if (held < 0)
        return -1;
    return LoadRange(file, CSensorFile::kHeaderSize, CSensorFile::kRecordSize, held, first, count,
                     [](const uint8_t* in) { return CSensorFile::Decode(in); }, out);
}

bool CHistReader::RebuildIndex(const std::filesystem::path& root, int period, const std::filesystem::path& dataPath)
{
    CHistoryLock lock(root);
    {
        BinaryFile data(dataPath, BinaryFile::kRead);
        if (!data.IsOpen())
            return false;
        const int size = CHistoryFile::RecordSizeOfHeader(data.ReadFrom(0, CHistoryFile::kHeaderSize));
        const int64_t records = size ? (data.Size() - CHistoryFile::kHeaderSize) / size : 0;
        // A file that is not a history file of ours is left as it is.
        if (size == 0 || records <= 0 || records > INT32_MAX)
            return false;
    }
    // The upkeep's visit, from the first record: the same repair and index
    // as the live files get.
    return RepairAndIndexHistoryFile(root, period, dataPath, CRecordFile::RecordTimes(), true)
           == IndexResult::kDone;
}
