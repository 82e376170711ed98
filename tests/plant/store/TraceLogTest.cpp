#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "plant/store/TraceLog.h"
#include "tests/support/TempDir.h"

using testing_support::ReadFile;

namespace {

// Lines of the log without their time stamps ("MM/DD hh:mm:ss ").
std::string Texts(const std::string& log)
{
    std::string out;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        out += line.size() > 15 ? line.substr(15) : "<" + line + ">";
        out += '\n';
        at = end == std::string::npos ? log.size() : end + 1;
    }
    return out;
}

// The file size limit of this process, as a full disk acts: a write that
// crosses it is taken in part, the next not at all.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(TraceLog, ALineTheDiskTakesOnlyInPartIsTakenBack)
{
    const std::filesystem::path root = std::filesystem::current_path();
    CTraceLog::Append(root, "before\n");
    const auto size = std::filesystem::file_size(root / "corvanta.log");
    {
        FileSizeLimit full(size + 20);
        CTraceLog::Append(root, std::string(60, 'x') + " cut\n");
        EXPECT_EQ(std::filesystem::file_size(root / "corvanta.log"), size);
        CTraceLog::Append(root, "also refused\n");
    }
    CTraceLog::Append(root, "after\n");
    EXPECT_EQ(Texts(ReadFile(root / "corvanta.log")), "before\nafter\n");
}

TEST(TraceLog, UnprintableBytesAreEscapedAndTheLineStaysOne)
{
    struct Case {
        std::string text;
        std::string logged;
    } cases[] = {
        {"COM1: no valid reply from address 3: silence\n", "COM1: no valid reply from address 3: silence\n"},
        {"login:M\x01\r\nX-S1\n", "login:M\\x01\\x0D\\x0AX-S1\n"},
        {std::string("a\0b\x7F\n", 5), "a\\x00b\\x7F\n"},
        {"Z\xE4hler \xC3\xA4 \xE2\x82\xAC\n", "Z\\xE4hler \xC3\xA4 \xE2\x82\xAC\n"},
        {"cut \xE2\x82\n", "cut \\xE2\\x82\n"},
        {"PVOutput Message:OK 200", "PVOutput Message:OK 200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTraceLog::Printable(c.text), c.logged) << c.logged;

    const std::filesystem::path root = std::filesystem::current_path();
    CTraceLog::Append(root, "one\x0A\x0Dtwo\n");
    EXPECT_EQ(Texts(ReadFile(root / "corvanta.log")), "one\\x0A\\x0Dtwo\n");
}
