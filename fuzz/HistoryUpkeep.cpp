// History data and index files as a damaged disk may leave them: the upkeep
// (repair and index rebuild), an append, and today's peaks read from them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/support/StoreFuzzChecks.h"
#include "fuzz/support/StoreFuzzFolder.h"
#include "fuzz/support/StoreFuzzInput.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryMaint.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

namespace {

// Choices: bits 0-1 the period; bit 2 append a record first (bit 3: a
// three-phase one); bit 4 date the index's last entry today for the peaks.
constexpr uint8_t kAppend = 1 << 2, kThreePhase = 1 << 3, kToday = 1 << 4;

using Checks = CStoreFuzzChecks;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CStoreFuzzFolder& folder = CStoreFuzzFolder::Get();
    CCorvantaDoc& doc = folder.Doc();
    const CStoreFuzzInput input(bytes, size);
    const int period = input.Choices() & 3;
    const std::filesystem::path data = CHistoryFile::DataPath(folder.Root(), period, SerialBytesOfText("S1"));
    const std::filesystem::path index = CRecordFile::IndexPath(data);
    std::string indexBytes(input.Rest());
    if (period == kPeriodDaily && (input.Choices() & kToday) && indexBytes.size() >= CHistoryIndex::kEntrySize) {
        const int64_t today = CHistoryIndex::Midnight(CTime::GetCurrentTime()).GetTime();
        platform::PutLE(reinterpret_cast<uint8_t*>(indexBytes.data() + indexBytes.size() / 16 * 16 - 16), today);
    }
    folder.Begin(data, input.First(), indexBytes);

    // A reader of the files as they are.
    if (period == kPeriodDaily) {
        InvRecord& inv = doc.inverters[0];
        platform::CopyField(inv.serial, "S1");
        HistRecord peak;
        doc.GetDailyPeak(&inv, &peak);
    }

    const std::string before = CStoreFuzzFolder::Read(data);
    const int sizeBefore = CHistoryFile::RecordSizeOfHeader(std::string_view(before).substr(0, 20));
    if (input.Choices() & kAppend) {
        HistRecord record{};
        record.time = CTime(2024, 6, 1, 12, 0, 0);
        record.Pac = 4321;
        const bool three = input.Choices() & kThreePhase;
        const bool appended = CHistoryFile::Append(folder.Root(), data, three, record);
        const std::string after = CStoreFuzzFolder::Read(data);
        if (sizeBefore > 0 && before.size() >= CHistoryFile::kHeaderSize) {
            // A history file: the record follows its whole records, at its own size.
            Checks::Require(appended);
            const std::size_t whole = (before.size() - CHistoryFile::kHeaderSize) / sizeBefore;
            Checks::Require(after.size() == CHistoryFile::kHeaderSize + (whole + 1) * sizeBefore);
            Checks::Require(after.compare(0, after.size() - sizeBefore, before, 0, after.size() - sizeBefore) == 0);
            const HistRecord back = CHistoryFile::Decode(
                reinterpret_cast<const uint8_t*>(after.data() + after.size() - sizeBefore), sizeBefore);
            Checks::Require(back.time == record.time && back.Pac == record.Pac);
        } else if (Checks::HeaderLost(before, CHistoryFile::kHeaderSize)) {
            // Set aside whole; the record begins a new file.
            Checks::Require(appended);
            Checks::KeptAside(data, before);
            Checks::Require(after.size() == CHistoryFile::kHeaderSize + (three ? 84u : 48u));
            Checks::Require(after.compare(0, CHistoryFile::kHeaderSize, CHistoryFile::Header(three)) == 0);
        } else if (!appended) {
            Checks::Require(after == before);  // not ours: left alone
        }
    }

    // Three passes over the index as it was, then one without it: an index
    // that fits is kept and only carried on (the records it covers are not
    // read again); one built from nothing has read every record.
    const std::string current = CStoreFuzzFolder::Read(data);
    if (Checks::HeaderLost(current, CHistoryFile::kHeaderSize)) {
        // Set aside whole with its index: the next append begins a new file.
        MaintainHistoryPeriod(period, folder.Root());
        Checks::KeptAside(data, current);
        Checks::Require(!std::filesystem::exists(data) && !std::filesystem::exists(index));
        return 0;
    }
    // The upkeep goes by the version alone; any other is read as 48-byte records.
    const int versionSize =
        current.size() >= 20 ? CHistoryFile::RecordSizeOf(std::string_view(current).substr(16, 4)) : 0;
    const bool known = versionSize > 0;
    const int recordSize = known ? versionSize : CHistoryFile::kRecordSize;
    for (int pass = 0; pass < 4; ++pass) {
        const bool fromNothing = pass == 3;
        if (fromNothing)
            std::filesystem::remove(index);
        const std::string dataBefore = CStoreFuzzFolder::Read(data);
        const std::string indexBefore = CStoreFuzzFolder::Read(index);
        MaintainHistoryPeriod(period, folder.Root());
        const std::string dataNow = CStoreFuzzFolder::Read(data);
        const std::string indexNow = CStoreFuzzFolder::Read(index);
        if (known) {
            Checks::Require(dataNow.size() < CHistoryFile::kHeaderSize
                            || (dataNow.size() - CHistoryFile::kHeaderSize) % recordSize == 0);
        } else {
            Checks::Require(dataNow == dataBefore);  // a version we do not know is not repaired
        }
        const int64_t records = dataNow.size() > CHistoryFile::kHeaderSize
                                    ? (dataNow.size() - CHistoryFile::kHeaderSize) / recordSize
                                    : 0;
        if (records == 0) {
            // No records: an old index stays, unless the repair took every record out.
            Checks::Require(indexNow == indexBefore || !std::filesystem::exists(index));
            continue;
        }
        if (known && fromNothing)
            Checks::RecordsInRange(dataNow, CHistoryFile::kHeaderSize, recordSize);
        if (!std::filesystem::exists(index)) {
            Checks::Require(!known);  // only a file we may not repair is left without an index
            continue;
        }
        Checks::IndexAgrees(period, dataNow, indexNow, CHistoryFile::kHeaderSize, recordSize, fromNothing);
        if (pass == 2)
            Checks::Require(dataNow == dataBefore && indexNow == indexBefore);
    }
    return 0;
}
