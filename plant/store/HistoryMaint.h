#pragma once
// Upkeep of the history files: the start-up clean-up of the index files, the
// repair of a partial record at a data file's end, the index rebuild, and
// the worker that runs both over every period folder.
#include <cstdint>
#include <filesystem>
#include <string>

#include "plant/store/RecordFile.h"

#include "platform/Event.h"

class CUpkeepMemo;

// Deletes every history index file (*.idx) of the four period folders under
// root; the sensor indexes stay. The next upkeep pass builds them anew.
void DeleteHistoryIndexes(const std::filesystem::path& root);
// One pass at once, then one every periodMs, until stop is set. The passes
// after the first leave out the files that the one before left unchanged.
void HistMaintThreadProc(const std::filesystem::path& root, const platform::Event& stop, int periodMs);
// Repairs and re-indexes every *.dat file of one period folder, each under
// the history lock; what it changes or cannot do goes to the trace log.
// With a memo, a file (and its index) exactly as an earlier pass with that
// memo left it is not opened; a file that ends its visit settled (a second
// visit would change nothing) is remembered, any other is forgotten.
void MaintainHistoryPeriod(int period, const std::filesystem::path& root, CUpkeepMemo* memo = nullptr);
// Cuts a partial record from a data file's end through a temporary file;
// with dropBadTimes also every record dated outside the record range. A
// file of a version we do not know is left alone. The caller holds the
// history lock.
CRecordFile::Repair RepairHistoryFile(const std::filesystem::path& dataPath, bool dropBadTimes = false);

enum class IndexResult {
    kDone,        // up to date, or nothing to index
    kDamaged,     // a record is dated outside the record range; the index is removed
    kNotWritten,  // the index could not be written (why says so)
};
// The trace lines of the upkeep: what a repair removed (or that it could
// not rewrite the file), and an index that was not written (once, until it
// is written again).
void TraceRepair(const std::filesystem::path& root, const std::filesystem::path& dataPath,
                 const CRecordFile::Repair& repair);
void TraceIndexResult(const std::filesystem::path& root, const std::filesystem::path& indexPath, IndexResult result,
                      const std::string& why);
// One visit of the upkeep to a data file: a partial record at its end is
// cut, its index brought up to date, and when a record is dated outside the
// record range every such record is taken out and the index built again over
// the rest; what it changes or cannot do goes to the trace log. With anew,
// an index already there is not read: it is built from the first record.
// settled (when asked for): a second visit would change nothing. The caller
// holds the history lock.
IndexResult RepairAndIndexHistoryFile(const std::filesystem::path& root, int period,
                                      const std::filesystem::path& dataPath, const CRecordFile::TimeRange& times,
                                      bool anew = false, bool* settled = nullptr);
// Brings the index beside a data file up to date: on the fast path only the
// last entry is rewritten; a new period is scanned from the last entry's
// first record; an index that does not fit the data is built anew. The
// caller holds the history lock.
IndexResult RebuildHistoryIndex(int period, const std::filesystem::path& dataPath, std::string* why = nullptr);
