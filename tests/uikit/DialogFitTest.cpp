// A dialog's controls given less room than the template asks for: the
// stretching controls give it up, the others keep their sizes and move in.
#include "uikit/DialogFit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <vector>

#include "uikit/AfxRes.h"
#include "uikit/Dialog.h"

namespace {

using Box = DialogFit::Box;

Box Fixed(QRect r) { return Box{r, r.size(), false}; }
Box Stretching(QRect r, QSize least = QSize(40, 40)) { return Box{r, least, true}; }

// Two boxes overlap that did not before, or a box leaves the client area.
void ExpectTidy(const std::vector<Box>& before, const std::vector<Box>& after, QSize client)
{
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(), client).contains(after[i].rect)) << "box " << i;
        EXPECT_GE(after[i].rect.width(), after[i].least.width()) << "box " << i;
        EXPECT_GE(after[i].rect.height(), after[i].least.height()) << "box " << i;
        for (size_t j = i + 1; j < after.size(); ++j) {
            if (!before[i].rect.intersects(before[j].rect)) {
                EXPECT_FALSE(after[i].rect.intersects(after[j].rect)) << "boxes " << i << " and " << j;
            }
        }
    }
}

// The reported layout in small: a wide list, a caption across the top,
// buttons in a row under the list at its right and a text at its left.
std::vector<Box> ListDialog()
{
    return {
        Fixed(QRect(10, 10, 60, 16)),              // label
        Box{QRect(80, 10, 500, 16), QSize(30, 16), false},  // file name, may narrow
        Stretching(QRect(10, 40, 580, 300)),       // list
        Fixed(QRect(10, 350, 200, 16)),            // progress text
        Fixed(QRect(400, 350, 80, 24)),            // button
        Fixed(QRect(500, 350, 80, 24)),            // OK
    };
}

TEST(DialogFit, ListsGiveUpWhatTheRoomLacks)
{
    struct Case {
        const char* what;
        QSize room;
        QSize reached;
    } cases[] = {
        {"roomy", QSize(800, 600), QSize(600, 380)},
        {"narrow", QSize(450, 600), QSize(450, 380)},
        {"low", QSize(800, 200), QSize(600, 200)},
        {"both", QSize(450, 200), QSize(450, 200)},
        {"narrower than the fixed row", QSize(300, 600), QSize(600, 380)},
        {"lower than the list may go", QSize(800, 60), QSize(600, 380)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Box> before = ListDialog();
        std::vector<Box> boxes = before;
        const QSize reached = DialogFit::Shrink(boxes, QSize(600, 380), c.room);
        EXPECT_EQ(reached, c.reached);
        ExpectTidy(before, boxes, reached);
        const int dx = 600 - reached.width(), dy = 380 - reached.height();
        // The list takes the difference; the buttons keep their size and
        // their distance from the right and bottom edges.
        EXPECT_EQ(boxes[2].rect, QRect(10, 40, 580 - dx, 300 - dy));
        EXPECT_EQ(boxes[5].rect, QRect(500 - dx, 350 - dy, 80, 24));
        EXPECT_EQ(boxes[4].rect.size(), QSize(80, 24));
        EXPECT_EQ(boxes[0].rect, QRect(10, 10, 60, 16));
    }
}

TEST(DialogFit, WithoutAStretchingControlNothingMoves)
{
    const std::vector<Box> before = {Fixed(QRect(10, 10, 300, 20)), Fixed(QRect(320, 10, 300, 20)),
                                     Box{QRect(5, 5, 620, 40), QSize(10, 10), false}};
    std::vector<Box> boxes = before;
    EXPECT_EQ(DialogFit::Shrink(boxes, QSize(630, 50), QSize(400, 30)), QSize(630, 50));
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i].rect, before[i].rect);
}

TEST(DialogFit, TheCutAvoidsControlsThatCannotShrink)
{
    // A button row beside the list's left half: the cut runs through the
    // right half, where only the list is, and the button beside it stays.
    const std::vector<Box> before = {
        Stretching(QRect(0, 0, 600, 100)),
        Fixed(QRect(0, 110, 250, 20)),
        Fixed(QRect(500, 110, 100, 20)),
    };
    std::vector<Box> boxes = before;
    EXPECT_EQ(DialogFit::Shrink(boxes, QSize(600, 130), QSize(500, 130)), QSize(500, 130));
    ExpectTidy(before, boxes, QSize(500, 130));
    EXPECT_EQ(boxes[1].rect, before[1].rect);
    EXPECT_EQ(boxes[2].rect, QRect(400, 110, 100, 20));
    // Moving in would put the right button onto the left one: no cut.
    boxes = before;
    boxes[1].rect.setWidth(350);
    EXPECT_EQ(DialogFit::Shrink(boxes, QSize(600, 130), QSize(400, 130)), QSize(600, 130));
}

TEST(DialogFit, RoomAndPlace)
{
    EXPECT_EQ(DialogFit::Room(QRect(0, 0, 1024, 768), QMargins(4, 24, 4, 4)), QSize(1016, 740));
    EXPECT_EQ(DialogFit::Room(QRect(0, 0, 20, 20), QMargins(4, 24, 4, 4)), QSize(12, 0));
    const QRect area(0, 30, 1024, 738);
    struct Case {
        QRect frame;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 300, 200), QPoint(100, 100)},   // already on it
        {QRect(900, 700, 300, 200), QPoint(724, 568)},   // off the bottom right
        {QRect(-50, 0, 300, 200), QPoint(0, 30)},        // off the top left
        {QRect(-50, 0, 1200, 900), QPoint(0, 30)},       // larger: its top left on the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogFit::PlaceInside(c.frame, area), c.at) << c.frame.x() << "," << c.frame.y();
}

// On screen: a template wider than the screen with a list opens as wide as
// the screen allows, the list narrower; one without a list scrolls.
TEST(DialogFit, OnScreenTheListGivesWayOrTheContentsScroll)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Dialog units are about 1.75 pixels across: these are twice the screen's width.
    const int cx = area.width() * 8 / 7;
    for (const bool withList : {true, false}) {
        SCOPED_TRACE(withList ? "list" : "no list");
        DialogTemplate t;
        t.cx = cx;
        t.cy = 100;
        t.controls = {{IDOK, ControlKind::DefPushButton, "OK", cx - 60, 80, 50, 14}};
        if (withList)
            t.controls.push_back({100, ControlKind::ListView, "", 7, 7, cx - 14, 65});
        CDialog dlg(t);
        dlg.Create();
        QWidget* window = dlg.GetWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(area.contains(window->frameGeometry()));
        auto* ok = window->findChild<QPushButton*>();
        ASSERT_TRUE(ok);
        auto* scroll = window->findChild<QScrollArea*>();
        EXPECT_EQ(scroll == nullptr, withList);
        if (withList) {
            EXPECT_TRUE(window->rect().contains(QRect(ok->mapTo(window, QPoint()), ok->size())));
            EXPECT_TRUE(window->rect().contains(window->findChild<QTreeView*>()->geometry()));
        } else if (scroll) {
            scroll->ensureWidgetVisible(ok);
            EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(ok->mapTo(scroll->viewport(), QPoint()), ok->size())));
        }
        ok->click();
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(dlg.GetResult(), IDOK);
        dlg.DestroyWindow();
    }
}

} // namespace
