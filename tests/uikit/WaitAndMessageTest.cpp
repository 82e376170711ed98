#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// Counts its paints.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

TEST(WaitOnWindowThread, KeepsPaintingAndTimingButRefusesInput)
{
    QWidget window;
    window.resize(240, 120);
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->move(0, 40);
    auto* canvas = new PaintCounter(&window);
    canvas->setGeometry(120, 0, 100, 100);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A timer of the window that also asks for a repaint.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        canvas->update();
    });
    timer.start(10);
    QApplication::processEvents();
    const int paintsBefore = canvas->paints;

    bool inputSent = false, waitCursor = false;
    const bool done = Waiter::WaitUntil(
        [&] {
            waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return ticks >= 5 && canvas->paints >= paintsBefore + 2;
        },
        300, 100,
        [&] {
            if (inputSent)
                return;
            inputSent = true;
            QTest::keyClick(edit, Qt::Key_A);
            QTest::mouseClick(button, Qt::LeftButton);
        });
    EXPECT_TRUE(done);
    EXPECT_TRUE(inputSent);
    EXPECT_TRUE(waitCursor);
    QApplication::processEvents();
    // Refused, not held back until the wait ended.
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Once the wait is over the same input gets through.
    QTest::keyClick(edit, Qt::Key_A);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    EXPECT_EQ(clicks, 1);
}

} // namespace
