#include "platform/IniFile.h"

#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_map>
#include <mutex>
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

std::string Lower(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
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

// What tells a file on disk from the one read before: a rewrite by rename
// gets a new inode, one in place a new time stamp or size.
struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    static Identity Of(const struct stat& st)
    {
        return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const Identity& o) const
    {
        if (exists != o.exists)
            return false;
        return !exists || (dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
                           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
                           ctime.tv_nsec == o.ctime.tv_nsec);
    }
};

// A section header and the lines up to the next (the lines before the first
// header are a part of their own).
struct Part {
    std::vector<std::string> lines;
    size_t lastEntry = 0;                          // last non-blank line
    std::unordered_map<std::string, size_t> keys;  // lower-case key -> its first line
};

} // namespace

struct IniFile::Parsed {
    bool valid = false;
    Identity identity;
    std::string readError;
    std::vector<Part> parts;
    std::unordered_map<std::string, size_t> sections;  // lower-case name -> its first part
    std::unordered_map<std::string, size_t> exactSections;  // name as written -> its first part
    // False when the file's bytes differ from its lines written back (CRs, a
    // byte-order mark, no final line break), so that a write of the same
    // values still rewrites it.
    bool asWritten = true;
    size_t strayLines = 0;

    void Clear()
    {
        parts.assign(1, Part{});
        sections.clear();
        exactSections.clear();
        asWritten = true;
        strayLines = 0;
    }

    // Lines as the file reads: every CR before the LF goes, so that a rewrite
    // leaves the lines as they are, and a byte-order mark an editor may put
    // before the first line is no part of the first section's name.
    void Parse(std::string_view text)
    {
        Clear();
        asWritten = text.empty() || text.back() == '\n';
        bool first = true;
        while (!text.empty()) {
            size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            while (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                asWritten = false;
            }
            while (first && line.substr(0, 3) == "\xEF\xBB\xBF") {
                line.remove_prefix(3);
                asWritten = false;
            }
            first = false;
            Add(std::string(line));
        }
    }

    void Add(std::string line)
    {
        std::string_view name;
        if (SectionOf(line, name)) {
            // Only the first section of a name counts.
            sections.emplace(Lower(name), parts.size());
            exactSections.emplace(name, parts.size());
            parts.push_back(Part{});
            parts.back().lines.push_back(std::move(line));
            return;
        }
        Part& part = parts.back();
        const size_t at = part.lines.size();
        std::string_view key, value;
        const bool entry = parts.size() > 1 && KeyOf(line, key, value);
        if (entry)
            part.keys.emplace(Lower(key), at);
        if (!Trim(line).empty()) {
            part.lastEntry = at;
            if (!entry && Trim(line).front() != ';')
                ++strayLines;
        }
        part.lines.push_back(std::move(line));
    }

    // The first part of a section, or null.
    const size_t* SectionPart(std::string_view section, bool exactCase) const
    {
        const auto& names = exactCase ? exactSections : sections;
        auto s = names.find(exactCase ? std::string(section) : Lower(section));
        return s == names.end() ? nullptr : &s->second;
    }

    // The line of a key, or null.
    const std::string* Find(std::string_view section, std::string_view key, bool exactCase) const
    {
        const size_t* at = SectionPart(Trim(section), exactCase);
        if (!at)
            return nullptr;
        const Part& part = parts[*at];
        auto k = part.keys.find(Lower(Trim(key)));
        return k == part.keys.end() ? nullptr : &part.lines[k->second];
    }

