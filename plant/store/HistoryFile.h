#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "plant/Records.h"
#include "plant/store/RecordFile.h"

// An inverter's history data file HistLog/<period>/<serial>.dat: a 64-byte
// header ("Log File00000000", the version, 44 '0'), then records of 48 bytes
// (version "1.10") or 84 bytes (version "2.00").
class CHistoryFile {
public:
    static constexpr int kHeaderSize = 64;
    static constexpr int kRecordSize = 48;
    static constexpr int kRecordSize3P = 84;

    // "Daily", "Weekly", "Monthly", "Yearly"; empty for another period.
    static const char* FolderName(int period);
    // root/HistLog/<period folder>
    static std::filesystem::path Folder(const std::filesystem::path& root, int period);
    // The file name stem of a serial, from the device's own bytes, one name
    // per serial: printable ASCII but '/' and '\' as it is, every other byte
    // as the section sign (U+00A7) and two upper-case hex digits.
    static std::string FileStem(const SerialBytes& serial);
    static std::filesystem::path DataPath(const std::filesystem::path& root, int period, const SerialBytes& serial);

    static std::string Header(bool threePhase);
    // Record size of the version bytes: 48 for "1.10", 84 for "2.00", else 0.
    static int RecordSizeOf(std::string_view version);
    // Record size of an open file's header; 0 when the header is not ours.
    static int RecordSizeOfHeader(std::string_view header);

    static HistRecord FromSample(const InvSample& sample, const InvSample3P* block);
    static void Encode(const HistRecord& record, int recordSize, uint8_t* out);
    static HistRecord Decode(const uint8_t* in, int recordSize);

    // Appends one record in one write, creating the file with the header of
    // its kind first (or completing a header cut short). A partial record at
    // the end is overwritten; a file whose header was lost is set aside
    // (CRecordFile::SetAside) and a new one begun; any other file that is not
    // a history file is left alone. False, with the reason in why, when
    // nothing was written. Takes the history lock of root.
    static bool Append(const std::filesystem::path& root, const std::filesystem::path& dataPath, bool threePhase,
                       const HistRecord& record, std::string* why = nullptr);
};
