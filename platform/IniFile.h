#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace platform {

// An INI profile file with the semantics programs of this kind rely on:
// section and key names match without regard to ASCII case, the first match
// wins, names and values are trimmed and matching quotes stripped; a missing
// key (or an empty value) gives the caller's default; integers read like atoi;
// a value ends at a zero byte or a carriage return.
// Names asked for are trimmed like the names in the file. A value that starts
// or ends with a blank, a tab or a quote is written in quotes, so it reads
// back as written; other values are written bare.
// A write replaces the value in place, or appends the key or the section; the
// file is created on the first write and rewritten whole through a temporary
// file and rename. Each file has one lock shared by every IniFile on it.
// Reads come from one parse of the file, made again only when the file on
// disk changed; a replaced file keeps the mode and owner of the old one.
class IniFile {
public:
    // One entry to write. An exact section is found only by its own letter
    // case, for names that must tell "abc" from "ABC"; it is written as a
    // section of its own when the file holds the name only in another case.
    struct Entry {
        std::string section, key, value;
        bool exactSection = false;
    };
    // An entry left out of a write, and why.
    struct Refusal {
        size_t index;
        std::string why;
    };

    explicit IniFile(std::filesystem::path path, Codepage legacy = Codepage::Windows1252);

    const std::filesystem::path& Path() const { return m_path; }
    void SetLegacyCodepage(Codepage legacy) { m_legacy = legacy; }
    Codepage LegacyCodepage() const { return m_legacy; }

    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // Values are returned as UTF-8; text in the legacy code page is converted.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;
    // True when the key was found (even with an empty value).
    bool HasKey(std::string_view section, std::string_view key) const;
    // The value as the file holds it (not decoded); false when the key is
    // missing. exactCase: the section is matched with regard to case.
    bool Lookup(std::string_view section, std::string_view key, std::string& value, bool exactCase = false) const;

    // False when nothing was written: the file could not be read or replaced,
    // or a name or the value holds a line break or a zero byte; why (when
    // given) then says which.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* why = nullptr);
    bool WriteInt(std::string_view section, std::string_view key, int value, std::string* why = nullptr);
    // Writes the entries in their order (a later one of the same key wins)
    // as one replacement of the file, the same file that writing them one by
    // one gives. An entry whose names or value cannot be stored is left out
    // and named in refused. False when the file could not be read or
    // replaced: nothing was written and why says why.
    bool WriteEntries(const std::vector<Entry>& entries, std::string* why = nullptr,
                      std::vector<Refusal>* refused = nullptr);
    // Why the file could not be read at the last read (empty when it could,
    // or when there is none).
    std::string ReadError() const;
    // Lines of the file that are no setting: not blank, no comment, no
    // section header and no key=value inside a section.
    size_t StrayLines() const;

    // True when two section or key names are one name to the file.
    static bool SameName(std::string_view a, std::string_view b);
    // The same for section names, with regard to case when exactCase.
    static bool SameSection(std::string_view a, std::string_view b, bool exactCase);

    // atoi: optional blanks, sign, leading decimal digits; anything else reads as 0.
    static int ParseInt(std::string_view text);

private:
    struct Parsed;

    std::filesystem::path m_path;
    Codepage m_legacy;
    // The file as last read or written, shared by copies; guarded by the file's lock.
    std::shared_ptr<Parsed> m_parsed;
};

} // namespace platform
