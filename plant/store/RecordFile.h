#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/BinaryFile.h"

// History and sensor data files: a fixed header, then fixed-size records
// that each begin with their time (8 bytes, little-endian).
class CRecordFile {
public:
    struct Repair {
        int64_t cutBytes = 0;  // a partial record cut from the end
        int64_t dropped = 0;   // records whose time lies outside the record range
        bool failed = false;   // the file could not be rewritten; it stays as it was
        bool Changed() const { return !failed && (cutBytes > 0 || dropped > 0); }
    };

    // Whole records of a file of this size; 0 when it is not longer than its header.
    static int64_t WholeRecords(int64_t size, int headerSize, int recordSize);
    // Keeps the header and the whole records (with dropBadTimes, only those
    // whose time lies in the record range) and, when anything goes, rewrites
    // the file through a temporary file that reaches the disk before it
    // replaces the old one. The caller holds the history lock.
    static Repair RepairFile(const std::filesystem::path& path, int headerSize, int recordSize, bool dropBadTimes);
    // The same on the file already open for reading at path.
    static Repair RepairFile(const platform::BinaryFile& file, const std::filesystem::path& path, int headerSize,
                             int recordSize, bool dropBadTimes);
};
