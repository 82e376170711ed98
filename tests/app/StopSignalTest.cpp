// The program as its own process, stopped by the system or left without its
// display: it closes in order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plant/store/HistoryFile.h"
#include "platform/InstanceLock.h"
#include "tests/sim/InverterBus.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program started in folder, its output in folder/output; on the X
// display given, else off screen.
pid_t StartProgram(const fs::path& folder, const std::string& display = {})
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const std::string output = (folder / "output").string();
        if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen(output.c_str(), "a", stderr))
            ::_exit(126);
        ::setenv("QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb", 1);
        if (!display.empty())
            ::setenv("DISPLAY", display.c_str(), 1);
        ::execl(TARX_PROGRAM, TARX_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The exit status of the program once it has ended; it is killed when it
// does not end, after running onHang.
template <class OnHang>
int EndOf(pid_t pid, OnHang&& onHang)
{
    int status = 0;
    if (!testing_support::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60s)) {
        onHang();
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
    }
    return status;
}

int EndOf(pid_t pid)
{
    return EndOf(pid, [] {});
}

// A virtual X server on a display of its own, ended with the object.
class XServer {
public:
    XServer()
    {
        for (int display = kFirstDisplay; display < kFirstDisplay + 40 && !Started(); ++display) {
            if (!TryDisplay(display))
                return; // no Xvfb to run
        }
    }
    ~XServer() { End(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Started() const { return m_pid > 0; }
    const std::string& Display() const { return m_display; }
    void End()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    // Away from the numbers a desktop or a developer's own server takes.
    static constexpr int kFirstDisplay = 61;

    // False when Xvfb cannot be run at all.
    bool TryDisplay(int display)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return false;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            // Descriptor 3 stays open across exec (dup2 clears close-on-exec).
            if (ready[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(ready[1], 3);
            const std::string name = ":" + std::to_string(display);
            ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-displayfd", "3",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // Xvfb names its display once it takes clients; it ends without a
        // word when the display is taken.
        char number[16] = {};
        pollfd p{ready[0], POLLIN, 0};
        const bool named = ::poll(&p, 1, 30000) == 1 && ::read(ready[0], number, sizeof number - 1) > 0;
        ::close(ready[0]);
        if (named) {
            m_pid = pid;
            m_display = ":" + std::to_string(display);
            return true;
        }
        int status = 0;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    }

    pid_t m_pid = 0;
    std::string m_display;
};

// Every file of a history folder holds our header and whole records only.
void ExpectWholeHistoryFiles(const fs::path& folder)
{
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".dat")
            continue;
        ++files;
        const std::string bytes = testing_support::ReadFile(entry.path());
        const int recordSize = CHistoryFile::RecordSizeOfHeader(bytes.substr(0, CHistoryFile::kHeaderSize));
        ASSERT_NE(recordSize, 0) << entry.path();
        EXPECT_GT(bytes.size(), size_t{CHistoryFile::kHeaderSize}) << entry.path();
        EXPECT_EQ((bytes.size() - CHistoryFile::kHeaderSize) % recordSize, 0u) << entry.path();
    }
    EXPECT_GT(files, 0) << folder;
}

} // namespace

TEST(StopSignal, TheProgramClosesInOrderAndExitsWithZero)
{
    sim::InverterBus bus({{"SN-A1001"}});
    bus.ExportAs(1);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path folder = fs::current_path() / std::to_string(signal);
        fs::create_directories(folder);
        fs::copy(fs::path(TARX_SOURCE_DIR) / "res" / "Language", folder / "Language", fs::copy_options::recursive);
        testing_support::WriteFile(folder / "Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");

        const pid_t pid = StartProgram(folder);
        ASSERT_GT(pid, 0);
        // Its COM worker runs and has a history file open.
        const bool working = testing_support::WaitFor(
            [&] { return fs::exists(folder / "HistLog" / "Daily" / "SN-A1001.dat"); }, 90s);
        ::kill(pid, signal);
        const int status = EndOf(pid);
        ASSERT_TRUE(working) << testing_support::ReadFile(folder / "output");
        // A process that a signal ends never exits: the status says it
        // returned from main, after the workers were joined.
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        platform::InstanceLock lock;
        EXPECT_TRUE(lock.Acquire(folder / "TARX.lock"));
        // One line of the log names the signal, so that the stop is no riddle later.
        const std::string log = testing_support::ReadFile(folder / "corvanta.log");
        EXPECT_NE(log.find(std::string("stopped by SIG") + sigabbrev_np(signal) + "\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("stopped by"), log.rfind("stopped by")) << log;
    }
}

// The display ends under the running program (a logout, a dropped remote
// session): it closes as at File > Exit and ends by itself.
TEST(DisplayLoss, TheProgramClosesInOrderAndEnds)
{
    XServer xserver;
    if (!xserver.Started())
        GTEST_SKIP() << "Xvfb cannot be started (scripts/deps installs it)";
    sim::InverterBus bus({{"SN-A1001"}});
    bus.ExportAs(1);
    const fs::path folder = fs::current_path();
    fs::copy(fs::path(TARX_SOURCE_DIR) / "res" / "Language", folder / "Language", fs::copy_options::recursive);
    testing_support::WriteFile(folder / "Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");

    const pid_t pid = StartProgram(folder, xserver.Display());
    ASSERT_GT(pid, 0);
    // Its COM worker polls the bus and has a history file open.
    const fs::path daily = folder / "HistLog" / "Daily";
    const bool working = testing_support::WaitFor([&] { return fs::exists(daily / "SN-A1001.dat"); }, 90s);
    xserver.End();
    // Ended, it polls the bus no more; hanging, it would go on.
    const int readsAtLoss = bus.CyclicReads(0);
    const int status = EndOf(pid, [&] {
        ADD_FAILURE() << "the bus was read " << bus.CyclicReads(0) - readsAtLoss << " more times after the display went";
    });
    ASSERT_TRUE(working) << testing_support::ReadFile(folder / "output");
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    platform::InstanceLock lock;
    EXPECT_TRUE(lock.Acquire(folder / "TARX.lock"));
    const std::string log = testing_support::ReadFile(folder / "corvanta.log");
    const std::string why = "stopped: the display connection was lost\n";
    EXPECT_NE(log.find(why), std::string::npos) << log;
    EXPECT_EQ(log.find(why), log.rfind(why)) << log;
    ExpectWholeHistoryFiles(daily);
}
