#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plant/store/TextTable.h"
#include "plant/Records.h"
#include "platform/Text.h"
#include "platform/Time.h"

// The rows of the error history list: read from an error history file or from
// the CSV its export writes, and that export. No window here.
class CErrorLogTable {
public:
    static constexpr int kColumns = 6;
    static constexpr std::string_view kMagic = "Error History000";
    // Longest CSV field kept.
    static constexpr std::size_t kMaxField = 79;
    using Row = std::array<std::string, kColumns>;

    enum class Result { Ok, BadMagic };

    // "%s (%s)": the long and the short text of the lowest set bit.
    static std::string GetErrorText(uint32_t errorBits, int language);
    // The value text of an event by its lowest set error bit.
    static std::string FormatErrorValue(int bit, const InvErrRecord& record);
    // Lowest set bit, -1 when none is set.
    static int LowestBit(uint32_t bits);
    static bool IsWarning(const InvErrRecord& record);

    // The records of an error history file's bytes, in file order.
    static std::vector<InvErrRecord> Records(std::string_view bytes);
    // The events of the file that started within from..to, as rows of kColumns.
    static Result LoadErrorFile(std::string_view bytes, CTime from, CTime to, int language, CTextTable* rows);
    // A field in double quotes (its quotes doubled, its line breaks kept) is
    // read as it was written; a field that does not begin with one is read as it stands.
    static void LoadCsv(std::string_view bytes, CTime from, CTime to, char separator, platform::Codepage legacy,
                        CTextTable* rows);
    // The CSV export of the events that started within from..to. A field
    // holding the separator, a double quote or a line break goes in double
    // quotes, its quotes doubled; every other field as it stands.
    static std::string ExportCsv(std::string_view bytes, CTime from, CTime to, int language, char separator);
};