    // Replaces the value in place, or adds the key after the section's last
    // entry, or adds the section at the end. True when a line changed.
    bool Set(std::string_view section, std::string_view key, const std::string& stored, bool exactCase)
    {
        const std::string lowerKey = Lower(key);
        const size_t* first = SectionPart(section, exactCase);
        if (!first) {
            sections.emplace(Lower(section), parts.size());
            exactSections.emplace(section, parts.size());
            Part part;
            part.lines = {"[" + std::string(section) + "]", std::string(key) + "=" + stored};
            part.lastEntry = 1;
            part.keys.emplace(lowerKey, 1);
            parts.push_back(std::move(part));
            return true;
        }
        Part& part = parts[*first];
        auto k = part.keys.find(lowerKey);
        if (k != part.keys.end()) {
            std::string& line = part.lines[k->second];
            std::string_view name, value;
            KeyOf(line, name, value);
            std::string replaced = std::string(name) + "=" + stored;
            if (replaced == line)
                return false;
            line = std::move(replaced);
            return true;
        }
        // Keys all lie at or before the last entry, so none moves.
        const size_t at = part.lastEntry + 1;
        part.lines.insert(part.lines.begin() + static_cast<long>(at), std::string(key) + "=" + stored);
        part.keys.emplace(lowerKey, at);
        part.lastEntry = at;
        return true;
    }

    bool Refresh(const std::filesystem::path& path, std::string* why = nullptr);

    std::string Text() const
    {
        size_t size = 0;
        for (const Part& part : parts)
            for (const std::string& l : part.lines)
                size += l.size() + 1;
        std::string text;
        text.reserve(size);
        for (const Part& part : parts)
            for (const std::string& l : part.lines) {
                text += l;
                text += '\n';
            }
        return text;
    }
};

