#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/BinaryFile.h"
#include "platform/Time.h"

// Data files of a fixed header, then fixed-size records: the history and
// sensor files, whose records each begin with their time (8 bytes,
// little-endian), and the error history, whose appends open it here.
class CRecordFile {
public:
    // The index file beside a data file: ".dat" becomes ".idx".
    static std::filesystem::path IndexPath(const std::filesystem::path& dataPath);

    // The times a record may carry: 2000-01-01 00:00 to 2100-01-01 00:00
    // local time, both included. The recorder writes no other; one found in
    // a file is damage, and no calendar arithmetic is done on it.
    struct TimeRange {
        CTime first, last;
        bool Holds(CTime t) const { return first <= t && t <= last; }
    };
    static TimeRange RecordTimes();

    struct Repair {
        int64_t cutBytes = 0;  // a partial record cut from the end
        int64_t dropped = 0;   // records whose time lies outside the record range
        bool failed = false;   // the file could not be rewritten; it stays as it was
        std::string why;       // then: what failed, with the system's reason
        bool Changed() const { return !failed && (cutBytes > 0 || dropped > 0); }
    };

    // What an append finds where a file's header belongs (head: its first
    // bytes, up to a header's length, of size in all).
    enum class Head {
        kWhole,    // a header's length of bytes, for the caller to check
        kCut,      // no bytes, or a prefix of header: written whole with the record
        kLost,     // only zero bytes, as a power cut leaves a file: set aside
        kForeign,  // anything else: not ours, left alone
    };
    static Head Classify(std::string_view head, int64_t size, std::string_view header);
    // Renames a data file whose header was lost to a name of its own beside
    // it ("<name>.noheader", numbered when that is taken), which no reader
    // takes for a data file, so that its bytes stay and a new file can begin;
    // removes its index and traces it. False with the reason in why. The
    // caller holds the history lock.
    static bool SetAside(const std::filesystem::path& root, const std::filesystem::path& path, std::string* why);

    // A data file opened for an append (created when missing) with what
    // lies where its header belongs. A file whose header was lost has been
    // set aside, and a new, empty one opened in its place (kind kCut).
    struct ForAppend {
        platform::BinaryFile file;
        int64_t size = 0;
        std::string head;  // the first bytes, up to a header's length
        Head kind = Head::kCut;
    };
    // False with the system's reason in why. The caller holds the history lock.
    static bool OpenForAppend(const std::filesystem::path& root, const std::filesystem::path& path,
                              std::string_view header, ForAppend* out, std::string* why);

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
