#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

// An INI profile file with the semantics programs of this kind rely on:
// section and key names match without regard to ASCII case, the first match
// wins, names and values are trimmed and matching quotes stripped; a missing
// key (or an empty value) gives the caller's default; integers read like atoi;
// a value ends at a zero byte.
// Names asked for are trimmed like the names in the file. A value that starts
// or ends with a blank, a tab or a quote is written in quotes, so it reads
// back as written; other values are written bare.
// A write replaces the value in place, or appends the key or the section; the
// file is created on the first write and rewritten whole through a temporary
// file and rename. Each file has one lock shared by every IniFile on it.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path, Codepage legacy = Codepage::Windows1252);

    const std::filesystem::path& Path() const { return m_path; }
    void SetLegacyCodepage(Codepage legacy) { m_legacy = legacy; }

    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // Values are returned as UTF-8; text in the legacy code page is converted.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;
    // True when the key was found (even with an empty value).
    bool HasKey(std::string_view section, std::string_view key) const;

    // False when nothing was written: the file could not be read or replaced,
    // or a name or the value holds a line break or a zero byte; why (when
    // given) then says which.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* why = nullptr);
    bool WriteInt(std::string_view section, std::string_view key, int value, std::string* why = nullptr);

    // atoi: optional blanks, sign, leading decimal digits; anything else reads as 0.
    static int ParseInt(std::string_view text);

private:
    bool Lookup(std::string_view section, std::string_view key, std::string& value) const;
    bool Write(std::string_view section, std::string_view key, std::string_view value, std::string& why);

    std::filesystem::path m_path;
    Codepage m_legacy;
};

} // namespace platform
