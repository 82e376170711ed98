#include <gtest/gtest.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "plant/comm/Series.h"
#include "platform/Event.h"
#include "tests/sim/PtyPort.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Series, DeviceNameFollowsTheEnvironment)
{
    ::unsetenv("TARX_COM3");
    EXPECT_EQ(CSeries::DeviceName(3), "/dev/ttyS2");
    ::setenv("TARX_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(CSeries::DeviceName(3), "/dev/ttyUSB0");
}

TEST(Series, OpensRaw8N1At9600WhateverParityAndStopBitsSay)
{
    sim::PtyPort pty;
    pty.ExportAs(2);
    CSeries port;
    ASSERT_EQ(port.Open(2, 9600, 8, 2, 2), 1u);
    const termios tio = pty.Settings();
    EXPECT_EQ(::cfgetospeed(&tio), B9600);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);

    // 0x11 and 0x13 pass as data both ways.
    const uint8_t out[] = {0x11, 0x13, 0x0D, 0x0A};
    EXPECT_EQ(port.Write(out, 4), 4u);
    EXPECT_EQ(pty.ReadQuiet(20), std::vector<uint8_t>(out, out + 4));
    pty.Write({0x13, 0x11, 0x0D});
    uint8_t in[3] = {};
    EXPECT_EQ(port.Read(in, 3), 3u);
    EXPECT_EQ(std::vector<uint8_t>(in, in + 3), (std::vector<uint8_t>{0x13, 0x11, 0x0D}));
}

TEST(Series, OpenCloseEdges)
{
    CSeries port;
    port.Close(); // nothing open: nothing happens
    EXPECT_EQ(port.Open(0, 9600, 8, 0, 1), 0u);
    ::setenv("TARX_COM4", "/nonexistent/tty", 1);
    EXPECT_EQ(port.Open(4, 9600, 8, 0, 1), 0u);
    EXPECT_EQ(port.OpenError(), ENOENT); // the reason is kept for the trace
    uint8_t b;
    EXPECT_EQ(port.Read(&b, 1), 0u);
    EXPECT_EQ(port.Write(&b, 1), 0u);
    EXPECT_EQ(port.SetTimeouts(10, 10), 0u);
    ::setenv("TARX_COM4", "Melrix.ini", 1); // a plain file is no port
    std::fclose(std::fopen("Melrix.ini", "w"));
    EXPECT_EQ(port.Open(4, 9600, 8, 0, 1), 0u);
    EXPECT_EQ(port.OpenError(), ENOTTY);

    sim::PtyPort first, second;
    first.ExportAs(5);
    second.ExportAs(6);
    ASSERT_EQ(port.Open(5, 9600, 8, 0, 1), 1u);
    ASSERT_EQ(port.Open(6, 9600, 8, 0, 1), 1u); // closes the first one
    EXPECT_EQ(port.Write("x", 1), 1u);
    EXPECT_TRUE(first.ReadQuiet(10).empty());
    EXPECT_EQ(second.ReadQuiet(10).size(), 1u);
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(port.Open(6, 9600, 8, 0, 1), 1u); // and can be opened again
    EXPECT_EQ(port.OpenError(), 0);
}

TEST(SeriesThreads, SilenceEndsAReadAndTheStopEventEndsItAtOnce)
{
    sim::PtyPort pty;
    pty.ExportAs(7);
    platform::Event stop;
    CSeries port;
    port.SetStopEvent(&stop);
    ASSERT_EQ(port.Open(7, 9600, 8, 0, 1), 1u);
    port.SetTimeouts(150, 150);
    uint8_t b;
    auto t0 = Clock::now();
    EXPECT_EQ(port.Read(&b, 1), 0u);
    EXPECT_GE(Clock::now() - t0, 150ms);

    // Bytes that trickle in within the limits are gathered; silence after them ends the read.
    std::thread writer([&] {
        for (int k = 0; k < 3; ++k) {
            std::this_thread::sleep_for(30ms);
            pty.Write({static_cast<uint8_t>(k)});
        }
    });
    uint8_t buf[8];
    EXPECT_EQ(port.Read(buf, 8), 3u);
    writer.join();

    // A silence limit of an hour: only the stop event, set while the read
    // waits, can end it.
    port.SetTimeouts(3600 * 1000, 150);
    std::thread setter([&] {
        std::this_thread::sleep_for(50ms);
        stop.Set();
    });
    EXPECT_EQ(port.Read(&b, 1), 0u);
    setter.join();
}

} // namespace
