// HistLog/InvErr.dat as a damaged disk or another program may leave it: the
// error-history writer appends, reads and rewrites events in it, and the
// sample store follows faults into it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/support/StoreFuzzChecks.h"
#include "fuzz/support/StoreFuzzFolder.h"
#include "fuzz/support/StoreFuzzInput.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/ErrorHistoryFile.h"
#include "platform/Text.h"

namespace {

using Checks = CStoreFuzzChecks;
using File = CErrorHistoryFile;

// Whole records of a file we may write, or -1 when its header is foreign.
// A header cut short holds none.
int64_t WholeRecords(const std::string& bytes)
{
    if (bytes.size() < File::kHeaderSize && File::Header().starts_with(bytes))
        return 0;
    if (bytes.size() < File::kHeaderSize || bytes.compare(0, 20, File::Header(), 0, 20) != 0)
        return -1;
    return (bytes.size() - File::kHeaderSize) / File::kRecordSize;
}

// Only zero bytes where the header belongs: a power cut's leftover, which an
// append sets aside beside the file before it begins a new one.
bool HeaderLost(const std::string& bytes)
{
    const std::size_t head = std::min<std::size_t>(bytes.size(), File::kHeaderSize);
    return head > 0 && bytes.find_first_not_of('\0') >= head;
}

InvErrRecord Event(uint8_t step)
{
    InvErrRecord r{};
    platform::CopyField(r.serial, "E" + std::to_string(step));
    r.start = 1700000000 + step;
    r.end = CTime::Never().GetTime();
    r.code = step % 11;
    r.errorBits = 0x01010101u * step;
    return r;
}

bool Same(const InvErrRecord& a, const InvErrRecord& b)
{
    uint8_t x[File::kRecordSize], y[File::kRecordSize];
    File::Encode(a, x);
    File::Encode(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

} // namespace

// Choices: the number of samples for the sample store (low 3 bits). The
// rest holds steps of two bytes: an operation (append, read, rewrite, by
// the low 2 bits) and a record number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CStoreFuzzFolder& folder = CStoreFuzzFolder::Get();
    folder.Clear();
    const CStoreFuzzInput input(bytes, size);
    File file(folder.Root());
    CStoreFuzzFolder::Write(file.Path(), input.First());

    const std::string_view steps = input.Rest();
    for (std::size_t at = 0; at + 1 < steps.size() && at < 64; at += 2) {
        const auto op = static_cast<uint8_t>(steps[at]);
        const auto number = static_cast<int32_t>(static_cast<int8_t>(steps[at + 1]));
        const std::string before = CStoreFuzzFolder::Read(file.Path());
        const int64_t count = WholeRecords(before);
        std::string why;
        InvErrRecord read{};
        switch (op & 3) {
        case 0: {
            const InvErrRecord event = Event(op);
            const int32_t n = file.Append(event, &why);
            const std::string after = CStoreFuzzFolder::Read(file.Path());
            if (HeaderLost(before)) {
                std::string path = file.Path().string() + ".noheader";
                Checks::Require(n == 0 && CStoreFuzzFolder::Read(path) == before);  // no byte lost
                Checks::Require(after.size() == File::kHeaderSize + File::kRecordSize && file.Read(0, &read) &&
                                Same(read, event));
                break;
            }
            if (count < 0) {
                Checks::Require(n == -1 && after == before);  // a foreign header stays refused
                break;
            }
            // The whole records stay; the event follows them.
            Checks::Require(n == count);
            Checks::Require(static_cast<int64_t>(after.size()) == File::kHeaderSize + (count + 1) * File::kRecordSize);
            Checks::Require(count == 0 || after.compare(0, after.size() - File::kRecordSize, before, 0,
                                                        after.size() - File::kRecordSize) == 0);
            Checks::Require(file.Read(n, &read) && Same(read, event));
            break;
        }
        case 1:
            Checks::Require(file.Read(number, &read) == (count > 0 && number >= 0 && number < count));
            Checks::Require(CStoreFuzzFolder::Read(file.Path()) == before);
            break;
        default: {
            const InvErrRecord event = Event(op);
            const bool fits = count > 0 && number >= 0 && number < count;
            Checks::Require((file.Rewrite(number, event, &why) == 0) == fits);
            const std::string after = CStoreFuzzFolder::Read(file.Path());
            Checks::Require(after.size() == before.size());
            if (fits)
                Checks::Require(file.Read(number, &read) && Same(read, event));
            else
                Checks::Require(after == before);
            break;
        }
        }
    }

    // Faults followed by the sample store: opened, changed, closed.
    CCorvantaDoc& doc = folder.Doc();
    InvRecord& inv = doc.inverters[1];
    inv = InvRecord{};
    CCorvantaDoc::PrepareNewDevice(inv);
    platform::CopyField(inv.serial, "F1");
    const uint16_t modes[] = {2, 3, 1, 2, 0, 3, 3, 1};
    for (int i = 0; i < (input.Choices() & 7); ++i) {
        InvSample s{};
        s.time = CTime(1700000000 + 30 * i);
        s.mode = modes[i];
        s.warningCode = static_cast<uint16_t>(i * 3 % 12);
        s.errorBits = 1u << i;
        Checks::Require(doc.StoreSample(&inv, &s, nullptr) == 1);
        const std::string now = CStoreFuzzFolder::Read(file.Path());
        const int64_t count = WholeRecords(now);
        Checks::Require(count <= 0 || static_cast<int64_t>(now.size()) == File::kHeaderSize + count * File::kRecordSize);
    }
    return 0;
}
