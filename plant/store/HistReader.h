#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "plant/Records.h"

// File access shared by the history graphs. Every operation opens, reads and
// closes its file under the history lock of the root folder; counts read
// from a file are checked against what the file holds and the buffer takes.
// A record or entry dated outside the record range (CRecordFile::RecordTimes)
// is damage and never reaches a graph, so that no calendar arithmetic of the
// graphs sees a time that could overflow it.
class CHistReader {
public:
    // Records one load may bring into a graph's buffer.
    static constexpr int kMaxRecords = 10240;

    // Whole entries of an index file up to the first dated outside the
    // record range (a part of an entry at its end is left out); false when
    // the file does not open.
    static bool ReadEntries(const std::filesystem::path& root, const std::filesystem::path& indexPath,
                            std::vector<HistIndexEntry>* entries);
    // Entry k of an index file; false when it does not open, has no entry
    // k, or entry k is dated outside the record range.
    static bool ReadEntry(const std::filesystem::path& root, const std::filesystem::path& indexPath, int k,
                          HistIndexEntry* entry);
    // Loads up to count records from record first of a history data file
    // into out (cleared first, at most kMaxRecords): the count is cut to the
    // records the file holds, and records dated outside the record range are
    // left out. -1 when the file does not open or its header is not a
    // history file's; else the number of records loaded.
    static int LoadRecords(const std::filesystem::path& root, const std::filesystem::path& dataPath, int32_t first,
                           int32_t count, std::vector<HistRecord>* out);
    // The same for a sensor file ("SenDataV11").
    static int LoadSensors(const std::filesystem::path& root, const std::filesystem::path& dataPath, int32_t first,
                           int32_t count, std::vector<SensorSample>* out);
    // Builds the index of a history data file anew from its first record,
    // after the upkeep's repair (a partial record cut, records dated outside
    // the record range taken out); false when the data file is not a history
    // file of ours or holds no record, or the index was not written.
    static bool RebuildIndex(const std::filesystem::path& root, int period, const std::filesystem::path& dataPath);
};
