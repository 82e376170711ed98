// CSV and history files as a user may pick them for the export dialog: any
// bytes are read as a CSV file and as a history file, and exported again.
// The same bytes as an error history file go out as its CSV and must read
// back as the list shows them, whatever the serials hold.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "plant/store/ErrorLogTable.h"
#include "plant/store/HistoryTable.h"
#include "lang/LangText.h"
#include "plant/store/ErrorHistoryFile.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Every event in range reads back as one row, the list's row (cut to the
// CSV's field length): serials are read as text, whatever the file holds.
void ErrorHistoryRoundTrip(std::string_view bytes, char separator)
{
    const CTime from(1980, 1, 1, 0, 0, 0), to(2099, 12, 31, 23, 59, 59);
    const std::string csv = CErrorLogTable::ExportCsv(bytes, from, to, kLangEnglish, separator);
    CTextTable readBack(CErrorLogTable::kColumns);
    CErrorLogTable::LoadCsv(csv, from, to, separator, platform::Codepage::Windows1252, &readBack);
    std::vector<InvErrRecord> inRange;
    for (const InvErrRecord& r : CErrorLogTable::Records(bytes))
        if (CTime(r.start) >= from && CTime(r.start) <= to)
            inRange.push_back(r);
    Check(readBack.RowCount() == inRange.size());

    // The list's rows: the file with our magic, events without a serial left out.
    std::string file(bytes);
    if (file.compare(0, CErrorLogTable::kMagic.size(), CErrorLogTable::kMagic) != 0)
        return;
    CTextTable listed(CErrorLogTable::kColumns);
    Check(CErrorLogTable::LoadErrorFile(file, from, to, kLangEnglish, &listed) == CErrorLogTable::Result::Ok);
    std::size_t row = 0;
    for (std::size_t r = 0; r < inRange.size(); ++r) {
        const std::string_view serial = platform::FieldText(inRange[r].serial);
        if (serial.empty())
            continue;
        Check(row < listed.RowCount());
        for (int c = 0; c < CErrorLogTable::kColumns; ++c) {
            const std::string want(platform::CutUtf8(listed.Cell(row, c), CErrorLogTable::kMaxField));
            const std::string_view got = readBack.Cell(r, c);
            // A warning's text goes out with a blank after it.
            Check(got == want || (c == 4 && got == std::string(platform::CutUtf8(want + " ", CErrorLogTable::kMaxField))));
        }
        ++row;
    }
    Check(row == listed.RowCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const char separator = (data[0] & 1) ? ';' : ',';
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const CTime from(1980, 1, 1, 0, 0, 0), to(2099, 12, 31, 23, 59, 59);

    std::vector<CHistoryTable::Row> rows;
    const auto csv = CHistoryTable::LoadCsv(bytes, from, to, separator,
                                            (data[0] & 2) ? platform::Codepage::Gbk : platform::Codepage::Windows1252,
                                            &rows);
    size_t lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    Check(csv == CHistoryTable::Result::Ok || rows.empty());
    Check(rows.size() <= lines);
    for (const auto& row : rows)
        for (const std::string& cell : row)
            Check(cell.size() <= 3 * CHistoryTable::kMaxCsvLine);  // legacy bytes widen up to three times

    // The same bytes as a history file, with the tail as its sensor file.
    const std::string_view sensor = bytes.substr(bytes.size() / 2);
    const auto hist = CHistoryTable::LoadHistory(bytes, from, to, &rows);
    const int recordSize = CHistoryTable::RecordSizeOf(bytes);
    const int64_t records =
        recordSize ? std::max<int64_t>(0, (int64_t(bytes.size()) - CHistoryTable::FirstRecordOffset(recordSize)) / recordSize)
                   : 0;
    Check(hist != CHistoryTable::Result::Ok || int64_t(rows.size()) <= records);
    for (bool raw : {false, true}) {
        std::string out;
        int count = 0;
        const auto result = CHistoryTable::Export(bytes, sensor, from, to, raw, data[0] & 4, separator, &out, &count);
        Check((result == CHistoryTable::Result::Ok) == (recordSize != 0));
        Check(count <= records);
        if (raw)
            Check(out.size() == size_t(count) * size_t(recordSize));
    }
    ErrorHistoryRoundTrip(bytes, separator);
    return 0;
}
