#include "plant/store/SensorFile.h"

#include <cerrno>
#include <utility>

#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/TraceLog.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"

using platform::GetLE;
using platform::PutLE;

std::filesystem::path CSensorFile::Path(const std::filesystem::path& root, int period, std::string_view serial)
{
    return CHistoryFile::Folder(root, period) / "Sensor" / (CHistoryFile::FileStem(serial) + ".dat");
}

void CSensorFile::Encode(const SensorSample& s, uint8_t* out)
{
    PutLE(out, s.time.GetTime());
    PutLE(out + 8, s.irradiance1);
    PutLE(out + 10, s.irradiance2);
    PutLE(out + 12, s.temperature1);
    PutLE(out + 14, s.temperature2);
}

SensorSample CSensorFile::Decode(const uint8_t* in)
{
    return {CTime(GetLE<int64_t>(in)), GetLE<int16_t>(in + 8), GetLE<int16_t>(in + 10), GetLE<int16_t>(in + 12),
            GetLE<int16_t>(in + 14)};
}

int64_t CSensorFile::CountRecords(int64_t size, std::string_view head)
{
    if (size < kHeaderSize || head.substr(0, kMagic.size()) != kMagic)
        return -1;
    return (size - kHeaderSize) / kRecordSize;
}

int32_t CSensorFile::Append(const std::filesystem::path& root, const std::filesystem::path& path,
                            const SensorSample& sample, std::string* why)
{
    auto fail = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return -1;
    };
    CHistoryLock lock(root);
    errno = 0;
    platform::BinaryFile file(path, platform::BinaryFile::kCreate);
    int64_t size = file.Size();
    if (!file.IsOpen() || size < 0)
        return fail(CTraceLog::SystemReason("cannot be opened"));
    std::string bytes;
    int64_t count = 0;
    if (size == 0) {
        bytes = kMagic;
    } else {
        count = CountRecords(size, file.ReadFrom(0, kMagic.size()));
        if (count < 0)
            return fail("is not a sensor file");
        if (count >= INT32_MAX)
            return fail("is full");
    }
    // Written after the whole records, over any part of one.
    const int64_t offset = size == 0 ? 0 : kHeaderSize + count * kRecordSize;
    std::size_t at = bytes.size();
    bytes.resize(at + kRecordSize);
    Encode(sample, reinterpret_cast<uint8_t*>(bytes.data() + at));
    errno = 0;
    if (!file.WriteAt(offset, bytes.data(), bytes.size())) {
        std::string reason = CTraceLog::SystemReason("cannot be written");
        file.Truncate(offset);
        return fail(std::move(reason));
    }
    return static_cast<int32_t>(count);
}
