#include "plant/store/ErrorHistoryFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "plant/store/HistoryLock.h"
#include "plant/store/RecordFile.h"
#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

using platform::GetLE;
using platform::PutLE;

namespace {

constexpr char kMagic[] = "Error History0001.10";  // magic and version
constexpr std::size_t kMagicSize = sizeof kMagic - 1;

// Number of whole records, or -1 (with the reason) when the file is not ours
// to write. A partial record at the end (a write cut short) is not counted;
// its size goes to partial. A header cut short (the first write interrupted)
// holds no record: the next append writes the header whole.
int64_t CountRecords(const platform::BinaryFile& file, std::string* why, int64_t* partial = nullptr)
{
    const int64_t size = file.Size();
    if (size == 0)
        return 0;
    if (size > 0 && size < CErrorHistoryFile::kHeaderSize) {
        const std::string head = file.ReadFrom(0);
        if (static_cast<int64_t>(head.size()) == size && CErrorHistoryFile::Header().starts_with(head))
            return 0;
    }
    char head[kMagicSize];
    if (size < CErrorHistoryFile::kHeaderSize || !file.ReadAt(0, head, sizeof head)
        || std::memcmp(head, kMagic, kMagicSize) != 0) {
        if (why)
            *why = "has a foreign header";
        return -1;
    }
    if (partial)
        *partial = (size - CErrorHistoryFile::kHeaderSize) % CErrorHistoryFile::kRecordSize;
    return (size - CErrorHistoryFile::kHeaderSize) / CErrorHistoryFile::kRecordSize;
}

} // namespace

CErrorHistoryFile::CErrorHistoryFile(const std::filesystem::path& root)
    : m_root(root), m_path(root / "HistLog" / "InvErr.dat")
{
}

std::string CErrorHistoryFile::Header()
{
    return std::string(kMagic) + std::string(44, '0');
}

void CErrorHistoryFile::Encode(const InvErrRecord& r, uint8_t* out)
{
    std::memcpy(out, r.serial, 16);
    PutLE(out + 16, r.start);
    PutLE(out + 24, r.end);
    PutLE(out + 32, r.code);
    PutLE(out + 34, r.pad1);
    PutLE(out + 36, r.errorBits);
    PutLE(out + 40, r.value1);
    PutLE(out + 42, r.value2);
    PutLE(out + 44, r.value3);
    PutLE(out + 46, r.pad2);
}

InvErrRecord CErrorHistoryFile::Decode(const uint8_t* in)
{
    InvErrRecord r{};
    // Older versions wrote serials as the device sent them: read as device
    // text, a control byte among them shown as '?' so that the event still
    // names its inverter.
    char sent[16];
    std::memcpy(sent, in, sizeof sent);
    for (char& c : sent) {
        if (c == '\0')
            break;
        if (platform::IsControlByte(c))
            c = '?';
    }
    NormalizeSerial(r.serial, sent, sizeof sent);
    r.start = GetLE<int64_t>(in + 16);
    r.end = GetLE<int64_t>(in + 24);
    r.code = GetLE<uint16_t>(in + 32);
    r.pad1 = GetLE<uint16_t>(in + 34);
    r.errorBits = GetLE<uint32_t>(in + 36);
    r.value1 = GetLE<uint16_t>(in + 40);
    r.value2 = GetLE<uint16_t>(in + 42);
    r.value3 = GetLE<uint16_t>(in + 44);
    r.pad2 = GetLE<uint16_t>(in + 46);
    return r;
}

int32_t CErrorHistoryFile::Append(const InvErrRecord& record, std::string* why)
{
    CHistoryLock lock(m_root);
    // A file whose header a power cut left as zero bytes is set aside, as a
    // history file is, so that events go on being recorded.
    CRecordFile::ForAppend opened;
    if (!CRecordFile::OpenForAppend(m_root, m_path, Header(), &opened, why))
        return -1;
    platform::BinaryFile& file = opened.file;
    int64_t partial = 0;
    int64_t count = CountRecords(file, why, &partial);
    if (count < 0 || count >= INT32_MAX)
        return -1;
    if (partial > 0) {
        // A write cut short (a power cut): the whole records stay, the event follows them.
        if (!file.Truncate(kHeaderSize + count * kRecordSize)) {
            if (why)
                *why = "ends in a partial record that cannot be cut";
            return -1;
        }
        CTraceLog::Append(m_root, "HistLog/InvErr.dat ended in a partial record: "
                                      + std::to_string(partial) + " bytes cut\n");
    }
    std::string bytes = count == 0 ? Header() : std::string();
    std::size_t at = bytes.size();
    bytes.resize(at + kRecordSize);
    Encode(record, reinterpret_cast<uint8_t*>(bytes.data() + at));
    // The record number comes from the length found under the lock.
    int64_t offset = count == 0 ? 0 : kHeaderSize + count * kRecordSize;
    errno = 0;
    if (!file.WriteAt(offset, bytes.data(), bytes.size())) {
        const std::string reason = platform::SystemReason("cannot be written");
        file.Truncate(offset);
        if (why)
            *why = reason;
        return -1;
    }
    return static_cast<int32_t>(count);
}

bool CErrorHistoryFile::Read(int32_t n, InvErrRecord* record) const
{
    CHistoryLock lock(m_root);
    platform::BinaryFile file(m_path, platform::BinaryFile::kRead);
    uint8_t bytes[kRecordSize];
    if (!record || n < 0 || CountRecords(file, nullptr) <= n
        || !file.ReadAt(kHeaderSize + int64_t{n} * kRecordSize, bytes, sizeof bytes))
        return false;
    *record = Decode(bytes);
    return true;
}

int32_t CErrorHistoryFile::Rewrite(int32_t n, const InvErrRecord& record, std::string* why)
{
    CHistoryLock lock(m_root);
    errno = 0;
    platform::BinaryFile file(m_path, platform::BinaryFile::kReadWrite);
    if (!file.IsOpen()) {
        if (why)
            *why = platform::SystemReason("cannot be opened");
        return -1;
    }
    int64_t count = CountRecords(file, why);
    if (count < 0)
        return -1;
    if (n < 0 || n >= count) {
        if (why)
            *why = "has no record " + std::to_string(n);
        return -1;
    }
    uint8_t bytes[kRecordSize];
    Encode(record, bytes);
    errno = 0;
    if (!file.WriteAt(kHeaderSize + int64_t{n} * kRecordSize, bytes, sizeof bytes)) {
        if (why)
            *why = platform::SystemReason("cannot be written");
        return -1;
    }
    return 0;
}
