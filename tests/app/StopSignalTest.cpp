// The program as its own process, stopped by the system: it closes in order.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/InstanceLock.h"
#include "tests/sim/InverterBus.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program started in folder, its output in folder/output.
pid_t StartProgram(const fs::path& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const std::string output = (folder / "output").string();
        if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen(output.c_str(), "a", stderr))
            ::_exit(126);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(TARX_PROGRAM, TARX_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The exit status of the program once it has ended; it is killed when it
// does not end.
int EndOf(pid_t pid)
{
    int status = 0;
    if (!testing_support::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60s)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
    }
    return status;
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
