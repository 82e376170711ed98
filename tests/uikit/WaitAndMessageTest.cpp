#include <gtest/gtest.h>

#include "tests/support/MessageBoxScript.h"
#include "uikit/Waiter.h"

namespace {

TEST(MessageBox, TestsAnswerItAndSeeWhatItSaid)
{
    testing_support::MessageBoxScript boxes({IDNO});
    EXPECT_EQ(MessageBox("Remove this device -- 1234 (Y/N)?", "Warnning", MB_YESNO | MB_ICONEXCLAMATION), int(IDNO));
    EXPECT_EQ(MessageBox("Incorrect Password!"), int(IDOK));
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].caption, "Warnning");
    EXPECT_EQ(boxes.calls[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.calls[1].caption, "");
    EXPECT_EQ(boxes.calls[1].type, unsigned(MB_OK));
}

class Waits : public ::testing::Test {
protected:
    Waits()
    {
        m_previous = Waiter::SetSleepFunction([this](int ms) { slept.push_back(ms); });
    }
    ~Waits() override { Waiter::SetSleepFunction(std::move(m_previous)); }
    std::vector<int> slept;

private:
    Waiter::SleepFunction m_previous;
};

TEST_F(Waits, StopsWhenTheConditionHoldsOrTheLimitRunsOut)
{
    int polls = 0, steps = 0;
    EXPECT_TRUE(Waiter::WaitUntil([&] { return ++polls == 4; }, 100, 500, [&] { ++steps; }));
    EXPECT_EQ(polls, 4);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(slept, (std::vector<int>{100, 100, 100}));

    slept.clear();
    polls = 0;
    EXPECT_FALSE(Waiter::WaitUntil([&] { ++polls; return false; }, 100, 5));
    EXPECT_EQ(slept.size(), 5u);
    EXPECT_EQ(polls, 6);  // once more after the last sleep

    slept.clear();
    EXPECT_TRUE(Waiter::WaitUntil([] { return true; }, 100, 0));
    EXPECT_TRUE(slept.empty());
}

} // namespace
