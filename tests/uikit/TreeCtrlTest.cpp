#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include "uikit/ImageList.h"
#include "uikit/TreeView.h"

namespace {

// The end of a label edit arrives through the event loop, a step or two later.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QIcon Swatch(Qt::GlobalColor color)
{
    QPixmap pm(16, 16);
    pm.fill(color);
    return QIcon(pm);
}

class TreeCtrl : public ::testing::Test {
protected:
    TreeCtrl()
    {
        images.Create(16, 16, 0, 5);
        images.Add(Swatch(Qt::red));
        images.Add(Swatch(Qt::green));
        tree.SetStyle(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS);
        tree.SetImageList(&images);
        tree.resize(300, 200);
        tree.show();
        root = tree.InsertItem("Root");
        tree.SetItemImage(root, 0, 0);
        a = tree.InsertItem("alpha", root);
        tree.SetItemImage(a, 1, 1);
        b = tree.InsertItem("beta", root);
        tree.SelectSetFirstVisible(b);
    }

    CImageList images;
    CTreeCtrl tree;
    HTREEITEM root = 0, a = 0, b = 0;
};

TEST_F(TreeCtrl, NodesByHandleWithTextsImagesAndOrder)
{
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), 0);
    EXPECT_EQ(tree.GetParentItem(b), root);
    EXPECT_EQ(tree.GetItemText(a), "alpha");
    EXPECT_EQ(tree.GetItemImage(root), 0);
    EXPECT_EQ(tree.GetItemImage(a), 1);
    EXPECT_EQ(tree.GetItemImage(b), -1);
    EXPECT_EQ(tree.InsertItem("orphan", 12345), 0);

    EXPECT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_FALSE(tree.SelectItem(0));
}

TEST_F(TreeCtrl, HandlesOfDeletedNodesFindNothingAndAreNeverReused)
{
    tree.DeleteAllItems();
    EXPECT_FALSE(tree.ItemExists(a));
    EXPECT_EQ(tree.GetItemText(a), "");
    EXPECT_FALSE(tree.SetItemImage(a, 0, 0));
    EXPECT_FALSE(tree.SelectItem(a));
    const HTREEITEM again = tree.InsertItem("Root");
    EXPECT_NE(again, root);
    EXPECT_NE(again, a);
    EXPECT_NE(again, b);
}

