#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Event.h"
#include "platform/FdWait.h"

using platform::WaitFd;
using platform::WaitResult;

namespace {

struct Pipe {
    int fds[2];
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() { ::close(fds[0]); ::close(fds[1]); }
    int ReadEnd() const { return fds[0]; }
    void Put() { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
};

} // namespace

TEST(FdWait, ReadyTimedOutAndStopped)
{
    Pipe p;
    platform::Event stop;
    EXPECT_EQ(WaitFd(p.ReadEnd(), POLLIN, &stop, 20), WaitResult::TimedOut);
    EXPECT_EQ(WaitFd(p.ReadEnd(), POLLIN, nullptr, 0), WaitResult::TimedOut);
    p.Put();
    EXPECT_EQ(WaitFd(p.ReadEnd(), POLLIN, &stop, 20), WaitResult::Ready);
    stop.Set(); // a set stop event wins over a ready descriptor
    EXPECT_EQ(WaitFd(p.ReadEnd(), POLLIN, &stop, -1), WaitResult::Stopped);
    stop.Reset(); // and a reset one no longer wakes the wait
    EXPECT_EQ(WaitFd(p.ReadEnd(), POLLIN, &stop, 20), WaitResult::Ready);
}

TEST(FdWaitThreads, SetFromAnotherThreadEndsAnUnlimitedWait)
{
    Pipe p;
    platform::Event stop;
    EXPECT_GE(stop.WakeFd(), 0);
    for (int round = 0; round < 2; ++round) {
        std::thread setter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop.Set();
        });
        EXPECT_EQ(WaitFd(p.ReadEnd(), POLLIN, &stop, -1), WaitResult::Stopped);
        setter.join();
        stop.Reset();
    }
    // The descriptor made while the event is set starts readable.
    platform::Event preset;
    preset.Set();
    pollfd f{preset.WakeFd(), POLLIN, 0};
    EXPECT_EQ(::poll(&f, 1, 0), 1);
}
