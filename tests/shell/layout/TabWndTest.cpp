#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "shell/layout/TabItem.h"
#include "shell/layout/TabWnd.h"
#include "uikit/DC.h"
#include "uikit/RuntimeClass.h"
#include "uikit/View.h"

namespace {

class PageView : public CView {
    Q_OBJECT
};

constexpr int kTop = 6;  // the strip's tabs start 6 pixels down

class TabWindow : public ::testing::Test {
protected:
    TabWindow()
    {
        tabs.Create(nullptr, QRect(0, 0, 500, 200), 1, nullptr);
        for (const char* title : {"OverView", "InverterGroup View", "RealTime Graph"})
            tabs.CreateTab(title, RuntimeClassOf<PageView>(), nullptr);
    }

    // The window itself, without its captions and pages: boxes, never glyphs.
    QImage Render()
    {
        QImage image(tabs.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        tabs.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }
    static COLORREF At(const QImage& image, int x, int y)
    {
        const QColor c = image.pixelColor(x, y);
        return RGB(c.red(), c.green(), c.blue());
    }
    QPoint Middle(int index) const
    {
        const TTabItem* tab = tabs.GetTab(index);
        return QPoint((tab->Left() + tab->Right()) / 2, kTop + 10);
    }
    void Click(const QPoint& at) { QTest::mouseClick(&tabs, Qt::LeftButton, {}, at); }

    TTabWnd tabs;
};

TEST_F(TabWindow, PagesGetConsecutiveIdsAndOnlyTheFirstShows)
{
    ASSERT_EQ(tabs.GetTabCount(), 3);
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    for (int i = 0; i < 3; ++i) {
        QWidget* page = tabs.GetTabWnd(i);
        EXPECT_EQ(CWnd::GetDlgCtrlID(page), TTabWnd::kFirstPageId + unsigned(i));
        EXPECT_EQ(page->isVisibleTo(&tabs), i == 0);
        EXPECT_EQ(page->isEnabled(), i == 0);
        EXPECT_EQ(page->geometry(), QRect(1, 31, 498, 168));
        EXPECT_EQ(tabs.FindTab(page), i);
    }
    EXPECT_EQ(tabs.GetTab(1)->GetTitle(), "InverterGroup View");
}

TEST_F(TabWindow, StripShowsTheCurrentTabRaisedAndTheOthersBoxed)
{
    const QImage image = Render();
    const TTabItem* first = tabs.GetTab(0);
    const TTabItem* second = tabs.GetTab(1);
    const int w0 = first->Right() - first->Left() - 6;
    const COLORREF black = RGB(0, 0, 0), face = GetSysColor(COLOR_BTNFACE);

    // The current tab: black left, top and right edges, open to the page below.
    EXPECT_EQ(At(image, 0, kTop), black);
    EXPECT_EQ(At(image, 0, kTop + 19), black);
    EXPECT_EQ(At(image, w0 + 4, kTop), black);
    EXPECT_EQ(At(image, w0 + 5, kTop + 19), black);
    EXPECT_EQ(At(image, w0 + 5, kTop + 20), face);
    EXPECT_EQ(At(image, 1, kTop + 20), face);
    EXPECT_EQ(At(image, 4, kTop + 21), GetSysColor(COLOR_3DLIGHT));

    // The next tab: an outline in the frame colour around a face-coloured box.
    const int x1 = second->Left(), w1 = second->Right() - second->Left() - 6;
    EXPECT_EQ(x1, w0 + 6);
    EXPECT_EQ(At(image, x1, kTop), RGB(64, 128, 128));
    EXPECT_EQ(At(image, x1 + w1 + 5, kTop + 19), RGB(64, 128, 128));
    EXPECT_EQ(At(image, x1 + 1, kTop + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(image, x1 + 2, kTop + 2), face);

    // The black line under the strip runs on past the last tab; the page frame follows.
    EXPECT_EQ(At(image, 495, kTop + 19), black);
    EXPECT_EQ(At(image, 495, 2), face);
    EXPECT_EQ(At(image, 0, 30), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(image, 1, 31), black);

    // Switching moves the raised look.
    tabs.SetActiveTab(1, false);
    const QImage after = Render();
    EXPECT_EQ(At(after, 0, kTop), RGB(64, 128, 128));
    EXPECT_EQ(At(after, x1, kTop), black);
}

TEST_F(TabWindow, LongTitlesAreCutAt200Pixels)
{
    tabs.SetTabText(1, QString(80, 'W'));
    EXPECT_EQ(tabs.GetTab(1)->GetTitle(), QString(80, 'W'));
    EXPECT_EQ(tabs.GetTab(1)->Right() - tabs.GetTab(1)->Left(), 206);
    EXPECT_EQ(tabs.GetTab(2)->Left(), tabs.GetTab(1)->Right());
}

TEST_F(TabWindow, ReleaseSwitchesPressAloneDoesNot)
{
    QTest::mousePress(&tabs, Qt::LeftButton, {}, Middle(2));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    QTest::mouseRelease(&tabs, Qt::LeftButton, {}, Middle(2));
    EXPECT_EQ(tabs.GetActiveTab(), 2);
    EXPECT_TRUE(tabs.GetTabWnd(2)->isVisibleTo(&tabs));
    EXPECT_TRUE(tabs.GetTabWnd(2)->isEnabled());
    EXPECT_FALSE(tabs.GetTabWnd(0)->isVisibleTo(&tabs));
    EXPECT_FALSE(tabs.GetTabWnd(0)->isEnabled());

    // Beside the tabs, above or below their band: nothing.
    const int end = tabs.GetTab(2)->Right();
    for (const QPoint at : {QPoint(end + 5, kTop + 10), QPoint(5, kTop - 1), QPoint(5, kTop + 21)}) {
        Click(at);
        EXPECT_EQ(tabs.GetActiveTab(), 2) << at.x() << "," << at.y();
    }
}

TEST_F(TabWindow, DisabledAndHiddenTabsCannotBeChosen)
{
    tabs.GetTab(1)->Enable(false);
    Click(Middle(1));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_FALSE(tabs.SetActiveTab(1, false));

    // A hidden tab takes no room: the next one moves into its place.
    const int left1 = tabs.GetTab(1)->Left();
    tabs.GetTab(1)->Enable(true);
    tabs.GetTab(1)->Show(false);
    EXPECT_EQ(tabs.GetTab(2)->Left(), left1);
    Click(QPoint(left1 + 3, kTop + 10));
    EXPECT_EQ(tabs.GetActiveTab(), 2);
    EXPECT_FALSE(tabs.SetActiveTab(1, false));
    EXPECT_TRUE(tabs.SetActiveTab(2, false));  // the current one: nothing to do
}

TEST_F(TabWindow, StripAtTheBottom)
{
    tabs.SetTabPos(1);
    EXPECT_EQ(tabs.GetTabWnd(0)->geometry(), QRect(1, 0, 498, 170));
    const int h = tabs.height();
    Click(QPoint(Middle(1).x(), h - 16));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    Click(QPoint(Middle(0).x(), h - 27));  // above the band
    EXPECT_EQ(tabs.GetActiveTab(), 1);

    const QImage image = Render();
    const int x1 = tabs.GetTab(1)->Left();
    EXPECT_EQ(At(image, x1, h - 26), RGB(0, 0, 0));        // the current tab hangs from the page
    EXPECT_EQ(At(image, 0, h - 26 + 1), RGB(64, 128, 128)); // the other tabs are boxed
}

} // namespace

#include "TabWndTest.moc"