TEST_F(TreeCtrl, HitTestTellsIconLabelRightAndNowhere)
{
    QRect label;
    ASSERT_TRUE(tree.GetItemRect(a, &label, true));
    QRect row;
    ASSERT_TRUE(tree.GetItemRect(a, &row, false));
    const int y = label.center().y();
    struct Case {
        QPoint point;
        HTREEITEM item;
        unsigned flags;
    } cases[] = {
        {label.center(), a, TVHT_ONITEMLABEL},
        {QPoint(label.left() - 8, y), a, TVHT_ONITEMICON},
        {QPoint(label.right() + 20, y), a, TVHT_ONITEMRIGHT},
        {QPoint(row.right() - 2, y), a, TVHT_ONITEMRIGHT},
        {QPoint(2, y), a, TVHT_ONITEMINDENT},
        {QPoint(label.center().x(), row.bottom() + 3 * row.height()), 0, TVHT_NOWHERE},
    };
    for (const Case& c : cases) {
        unsigned flags = 0;
        EXPECT_EQ(tree.HitTest(c.point, &flags), c.item) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(flags, c.flags) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(TreeCtrl, LabelEditReportsStartAndEndAndTheHandlerDecides)
{
    HTREEITEM begun = 0;
    std::vector<std::pair<HTREEITEM, QString>> ended;
    bool take = false;
    tree.onBeginLabelEdit = [&](HTREEITEM item) { begun = item; };
    tree.onEndLabelEdit = [&](HTREEITEM item, const QString& text) {
        ended.emplace_back(item, text);
        return take;
    };

    QLineEdit* edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(begun, a);
    EXPECT_EQ(tree.GetEditControl(), edit);
    EXPECT_EQ(edit->text(), "alpha");
    edit->setText("gamma");
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], std::make_pair(a, QString("gamma")));
    EXPECT_EQ(tree.GetItemText(a), "alpha");
    EXPECT_EQ(tree.GetEditControl(), nullptr);

    take = true;
    edit = tree.EditLabel(b);
    ASSERT_NE(edit, nullptr);
    edit->setText("delta");
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    EXPECT_EQ(tree.GetItemText(b), "delta");

    // Escape ends the edit without an end notification.
    edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    edit->setText("ignored");
    QTest::keyClick(edit, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(tree.GetItemText(a), "alpha");
}

TEST_F(TreeCtrl, AnEndHandlerMayRebuildTheTree)
{
    tree.onEndLabelEdit = [&](HTREEITEM, const QString& text) {
        tree.DeleteAllItems();
        tree.InsertItem(text);
        return true;
    };
    QLineEdit* edit = tree.EditLabel(b);
    ASSERT_NE(edit, nullptr);
    edit->setText("fresh");
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "fresh");
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

// With redraw off a build is kept out of the widget: the nodes are there by
// handle, and the selection, opened nodes and scroll land when redraw is back.
TEST_F(TreeCtrl, ABuildWithRedrawOffJoinsInOneStepWithItsSelectionAndScroll)
{
    tree.resize(300, 120);
    tree.SetRedraw(false);
    tree.DeleteAllItems();
    const HTREEITEM top = tree.InsertItem("Root");
    tree.SetItemImage(top, 0, 0);
    std::vector<HTREEITEM> groups, leaves;
    for (int g = 0; g < 4; ++g) {
        groups.push_back(tree.InsertItem(QString("group %1").arg(g), top));
        for (int i = 0; i < 10; ++i)
            leaves.push_back(tree.InsertItem(QString("leaf %1.%2").arg(g).arg(i), groups.back()));
    }
    const HTREEITEM second = tree.InsertItem("second top");
    tree.SetRedraw(false);  // nested: only the outermost call counts
    tree.SelectItem(leaves[5]);
    for (HTREEITEM leaf : leaves)
        tree.SelectSetFirstVisible(leaf);
    tree.Expand(top);
    tree.SetRedraw(true);

    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.GetRootItem(), top);
    EXPECT_EQ(tree.GetNextSiblingItem(top), second);
    EXPECT_EQ(tree.GetChildItem(groups[1]), leaves[10]);
    EXPECT_EQ(tree.GetParentItem(leaves[10]), groups[1]);
    EXPECT_EQ(tree.GetItemImage(top), 0);
    EXPECT_EQ(tree.GetSelectedItem(), leaves[5]);
    EXPECT_FALSE(tree.updatesEnabled());

    tree.SetRedraw(true);
    EXPECT_TRUE(tree.updatesEnabled());
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.GetNextSiblingItem(top), second);
    EXPECT_EQ(tree.GetSelectedItem(), leaves[5]);
    // Every leaf's group was opened (a leaf under a closed node has no
    // rect), and the tree scrolled once, as far down as the last leaf asks.
    QRect r;
    for (size_t g = 0; g < groups.size(); ++g)
        EXPECT_TRUE(tree.GetItemRect(leaves[g * 10], &r, false)) << g;
    ASSERT_TRUE(tree.GetItemRect(leaves.back(), &r, false));
    EXPECT_TRUE(tree.viewport()->rect().intersects(r));
    EXPECT_EQ(tree.HitTest(r.center()), leaves.back());
    EXPECT_GT(tree.verticalScrollBar()->value(), 0);
    EXPECT_EQ(tree.verticalScrollBar()->value(), tree.verticalScrollBar()->maximum());

    // Deleting while redraw is off drops what was waiting.
    tree.SetRedraw(false);
    tree.InsertItem("gone");
    tree.SelectItem(second);
    tree.DeleteAllItems();
    tree.SetRedraw(true);
    EXPECT_EQ(tree.GetRootItem(), 0);
    EXPECT_EQ(tree.GetSelectedItem(), 0);
}