namespace {

// May the program replace this file? Root may write any file, but a file
// the user made read-only is left as it is.
bool Writable(const std::filesystem::path& path, const struct stat& st)
{
    if (::geteuid() == 0)
        return (st.st_mode & 0222) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Writes text through a temporary file, fsync and rename. The new file gets
// the mode and, where allowed, the owner of the one it replaces. identity is
// that of the file written.
bool Replace(const std::filesystem::path& path, const std::string& text, Identity& identity, std::string& why)
{
    struct stat old {};
    const bool hadFile = ::stat(path.c_str(), &old) == 0;
    if (hadFile && !Writable(path, old)) {
        why = SystemReason("cannot replace the file: it is read-only", EACCES);
        return false;
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp~";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, hadFile ? 0600 : 0644);
    if (fd < 0) {
        why = SystemReason("cannot create the temporary file");
        return false;
    }
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (hadFile) {
        // Another owner is kept only where the system allows it; the mode always.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            return fail(SystemReason("cannot give the temporary file the owner of the file"));
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(SystemReason("cannot give the temporary file the mode of the file"));
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? SystemReason("cannot write the temporary file") : "cannot write the temporary file");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail(SystemReason("cannot write the temporary file"));
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail(SystemReason("cannot replace the file"));
    // Taken from the descriptor, so that it is this file's even if another
    // writer replaces it at once.
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const int closed = ::close(fd);
    if (closed != 0) {
        why = SystemReason("cannot write the file");
        identity = {};
        return false;
    }
    identity = known ? Identity::Of(st) : Identity{};
    return true;
}

// Why an entry cannot be stored, or empty. A line break (say in a device's
// model text) would split the entry and could start a section of its own, a
// zero byte would end the value; a key holding '=' or opening with '[' would
// not be read back as that key.
std::string Unstorable(const IniFile::Entry& e)
{
    for (std::string_view part : {std::string_view(e.section), std::string_view(e.key), std::string_view(e.value)})
        if (part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return "a name or the value holds a line break or a zero byte";
    std::string_view key = Trim(e.key);
    if (key.find('=') != std::string_view::npos || (!key.empty() && key.front() == '['))
        return "the key cannot be stored";
    return {};
}

} // namespace

// Reads the file again when it changed on disk; false when it exists but
// could not be read whole, so that a write never replaces settings it could
// not see.
bool IniFile::Parsed::Refresh(const std::filesystem::path& path, std::string* why)
{
    struct stat st {};
    Identity now;
    if (::stat(path.c_str(), &st) == 0) {
        now = Identity::Of(st);
    } else if (errno != ENOENT) {
        valid = false;
        readError = SystemReason("cannot read the file");
        if (why)
            *why = readError;
        return false;
    }
    if (valid && identity == now)
        return true;
    valid = false;
    readError.clear();
    if (!now.exists) {
        Clear();
    } else {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::string text;
        bool ok = fd >= 0;
        if (ok && ::fstat(fd, &st) == 0)
            now = Identity::Of(st);
        char buffer[65536];
        while (ok) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            else if (n == 0)
                break;
            else
                text.append(buffer, static_cast<size_t>(n));
        }
        if (!ok) {
            readError = SystemReason("cannot read the file");
            if (fd >= 0)
                ::close(fd);
            if (why)
                *why = readError;
            return false;
        }
        ::close(fd);
        Parse(text);
    }
    identity = now;
    valid = true;
    return true;
}

IniFile::IniFile(std::filesystem::path path, Codepage legacy)
    : m_path(std::move(path)), m_legacy(legacy), m_parsed(std::make_shared<Parsed>())
{
}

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

bool IniFile::SameName(std::string_view a, std::string_view b)
{
    return EqualsNoCase(Trim(a), Trim(b));
}

bool IniFile::SameSection(std::string_view a, std::string_view b, bool exactCase)
{
    return exactCase ? Trim(a) == Trim(b) : SameName(a, b);
}

bool IniFile::Lookup(std::string_view section, std::string_view key, std::string& value, bool exactCase) const
{
    std::lock_guard guard(FileLock(m_path));
    if (!m_parsed->Refresh(m_path))
        return false;
    const std::string* line = m_parsed->Find(section, key, exactCase);
    if (!line)
        return false;
    std::string_view k, v;
    KeyOf(*line, k, v);
    // A value is a text: it ends at a zero byte, as the loaders' fields do,
    // or at a carriage return, which no written line can keep inside it; the
    // blanks before such an end go, as at the end of a line.
    const size_t end = v.find_first_of(std::string_view("\0\r", 2));
    value.assign(end == std::string_view::npos ? v : Trim(v.substr(0, end)));
    return true;
}

size_t IniFile::StrayLines() const
{
    std::lock_guard guard(FileLock(m_path));
    m_parsed->Refresh(m_path);
    return m_parsed->strayLines;
}

std::string IniFile::ReadError() const
{
    std::lock_guard guard(FileLock(m_path));
    m_parsed->Refresh(m_path);
    return m_parsed->readError;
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
    std::vector<Refusal> refused;
    std::string reason;
    bool ok = WriteEntries({{std::string(section), std::string(key), std::string(value)}}, &reason, &refused);
    if (ok && !refused.empty()) {
        ok = false;
        reason = refused.front().why;
    }
    if (!ok && why)
        *why = std::move(reason);
    return ok;
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value, std::string* why)
{
    return WriteString(section, key, std::to_string(value), why);
}

bool IniFile::WriteEntries(const std::vector<Entry>& entries, std::string* why, std::vector<Refusal>* refused)
{
    std::string reason;
    auto failed = [&] {
        if (why)
            *why = std::move(reason);
        return false;
    };
    std::lock_guard guard(FileLock(m_path));
    Parsed& parsed = *m_parsed;
    if (!parsed.Refresh(m_path, &reason))
        return failed();
    bool changed = !parsed.asWritten;
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (std::string bad = Unstorable(e); !bad.empty()) {
            if (refused)
                refused->push_back({i, std::move(bad)});
            continue;
        }
        any = true;
        changed |= parsed.Set(Trim(e.section), Trim(e.key), StoredValue(e.value), e.exactSection);
    }
    // A file that would come out as it is, is left alone.
    if (!any || (!changed && parsed.identity.exists))
        return true;
    Identity written;
    if (!Replace(m_path, parsed.Text(), written, reason)) {
        // The lines hold what was not written: read the file again next time.
        parsed.valid = false;
        return failed();
    }
    parsed.identity = written;
    parsed.asWritten = true;
    parsed.valid = written.exists;
    return true;
}

} // namespace platform
