#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plant/Records.h"
#include "plant/store/HistoryFile.h"
#include "platform/BinaryFile.h"

// 1 when b lies in the same day, week (from Sunday 00:00), month or year as
// a, in local time; 0 otherwise and for any other period.
uint32_t IsSamePeriod(int period, CTime a, CTime b);

// Index files of history and sensor data: one 16-byte entry per run of
// records of one period. Callers hold the history lock.
class CHistoryIndex {
public:
    static constexpr int kEntrySize = 16;

    // Local midnight of t's date; t itself when its year has more than four digits.
    static CTime Midnight(CTime t);
    // The period holding t as [start, end), its ends found by date; false
    // for an unknown period or a year of more than four digits.
    static bool PeriodBounds(int period, CTime t, CTime* start, CTime* end);

    // Every whole entry of an index file; false when it does not open or ends
    // in a part of an entry.
    static bool Read(const std::filesystem::path& indexPath, std::vector<HistIndexEntry>* entries);
    static std::string Encode(const std::vector<HistIndexEntry>& entries);
    static void EncodeEntry(const HistIndexEntry& entry, uint8_t* out);
    static HistIndexEntry DecodeEntry(const uint8_t* in);
    // Writes a whole index through a temporary file (never named *.dat).
    static bool Write(const std::filesystem::path& indexPath, const std::vector<HistIndexEntry>& entries);
    // True when the entries can describe a data file of this many records:
    // the first begins at record 0, each begins where the one before ends and
    // holds at least one record, the last ends within the file, and every
    // period start lies in the record range (CRecordFile::RecordTimes).
    static bool Fits(const std::vector<HistIndexEntry>& entries, int64_t records,
                     const CRecordFile::TimeRange& times);

    enum class ScanResult {
        kDone,
        kUnreadable,  // a record could not be read
        kDamaged,     // a record's time lies outside the record range
    };
    // Carries entries over records [from, to) of a data file whose records
    // begin with their time: a record of the last entry's period joins it,
    // any other opens an entry at the midnight of its date. Stops at the
    // first record dated outside the record range.
    static ScanResult Scan(int period, const platform::BinaryFile& data, int64_t headerSize, int recordSize,
                           int32_t from, int32_t to, std::vector<HistIndexEntry>* entries);
    // Time of record i of a data file.
    static bool RecordTime(const platform::BinaryFile& data, int64_t headerSize, int recordSize, int32_t i, CTime* t);
};
