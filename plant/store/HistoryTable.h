#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plant/store/TextTable.h"
#include "platform/Text.h"
#include "platform/Time.h"

// The rows of the history export list and the files behind them: history data
// files and the CSV files the export writes, read into rows of 28 texts, and
// the CSV and raw exports. No window here, so the parsing runs anywhere.
class CHistoryTable {
public:
    static constexpr int kColumns = 28;
    // Longest CSV line read, line end not counted; a longer one is skipped.
    static constexpr std::size_t kMaxCsvLine = 254;
    static constexpr std::string_view kMagic = "Log File00000000";
    static constexpr int kOldRecordSize = 44;

    using Row = std::array<std::string, kColumns>;
    // Called with the rows (or records) done so far, every tenth one.
    using Progress = std::function<void(int count)>;

    enum class Result { Ok, NotOpen, BadFormat, BadHeader, BadYear, SameFile, WriteFailed };

    // The records of a history file in a range, kept as the file's bytes and
    // the number of each record listed: a row's texts are made when asked for.
    struct Listing {
        std::string bytes;
        int recordSize = 0;
        std::vector<uint32_t> records;

        std::size_t RowCount() const { return records.size(); }
        std::string Cell(std::size_t row, int column) const;
    };

    // The text of one value by its data-item code.
    static std::string FormatFieldValue(int code, int32_t value);
    static void AppendFieldValue(std::string* out, int code, int32_t value);

    // From a history data file's bytes: the records from..to (both included).
    static Result LoadHistory(std::string bytes, CTime from, CTime to, Listing* listing, const Progress& progress = {});
    static Result LoadHistory(std::string_view bytes, CTime from, CTime to, std::vector<Row>* rows);
    // From a CSV file's bytes: the lines whose date (at 00:00:01) lies in
    // from..to. A file without our title line is BadFormat; bad lines are skipped.
    static Result LoadCsv(std::string_view bytes, CTime from, CTime to, char separator, platform::Codepage legacy,
                          CTextTable* rows, const Progress& progress = {});
    static Result LoadCsv(std::string_view bytes, CTime from, CTime to, char separator, platform::Codepage legacy,
                          std::vector<Row>* rows);
    // One CSV data line into a row; false when the line is skipped.
    static bool ParseCsvLine(std::string_view line, CTime from, CTime to, char separator, Row* row);

    // The export of a history file's bytes: CSV (title line by the file's
    // version, dates day first for German) or the raw records in range.
    // sensor: the bytes of a sensor file to pair with the records, or empty.
    // The bytes go to out as they are made, in pieces of about chunk bytes;
    // an out that returns false ends the export with WriteFailed.
    using Sink = std::function<bool(std::string_view bytes)>;
    static Result Export(std::string_view bytes, std::string_view sensor, CTime from, CTime to, bool raw,
                         bool german, char separator, const Sink& out, int* count, const Progress& progress = {},
                         std::size_t chunk = std::size_t(1) << 20);
    static Result Export(std::string_view bytes, std::string_view sensor, CTime from, CTime to, bool raw,
                         bool german, char separator, std::string* out, int* count);

    // Record size of a history file's bytes: 84, 48, or 44 for any other
    // version (counted from offset 0); 0 when it is no history file.
    static int RecordSizeOf(std::string_view bytes);
    static int64_t FirstRecordOffset(int recordSize) { return recordSize == kOldRecordSize ? 0 : 64; }

    // The folder whose history lock guards a file: the one that holds its
    // HistLog folder, else the file's own folder.
    static std::filesystem::path LockRoot(const std::filesystem::path& file);
    // The whole file; false when it does not open.
    static bool ReadFile(const std::filesystem::path& file, std::string* bytes);
    // The whole file read under that lock; false when it does not open.
    static bool ReadLocked(const std::filesystem::path& file, std::string* bytes);

    // A day's local time: the day of seconds at hour:minute:second.
    static CTime DayAt(int64_t seconds, int hour, int minute, int second);
    // A title pattern with each "%c" replaced by the separator.
    static std::string FillSeparator(std::string_view pattern, char separator);
    // Whether text holds part (given in capitals) without regard to case.
    static bool ContainsNoCase(std::string_view text, std::string_view upperPart);

    // The time as the CSV writes it: year first, or day first for German.
    static std::string CsvTime(CTime t, bool german);
    static void AppendCsvTime(std::string* out, CTime t, bool german);
    // printf's "%<width>lld" (or "%0<width>lld" with zeroPad) appended.
    static void AppendNumber(std::string* out, int64_t value, int width, bool zeroPad = false);
};
