// History data and index files as a damaged disk may leave them, kept by
// the upkeep with its memo over several passes, with appends, a cut and a
// lost index between them: whenever the memo would leave the file out, a
// visit would change nothing, so leaving it out gives what visiting gives.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/support/StoreFuzzChecks.h"
#include "fuzz/support/StoreFuzzFolder.h"
#include "fuzz/support/StoreFuzzInput.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/UpkeepMemo.h"
#include "platform/LittleEndian.h"

namespace {

// Choices: bits 0-1 the period; bit 2 append a record before the second
// pass, bits 3-5 how far after the newest record; bit 6 lose the index
// before the fourth pass; bit 7 cut the data file's last 10 bytes before it.
constexpr uint8_t kAppend = 1 << 2, kLoseIndex = 1 << 6, kCut = 1 << 7;
constexpr int64_t kAfter[8] = {1, 3600, 86400, 3 * 86400, 8 * 86400, 40 * 86400, 400 * 86400, -86400};

using Checks = CStoreFuzzChecks;

CTime Newest(const std::string& data)
{
    const int size = CHistoryFile::RecordSizeOfHeader(std::string_view(data).substr(0, 20));
    if (size == 0 || data.size() < static_cast<std::size_t>(CHistoryFile::kHeaderSize + size))
        return CTime(2024, 6, 1, 12, 0, 0);
    const std::size_t last = CHistoryFile::kHeaderSize + (data.size() - CHistoryFile::kHeaderSize) / size * size - size;
    return CTime(platform::GetLE<int64_t>(reinterpret_cast<const uint8_t*>(data.data() + last)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    CStoreFuzzFolder& folder = CStoreFuzzFolder::Get();
    const CStoreFuzzInput input(bytes, size);
    const uint8_t choices = input.Choices();
    const int period = choices & 3;
    const std::filesystem::path data = CHistoryFile::DataPath(folder.Root(), period, SerialBytesOfText("S1"));
    const std::filesystem::path index = CRecordFile::IndexPath(data);
    folder.Begin(data, input.First(), input.Rest());

    CUpkeepMemo memo;
    for (int pass = 0; pass < 5; ++pass) {
        if (pass == 1 && (choices & kAppend)) {
            HistRecord record{};
            record.time = Newest(CStoreFuzzFolder::Read(data)) + kAfter[(choices >> 3) & 7];
            CHistoryFile::Append(folder.Root(), data, false, record);
        }
        if (pass == 3 && (choices & kLoseIndex))
            std::filesystem::remove(index);
        if (pass == 3 && (choices & kCut) && std::filesystem::exists(data) && std::filesystem::file_size(data) > 10)
            std::filesystem::resize_file(data, std::filesystem::file_size(data) - 10);
        MaintainHistoryPeriod(period, folder.Root(), &memo);
        if (!memo.Unchanged(data))
            continue;
        const std::string dataBefore = CStoreFuzzFolder::Read(data), indexBefore = CStoreFuzzFolder::Read(index);
        const bool hadIndex = std::filesystem::exists(index);
        MaintainHistoryPeriod(period, folder.Root());
        Checks::Require(CStoreFuzzFolder::Read(data) == dataBefore && CStoreFuzzFolder::Read(index) == indexBefore
                        && std::filesystem::exists(index) == hadIndex);
        Checks::Require(memo.Unchanged(data));
    }
    return 0;
}
