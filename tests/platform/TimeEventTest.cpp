#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "platform/Event.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "tests/support/TempDir.h"

TEST(Time, LocalCalendarUnderPinnedZone)
{
    // TZ is pinned to Central European rules by the test main.
    CTime never = CTime::Never();
    EXPECT_EQ(never.GetTime(), 315529200); // 1980-01-01 00:00 CET
    EXPECT_EQ(never.GetYear(), 1980);
    EXPECT_EQ(never.GetHour(), 0);

    CTime summer(2024, 7, 1, 12, 30, 15);
    EXPECT_EQ(summer.GetTime(), 1719829815); // CEST, UTC+2
    EXPECT_EQ(summer.GetDayOfWeek(), 2);     // Monday
    EXPECT_EQ(summer.GetMinute(), 30);
    EXPECT_EQ(summer.GetSecond(), 15);
}

TEST(Time, ArithmeticOnDamagedTimesDoesNotOverflow)
{
    // A year beyond int (near 2^31 and more) is given as the largest int, not a wrapped one.
    for (int64_t t : {int64_t{67767976233532800}, int64_t{67767987341572560}})
        EXPECT_GT(CTime(t).GetYear(), 2100) << t;
    EXPECT_LE(CTime(INT_MIN, 1, 1, 0, 0, 0).GetTime(), 0);  // not wrapped into the far future
    const struct {
        CTime a;
        int64_t b;
        CTime sum, difference;
    } cases[] = {
        {CTime(INT64_MAX), 1, CTime(INT64_MAX), CTime(INT64_MAX - 1)},
        {CTime(INT64_MIN), 1, CTime(INT64_MIN + 1), CTime(INT64_MIN)},
        {CTime(INT64_MIN), INT64_MIN, CTime(INT64_MIN), CTime(0)},
        {CTime(5), INT64_MIN, CTime(INT64_MIN + 5), CTime(INT64_MAX)},
        {CTime(1000), -400, CTime(600), CTime(1400)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a + c.b, c.sum) << c.a.GetTime() << " " << c.b;
        EXPECT_EQ(c.a - c.b, c.difference) << c.a.GetTime() << " " << c.b;
    }
    EXPECT_EQ(CTime(INT64_MAX) - CTime(INT64_MIN), INT64_MAX);
    EXPECT_EQ(CTime(INT64_MIN) - CTime(1), INT64_MIN);
    EXPECT_EQ(CTime(700) - CTime(1000), -300);
}

TEST(EventThreads, ManualResetStaysSetUntilReset)
{
    platform::Event e;
    EXPECT_FALSE(e.Wait(10));
    std::thread t([&] { e.Set(); });
    EXPECT_TRUE(e.Wait(5000));
    t.join();
    EXPECT_TRUE(e.Wait(0));
    e.Reset();
    EXPECT_FALSE(e.IsSet());
    EXPECT_EQ(&platform::NamedEvent("x"), &platform::NamedEvent("x"));
}

TEST(Files, FindFilesSortedWithCaseFreeExtension)
{
    testing_support::WriteFile("b.DAT", "");
    testing_support::WriteFile("a.dat", "");
    testing_support::WriteFile("c.idx", "");
    platform::MakeDir("d.dat");
    auto found = platform::FindFiles(".", "dat");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].filename(), "a.dat");
    EXPECT_EQ(found[1].filename(), "b.DAT");
}
