// INI files written by others (Melrix.ini, the language files): every read
// gives UTF-8, and a write changes its own entry only, reads back as written
// and, done twice, leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/support/SettingsWorkDir.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

constexpr std::size_t kMaxNames = 12;
constexpr std::size_t kMaxLangText = 999;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Section names and keys as the file's lines spell them, plus the names that
// the language files and Melrix.ini are read with.
std::vector<std::pair<std::string, std::string>> NamesOf(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> names = {
        {"String", "IDS_MENU_FILE"}, {"Setting", "Language"}, {"Report Setting", "Password"}};
    std::string section;
    while (!text.empty() && names.size() < kMaxNames) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t first = line.find_first_not_of(" \t\r");
        std::size_t eq = line.find('=');
        if (first != std::string_view::npos && line[first] == '[') {
            std::size_t close = line.rfind(']');
            section = std::string(close > first ? line.substr(first + 1, close - first - 1) : line.substr(first + 1));
        } else if (eq != std::string_view::npos) {
            names.emplace_back(section, std::string(line.substr(0, eq)));
        }
    }
    return names;
}

struct Reading {
    bool has;
    std::string text;
    int number;
};

Reading Read(const platform::IniFile& ini, const std::string& section, const std::string& key)
{
    Reading r{ini.HasKey(section, key), ini.GetString(section, key, "\x01"), ini.GetInt(section, key, -7)};
    Check(platform::IsValidUtf8(r.text));
    Check(r.has || (r.text == "\x01" && r.number == -7));
    return r;
}

bool operator==(const Reading& a, const Reading& b)
{
    return a.has == b.has && a.text == b.text && a.number == b.number;
}

// The same name as the file compares it: without regard to ASCII case and outer blanks.
bool SameName(std::string_view a, std::string_view b)
{
    auto trim = [](std::string_view s) {
        std::size_t first = s.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos)
            return std::string_view();
        return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    };
    return platform::EqualsNoCase(trim(a), trim(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SettingsWorkDir here;
    if (size == 0)
        return 0;
    // The first byte picks the code page; the rest is the file.
    const platform::Codepage page = data[0] & 1 ? platform::Codepage::Gbk : platform::Codepage::Windows1252;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    SettingsWorkDir::Write("a.ini", text);
    platform::IniFile ini("a.ini", page);

    const auto names = NamesOf(text);
    std::vector<Reading> before;
    for (const auto& [section, key] : names) {
        before.push_back(Read(ini, section, key));
        // A language text as the window reads it: cut to its longest length.
        Check(platform::IsValidUtf8(platform::CutUtf8(before.back().text, kMaxLangText)));
    }

    // Write the value of the last entry found (as read) to the first name found.
    const auto& [section, key] = names[names.size() > 3 ? 3 : 0];
    std::string value = before.back().has ? before.back().text : std::string(text.substr(0, 40));
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    value = platform::DecodeText(value, page);
    if (!ini.WriteString(section, key, value))
        return 0;
    const std::string once = SettingsWorkDir::Read("a.ini");
    Check(ini.GetString(section, key) == value);
    Check(ini.WriteString(section, key, value));
    Check(SettingsWorkDir::Read("a.ini") == once);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameName(names[i].first, section) && SameName(names[i].second, key))
            continue;
        Check(Read(ini, names[i].first, names[i].second) == before[i]);
    }
    return 0;
}
