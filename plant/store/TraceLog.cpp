#include "plant/store/TraceLog.h"

#include <fcntl.h>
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

} // namespace

void CTraceLog::Append(const std::filesystem::path& root, const std::string& text)
{
    std::tm t = CTime::GetCurrentTime().GetLocalTm();
    std::string line = platform::Format("%02d/%02d %02d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                        t.tm_min, t.tm_sec, text.c_str());
    int fd = ::open((root / "corvanta.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t n = ::write(fd, line.data(), line.size());
    (void)n;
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

std::string CTraceLog::SystemReason(const char* what)
{
    const int error = errno;
    if (error == 0)
        return what;
    char buffer[128];
    return std::string(what) + " (" + strerror_r(error, buffer, sizeof buffer) + ")";
}

std::string CTraceLog::FileName(const std::filesystem::path& root, const std::filesystem::path& file)
{
    std::filesystem::path relative = file.lexically_relative(root);
    return (relative.empty() ? file : relative).generic_string();
}
