// Sensor history and index files as a damaged disk may leave them: the
// index rebuild (which takes out records dated outside any calendar), the
// update after an append, and the sensor writer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/StoreFuzzChecks.h"
#include "fuzz/support/StoreFuzzFolder.h"
#include "fuzz/support/StoreFuzzInput.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/SensorFile.h"
#include "platform/Text.h"

namespace {

using Checks = CStoreFuzzChecks;

bool IsSensorFile(const std::string& bytes)
{
    return CSensorFile::CountRecords(static_cast<int64_t>(bytes.size()), bytes) >= 0;
}

} // namespace

// Choices: bits 0-1 the period; bit 2 append a record and update the index
// first; bit 3 store a sensor sample through the writer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CStoreFuzzFolder& folder = CStoreFuzzFolder::Get();
    CCorvantaDoc& doc = folder.Doc();
    const CStoreFuzzInput input(bytes, size);
    const int period = input.Choices() & 3;
    const std::filesystem::path data = CSensorFile::Path(folder.Root(), period, SerialBytesOfText("D1"));
    const std::filesystem::path index = CRecordFile::IndexPath(data);
    folder.Begin(data, input.First(), input.Rest());

    if (input.Choices() & 4) {
        const std::string before = CStoreFuzzFolder::Read(data);
        const SensorSample sample{CTime(2024, 6, 1, 12, 0, 0), 800, -9999, 215, 190};
        const int32_t n = CSensorFile::Append(folder.Root(), data, sample);
        const std::string after = CStoreFuzzFolder::Read(data);
        // A tag cut short is completed; one that was lost is set aside and a new file begun.
        const bool lost = Checks::HeaderLost(before, CSensorFile::kHeaderSize);
        const bool cut = before.size() < CSensorFile::kHeaderSize && CSensorFile::kMagic.starts_with(before);
        if (lost)
            Checks::KeptAside(data, before);
        if (!lost && !cut && !IsSensorFile(before)) {
            Checks::Require(n == -1 && after == before);
            return 0;
        }
        const int64_t whole = lost || cut ? 0 : CSensorFile::CountRecords(static_cast<int64_t>(before.size()), before);
        Checks::Require(n == whole);
        Checks::Require(static_cast<int64_t>(after.size()) == CSensorFile::kHeaderSize + (whole + 1) * CSensorFile::kRecordSize);
        doc.UpdateSensorIndex(period, data, n);
        const std::string now = CStoreFuzzFolder::Read(data);
        Checks::IndexAgrees(period, now, CStoreFuzzFolder::Read(index), CSensorFile::kHeaderSize,
                            CSensorFile::kRecordSize, false);
    }
    if (input.Choices() & 8) {
        DluRecord& dlu = doc.dlus[0];
        dlu = DluRecord{};
        platform::CopyField(dlu.serial, "D1");
        const int16_t value = static_cast<int16_t>(input.Choices() << 4);
        for (int i = 0; i < 2; ++i) {
            SensorSample s{CTime(2024, 6, 1, 12, 0, 0) + 200 * i, value, value, value, -9999};
            doc.StoreSensorSample(&dlu, &s);
        }
    }

    // Built anew: every record it keeps is dated inside the record range,
    // and the index agrees with them.
    const std::string before = CStoreFuzzFolder::Read(data);
    doc.RebuildSensorIndex(period, data);
    const std::string after = CStoreFuzzFolder::Read(data);
    if (!IsSensorFile(before)) {
        Checks::Require(after == before);
        return 0;
    }
    Checks::RecordsInRange(after, CSensorFile::kHeaderSize, CSensorFile::kRecordSize);
    Checks::IndexAgrees(period, after, CStoreFuzzFolder::Read(index), CSensorFile::kHeaderSize,
                        CSensorFile::kRecordSize, true);
    return 0;
}
