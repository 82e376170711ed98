#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "plant/Records.h"

// A DLU's sensor history file HistLog/<period>/Sensor/<serial>.dat:
// "SenDataV11", then 16-byte SensorSample records.
class CSensorFile {
public:
    static constexpr std::string_view kMagic = "SenDataV11";
    static constexpr int kHeaderSize = 10;
    static constexpr int kRecordSize = 16;

    static std::filesystem::path Path(const std::filesystem::path& root, int period, const SerialBytes& serial);
    static void Encode(const SensorSample& sample, uint8_t* out);
    static SensorSample Decode(const uint8_t* in);
    // Number of whole records of an open sensor file; -1 when it is not one.
    static int64_t CountRecords(int64_t size, std::string_view head);
    // Appends one record (the file is created with its name tag first, or
    // a tag cut short is completed; a file whose tag was lost is set aside
    // and a new one begun); gives the record's index, or -1 with the reason
    // in why. Takes the history lock of root.
    static int32_t Append(const std::filesystem::path& root, const std::filesystem::path& path,
                          const SensorSample& sample, std::string* why = nullptr);
    // Builds the index beside a sensor file anew; records dated outside the
    // record range are first taken out of the file. Takes the history lock.
    static void RebuildIndex(const std::filesystem::path& root, int period, const std::filesystem::path& path);
    // Adds the record just appended at recordIndex to the index; an index
    // that does not lead up to it is built anew. Takes the history lock.
    static void UpdateIndex(const std::filesystem::path& root, int period, const std::filesystem::path& path,
                            int32_t recordIndex);
};