// The column is as wide as the widest label shown, after edits, builds and
// opening or closing a node.
TEST_F(TreeCtrl, TheColumnFitsTheWidestShownLabel)
{
    tree.Expand(root);
    // Fitted: fitting it again changes nothing.
    auto fits = [&] {
        const int width = tree.columnWidth(0);
        tree.resizeColumnToContents(0);
        return tree.columnWidth(0) == width;
    };
    EXPECT_TRUE(fits());
    tree.SetItemText(a, QString(60, 'w'));
    EXPECT_TRUE(fits());
    const int wide = tree.columnWidth(0);
    tree.InsertItem(QString(90, 'w'), a);
    EXPECT_EQ(tree.columnWidth(0), wide);  // under a closed node
    tree.Expand(a);
    EXPECT_GT(tree.columnWidth(0), wide);
    EXPECT_TRUE(fits());
    tree.collapse(tree.model()->index(0, 0, tree.model()->index(0, 0)));
    EXPECT_EQ(tree.columnWidth(0), wide);
    // Another icon keeps the width; a first icon on the widest row adds its room.
    tree.SetItemImage(a, 0, 0);
    EXPECT_EQ(tree.columnWidth(0), wide);
    tree.SetItemText(b, QString(70, 'w'));
    const int wider = tree.columnWidth(0);
    tree.SetItemImage(b, 1, 1);
    EXPECT_GT(tree.columnWidth(0), wider);
    EXPECT_TRUE(fits());
}

// With TVS_HASLINES a dotted line runs down the root's column past its
// children to the next top node; without, that column stays empty.
TEST_F(TreeCtrl, LinesJoinNodesWithTheLinesStyle)
{
    tree.InsertItem("second top");
    tree.Expand(root);
    tree.scrollToTop();
    QRect first, last;
    ASSERT_TRUE(tree.GetItemRect(a, &first, false));
    ASSERT_TRUE(tree.GetItemRect(b, &last, false));
    const int x = tree.indentation() / 2;
    auto inked = [&] {
        const QImage image = tree.viewport()->grab().toImage();
        const QColor base = tree.palette().color(QPalette::Base);
        int n = 0;
        for (int y = first.top(); y <= last.bottom(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                n += image.pixelColor(x + dx, y) != base ? 1 : 0;
        return n;
    };
    EXPECT_EQ(inked(), 0);
    tree.SetStyle(tree.GetStyle() | TVS_HASLINES);
    EXPECT_GT(inked(), (last.bottom() - first.top()) / 4);
}

class ProbeTreeView : public CTreeView {
    Q_OBJECT
public:
    bool PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style = 0x50810000u | TVS_LINESATROOT | TVS_EDITLABELS;
        return true;
    }
    bool OnLButtonDown(QPoint point) override
    {
        selectedAtPress = GetTreeCtrl().GetSelectedItem();
        pressed = GetTreeCtrl().HitTest(point);
        return passClicks;
    }
    bool OnKeyDown(int key) override
    {
        keys.push_back(key);
        return key != Qt::Key_Down;
    }
    HTREEITEM selectedAtPress = -1;
    HTREEITEM pressed = 0;
    bool passClicks = true;
    std::vector<int> keys;
};

TEST(TreeView, StylesComeFromPreCreateWindowAndHandlersSeeMessagesFirst)
{
    ProbeTreeView view;
    ASSERT_TRUE(view.Create(nullptr, QRect(0, 0, 200, 200), 59648, nullptr));
    CTreeCtrl& tree = view.GetTreeCtrl();
    EXPECT_EQ(tree.GetStyle(), unsigned(TVS_LINESATROOT | TVS_EDITLABELS));
    EXPECT_TRUE(tree.rootIsDecorated());

    const HTREEITEM root = tree.InsertItem("Root");
    const HTREEITEM child = tree.InsertItem("child", root);
    tree.Expand(root);
    tree.SelectItem(root);
    Settle();
    QRect r;
    ASSERT_TRUE(tree.GetItemRect(child, &r, true));

    view.passClicks = false;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(view.pressed, child);
    EXPECT_EQ(tree.GetSelectedItem(), root);

    view.passClicks = true;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(view.selectedAtPress, root);
    EXPECT_EQ(tree.GetSelectedItem(), child);

    // Down is swallowed, Up goes on to the control.
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.GetSelectedItem(), child);
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_EQ(view.keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Up}));
}

} // namespace

#include "TreeCtrlTest.moc"
