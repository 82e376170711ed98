#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "plant/Records.h"

// HistLog/InvErr.dat: a 64-byte header, then 48-byte fault and warning
// events in the order they opened. Every access holds the history lock.
class CErrorHistoryFile {
public:
    static constexpr int kHeaderSize = 64;
    static constexpr int kRecordSize = 48;

    explicit CErrorHistoryFile(const std::filesystem::path& root);

    const std::filesystem::path& Path() const { return m_path; }

    // Appends an event; gives its record number, or -1 with a reason in why.
    int32_t Append(const InvErrRecord& record, std::string* why);
    // Reads record number n; false when the file holds no such record.
    bool Read(int32_t n, InvErrRecord* record) const;
    // Overwrites record number n; gives 0, or -1 with a reason in why.
    int32_t Rewrite(int32_t n, const InvErrRecord& record, std::string* why);

    static std::string Header();
    static void Encode(const InvErrRecord& record, uint8_t* out);
    // The serial is read as device text (NormalizeSerial).
    static InvErrRecord Decode(const uint8_t* in);

private:
    std::filesystem::path m_root;
    std::filesystem::path m_path;
};
