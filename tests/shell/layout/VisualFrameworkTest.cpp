#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>

#include "shell/layout/TabItem.h"
#include "shell/layout/TabWnd.h"
#include "shell/layout/VisualFormView.h"
#include "shell/layout/VisualFramework.h"
#include "shell/layout/VisualObject.h"
#include "uikit/CreateContext.h"
#include "uikit/DC.h"
#include "uikit/Document.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/MDIFrameWnd.h"
#include "uikit/RuntimeClass.h"
#include "uikit/SplitterWnd.h"
#include "uikit/View.h"
#include "uikit/WinApp.h"

namespace {

class TreeView : public CView {
    Q_OBJECT
};
class LiveView : public CView {
    Q_OBJECT
};

// The main child frame's layout: a splitter with a tree on the left and a
// tab window of three views on the right, the tabs added in another order
// than their ids.
class Layout : public ::testing::Test {
protected:
    Layout()
    {
        main.resize(1200, 800);
        main.MdiArea()->addSubWindow(child);
        context.m_pCurrentDoc = &doc;
        splitter = new TVisualObject(1, "Test", 1, 2, &context);
        tree = new TVisualObject(2, 0, 0, &context, RuntimeClassOf<TreeView>(), 200, 0);
        tabPane = new TVisualObject(3, 0, 1, &context, RuntimeClassOf<TTabWnd>(), 700, 0);
        overview = new TVisualObject(5, "Inverter Over View", &context, RuntimeClassOf<LiveView>());
        groups = new TVisualObject(7, "Inverter Group View", &context, RuntimeClassOf<LiveView>());
        graph = new TVisualObject(6, "RealTime Graph", &context, RuntimeClassOf<LiveView>());
        framework.Add(splitter);
        framework.AddChild(splitter, tree);
        framework.AddChild(splitter, tabPane);
        for (TVisualObject* tab : {overview, groups, graph})
            framework.AddChild(tabPane, tab);
    }
    TTabWnd* Tabs() const { return qobject_cast<TTabWnd*>(tabPane->GetWnd()); }

    CWinApp app;
    CDocument doc;
    CMDIFrameWnd main;
    CMDIChildWnd* child = new CMDIChildWnd;
    CCreateContext context;
    TVisualFramework framework;
    TVisualObject *splitter, *tree, *tabPane, *overview, *groups, *graph;
};

TEST_F(Layout, BuildsTheTreeAndFindsEveryWindowById)
{
    ASSERT_TRUE(framework.Create(child));

    auto* split = qobject_cast<CSplitterWnd*>(framework.FindObject(1)->GetWnd());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(child->GetPane(), split);
    EXPECT_NE(qobject_cast<TreeView*>(framework.FindObject(2)->GetWnd()), nullptr);
    EXPECT_EQ(split->GetPane(0, 0), tree->GetWnd());
    EXPECT_EQ(split->GetPane(0, 1), Tabs());
    ASSERT_NE(Tabs(), nullptr);
    EXPECT_EQ(framework.FindObject(4), nullptr);

    // Tabs in the order added: 5, 7, 6; each view on the document.
    ASSERT_EQ(Tabs()->GetTabCount(), 3);
    EXPECT_EQ(Tabs()->FindTab(framework.FindObject(5)->GetWnd()), 0);
    EXPECT_EQ(Tabs()->FindTab(framework.FindObject(7)->GetWnd()), 1);
    EXPECT_EQ(Tabs()->FindTab(framework.FindObject(6)->GetWnd()), 2);
    EXPECT_EQ(doc.GetViews().size(), 4);
    EXPECT_EQ(qobject_cast<CView*>(graph->GetWnd())->GetDocument(), &doc);
    EXPECT_EQ(framework.GetWnd(), child);

    // The lowest-id view is the frame's active view.
    EXPECT_EQ(child->GetActiveView(), tree->GetWnd());

    main.show();
    child->showMaximized();
    EXPECT_EQ(tree->GetWnd()->width(), 200);
    EXPECT_GT(Tabs()->width(), 700);  // the last pane takes the rest
    child->showNormal();
    child->resize(600, 400);
    EXPECT_EQ(tree->GetWnd()->width(), 200);
}

TEST_F(Layout, TabsAreBroughtForwardAndRenamedThroughTheirNodes)
{
    framework.Create(child);
    EXPECT_TRUE(framework.SetActiveTab(graph));
    EXPECT_EQ(Tabs()->GetActiveTab(), 2);
    EXPECT_EQ(child->GetActiveView(), tree->GetWnd());  // not activated in the frame
    EXPECT_TRUE(framework.SetActiveTab(graph));         // already current

    EXPECT_TRUE(framework.SetTabLabel(groups, "Gruppenansicht"));
    EXPECT_EQ(Tabs()->GetTab(1)->GetTitle(), "Gruppenansicht");
    EXPECT_FALSE(framework.SetTabLabel(tree, "x"));  // not on a tab
    EXPECT_FALSE(framework.SetActiveTab(tree));

    EXPECT_TRUE(framework.ActivateObject(overview));
    EXPECT_EQ(Tabs()->GetActiveTab(), 0);
    EXPECT_EQ(child->GetActiveView(), overview->GetWnd());
    EXPECT_FALSE(framework.ActivateObject(tabPane));  // not a view

    // Keys: Ctrl+Tab is off in a child frame; Alt with a hot key activates the node.
    QWidget* page = graph->GetWnd();
    EXPECT_FALSE(framework.ProcessMessage(page, QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier)));
    graph->SetHotKey('G');
    EXPECT_TRUE(framework.ProcessMessage(page, QKeyEvent(QEvent::KeyPress, Qt::Key_G, Qt::AltModifier)));
    EXPECT_EQ(Tabs()->GetActiveTab(), 2);
    EXPECT_EQ(child->GetActiveView(), graph->GetWnd());
}

