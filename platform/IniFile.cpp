#include "platform/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace platform {
namespace {

std::mutex& FileLock(const std::filesystem::path& path)
{
    static std::mutex registryLock;
    static std::map<std::string, std::mutex> locks;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    std::lock_guard guard(registryLock);
    return locks[(ec ? path : abs).lexically_normal().string()];
}

std::string_view Trim(std::string_view s)
{
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

std::string_view StripQuotes(std::string_view s)
{
    if (s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// The text of a value as it goes into the file: a value that the reader
// would trim or unquote is put in quotes, so that it reads back the same.
std::string StoredValue(std::string_view value)
{
    if (value.empty())
        return {};
    auto outer = [](char c) { return c == ' ' || c == '\t' || IsQuote(c); };
    if (outer(value.front()) || outer(value.back()))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// The file's lines; false when the file exists but could not be read whole,
// so that a write never replaces settings it could not see.
bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines, std::string* why = nullptr)
{
    lines.clear();
    std::ifstream f(path, std::ios::binary);
    if (!f.is_open()) {
        const std::string reason = ErrnoText("cannot read the file");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !ec)
            return true;
        if (why)
            *why = reason;
        return false;
    }
    std::string line;
    while (std::getline(f, line)) {
        // Every CR before the LF goes, so that a rewrite leaves the lines as they are.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Editors may open a UTF-8 file with a byte-order mark; it is no part
        // of the first section's name.
        while (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        lines.push_back(std::move(line));
    }
    if (f.bad()) {
        if (why)
            *why = "cannot read the file";
        return false;
    }
    return true;
}

// Section name of a "[name]" line, or false.
bool SectionOf(std::string_view line, std::string_view& name)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[')
        return false;
    // The last ']' closes the name, so a name holding ']' (a device's model
    // text) is found again.
    size_t close = t.rfind(']');
    name = Trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
    return true;
}

// Key and value of a "key=value" line, or false.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value)
{
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = StripQuotes(Trim(line.substr(eq + 1)));
    return true;
}

// Positions inside the file of a section and of a key in it.
struct Where {
    long section = -1;   // line of the section header
    long lastEntry = -1; // last non-blank line of the section
    long key = -1;       // line of the key
};

// Requested names are trimmed as the names in the file are, so that a name
// with outer blanks is found again in the section or entry written for it.
Where Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key)
{
    section = Trim(section);
    key = Trim(key);
    Where w;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionOf(lines[i], name)) {
            if (inside)
                break; // only the first matching section counts
            if (EqualsNoCase(name, section)) {
                inside = true;
                w.section = w.lastEntry = static_cast<long>(i);
            }
            continue;
        }
        if (!inside)
            continue;
        if (!Trim(lines[i]).empty())
            w.lastEntry = static_cast<long>(i);
        std::string_view k, v;
        if (w.key < 0 && KeyOf(lines[i], k, v) && EqualsNoCase(k, key))
            w.key = static_cast<long>(i);
    }
    return w;
}

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines, std::string& why)
{
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp~";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = ErrnoText("cannot create the temporary file");
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = n < 0 ? ErrnoText("cannot write the temporary file") : "cannot write the temporary file";
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    if (!synced)
        why = ErrnoText("cannot write the temporary file");
    if (::close(fd) != 0 && synced) {
        why = ErrnoText("cannot write the temporary file");
        synced = false;
    }
    if (!synced) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = ErrnoText("cannot replace the file");
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

IniFile::IniFile(std::filesystem::path path, Codepage legacy) : m_path(std::move(path)), m_legacy(legacy) {}

int IniFile::ParseInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1; // saturate instead of overflowing
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

bool IniFile::Lookup(std::string_view section, std::string_view key, std::string& value) const
{
    std::lock_guard guard(FileLock(m_path));
    std::vector<std::string> lines;
    ReadLines(m_path, lines);
    Where w = Find(lines, section, key);
    if (w.key < 0)
        return false;
    std::string_view k, v;
    KeyOf(lines[static_cast<size_t>(w.key)], k, v);
    // A value is a text: it ends at a zero byte, as the loaders' fields do.
    value.assign(v.substr(0, v.find('\0')));
    return true;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    std::string v;
    if (!Lookup(section, key, v) || v.empty())
        return defaultValue;
    return ParseInt(v);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const
{
    std::string v;
    if (!Lookup(section, key, v))
        return std::string(defaultValue);
    return DecodeText(v, m_legacy);
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const
{
    std::string v;
    return Lookup(section, key, v);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* why)
{
    std::string reason;
    bool ok = Write(section, key, value, reason);
    if (!ok && why)
        *why = std::move(reason);
    return ok;
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value, std::string* why)
{
    return WriteString(section, key, std::to_string(value), why);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value, std::string& why)
{
    // A line break (say in a device's model text) would split the entry and
    // could start a section of its own, a zero byte would end the value; a
    // key holding '=' or opening with '[' would not be read back as that key.
    // Such writes are refused.
    for (std::string_view part : {section, key, value})
        if (part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
            why = "a name or the value holds a line break or a zero byte";
            return false;
        }
    section = Trim(section);
    key = Trim(key);
    if (key.find('=') != std::string_view::npos || (!key.empty() && key.front() == '[')) {
        why = "the key cannot be stored";
        return false;
    }
    std::lock_guard guard(FileLock(m_path));
    std::vector<std::string> lines;
    if (!ReadLines(m_path, lines, &why))
        return false;
    Where w = Find(lines, section, key);
    const std::string stored = StoredValue(value);
    if (w.key >= 0) {
        std::string_view k, v;
        KeyOf(lines[static_cast<size_t>(w.key)], k, v);
        lines[static_cast<size_t>(w.key)] = std::string(k) + "=" + stored;
    } else if (w.section >= 0) {
        lines.insert(lines.begin() + w.lastEntry + 1, std::string(key) + "=" + stored);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::string(key) + "=" + stored);
    }
    return WriteLines(m_path, lines, why);
}

} // namespace platform
