// The demo's simulators as scripts/run starts them: what they leave in the
// settings after they stop is no link at all.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "plant/CorvantaDoc.h"
#include "platform/IniFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;

TEST(Demo, TheSimulatorsLeaveNoLinkBehind)
{
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execl(TARX_SIMULATORS, TARX_SIMULATORS, "--ini", "Melrix.ini", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::close(out[1]);
    // The first line names the bus and the DLU's port once the settings point at them.
    FILE* lines = ::fdopen(out[0], "r");
    char first[256] = {};
    const bool started = std::fgets(first, sizeof first, lines) != nullptr;
    {
        platform::IniFile ini("Melrix.ini");
        EXPECT_TRUE(started);
        EXPECT_EQ(ini.GetString("TCPIP1", "Address"), "127.0.0.1");
        EXPECT_NE(ini.GetInt("TCPIP1", "Port", 0), 0);
        EXPECT_EQ(ini.GetInt("Com1", "Enable", 0), 1);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!testing_support::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30s)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the simulators did not end";
    }
    std::fclose(lines);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    platform::IniFile ini("Melrix.ini");
    EXPECT_EQ(ini.GetString("TCPIP1", "Address"), "");
    EXPECT_EQ(ini.GetInt("TCPIP1", "Port", -1), 0) << testing_support::ReadFile("Melrix.ini");
    auto doc = std::make_unique<CCorvantaDoc>(); // too large for the stack
    EXPECT_EQ(doc->tcpLinkCount, 0);
    EXPECT_EQ(doc->comChannels[0].enabled, 0u);
}

} // namespace
