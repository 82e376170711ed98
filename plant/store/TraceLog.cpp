#include "plant/store/TraceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/Text.h"
#include "platform/Time.h"

namespace {

std::mutex g_failuresLock;
// Text of the last failure traced per file; bounded by the number of files.
std::map<std::string, std::string> g_failures;
// Appends of this process one after another, so that a cut line is undone
// before the next one starts.
std::mutex g_appendLock;

// Length of the valid UTF-8 character at the start of s, 0 when there is none.
size_t Utf8Length(std::string_view s)
{
    const unsigned char c = static_cast<unsigned char>(s[0]);
    const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    return len != 0 && len <= s.size() && platform::IsValidUtf8(s.substr(0, len)) ? len : 0;
}

} // namespace

std::string CTraceLog::Printable(std::string_view text)
{
    // The line end the callers give is the only one a line may hold.
    const bool ended = !text.empty() && text.back() == '\n';
    if (ended)
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() + 1);
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        const size_t len = Utf8Length(text);
        if (len == 0 || platform::IsControlByte(text[0])) {
            out += platform::Format("\\x%02X", c);
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, len));
            text.remove_prefix(len);
        }
    }
    if (ended)
        out += '\n';
    return out;
}

void CTraceLog::Append(const std::filesystem::path& root, const std::string& text)
{
    std::tm t = CTime::GetCurrentTime().GetLocalTm();
    std::string line = platform::Format("%02d/%02d %02d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                        t.tm_min, t.tm_sec, Printable(text).c_str());
    std::lock_guard guard(g_appendLock);
    int fd = ::open((root / "corvanta.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t n = ::write(fd, line.data(), line.size());
    if (n > 0 && static_cast<size_t>(n) < line.size()) {
        // A full disk took part of the line: the next one would join the
        // rest. The part goes, the file ends where it ended before.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size >= n)
            (void)::ftruncate(fd, st.st_size - n);
    }
    ::close(fd);
}

void CTraceLog::Failed(const std::filesystem::path& root, const std::filesystem::path& key, const std::string& text)
{
    {
        std::lock_guard guard(g_failuresLock);
        std::string& last = g_failures[key.string()];
        if (last == text)
            return;
        last = text;
    }
    Append(root, text);
}

void CTraceLog::Recovered(const std::filesystem::path& key)
{
    std::lock_guard guard(g_failuresLock);
    if (!g_failures.empty())
        g_failures.erase(key.string());
}

std::string CTraceLog::FileName(const std::filesystem::path& root, const std::filesystem::path& file)
{
    std::filesystem::path relative = file.lexically_relative(root);
    return (relative.empty() ? file : relative).generic_string();
}