TEST_F(Layout, ADuplicateIdIsRefused)
{
    TVisualObject duplicate(7, "Again", &context, RuntimeClassOf<LiveView>());
    EXPECT_FALSE(framework.AddChild(tabPane, &duplicate));
    EXPECT_FALSE(framework.Add(&duplicate));
    EXPECT_EQ(framework.FindObject(7), groups);
    framework.Create(child);
    EXPECT_EQ(Tabs()->GetTabCount(), 3);
}

TEST_F(Layout, DestroyRemovesWindowsAndNodes)
{
    framework.Create(child);
    QPointer<QWidget> view = overview->GetWnd();
    framework.Destroy();
    EXPECT_FALSE(view);
    EXPECT_EQ(framework.FindObject(5), nullptr);
    EXPECT_EQ(child->GetPane(), nullptr);
}

TEST(LayoutLifetime, FrameworkOutlivingItsFrameKeepsOnlyTheNodes)
{
    TVisualFramework framework;  // like the program's global, which goes last
    auto* splitter = new TVisualObject(1, "Test", 1, 2, nullptr);
    framework.Add(splitter);
    framework.AddChild(splitter, new TVisualObject(2, 0, 0, nullptr, RuntimeClassOf<TreeView>(), 200, 0));
    {
        CMDIFrameWnd main;
        auto* child = new CMDIChildWnd;
        main.MdiArea()->addSubWindow(child);
        ASSERT_TRUE(framework.Create(child));
        EXPECT_NE(splitter->GetWnd(), nullptr);
    }
    EXPECT_EQ(splitter->GetWnd(), nullptr);
}

TEST(VisualFormView, EnablingTheViewEnablesEveryControlAlike)
{
    TVisualFormView form({0, "", 100, 50, "Arial", 8,
                          {{1001, ControlKind::Edit, "", 5, 5, 40, 12},
                           {1002, ControlKind::PushButton, "OK", 50, 5, 30, 12, WS_DISABLED}}});
    form.Create(nullptr, QRect(0, 0, 200, 100), 1, nullptr);
    EXPECT_FALSE(form.GetDlgItem(1002)->isEnabled());
    form.setEnabled(false);
    form.setEnabled(true);
    EXPECT_TRUE(form.GetDlgItem(1001)->isEnabled());
    EXPECT_TRUE(form.GetDlgItem(1002)->isEnabled());

    const QFont big = MakeFont("Arial", 30);
    form.SetFont(&big);
    EXPECT_EQ(form.GetDlgItem(1001)->font().pixelSize(), big.pixelSize());
}

} // namespace

#include "VisualFrameworkTest.moc"
