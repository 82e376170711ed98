#pragma once
// Invariants of the history and sensor files after repair and index upkeep.
// A broken one aborts the run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

class CStoreFuzzChecks {
public:
    static void Require(bool holds);
    // A file as a power cut may leave it: it has bytes, and where its header
    // belongs only zero bytes.
    static bool HeaderLost(std::string_view data, std::size_t headerSize);
    // The bytes a data file held are kept beside it as "<name>.noheader".
    static void KeptAside(const std::filesystem::path& data, std::string_view bytes);
    // Every whole record of a data file (after its header) is dated inside
    // the record range.
    static void RecordsInRange(std::string_view data, int headerSize, int recordSize);
    // The index covers every whole record of the data file, entry after
    // entry from record 0. With exact (an index built from nothing) each
    // entry also starts at the midnight of its first record's date, holds
    // only records of that period, and the next record is of another.
    static void IndexAgrees(int period, std::string_view data, std::string_view index, int headerSize,
                            int recordSize, bool exact);
};
