#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QEventLoop>
#include <QTimer>
#include <QToolBar>
#include <string>
#include <vector>

#include "uikit/CmdUI.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/MDIFrameWnd.h"
#include "uikit/View.h"
#include "uikit/WinApp.h"

namespace {

// Command ids by who handles them.
enum : unsigned {
    kAll = 100,          // view, child frame, main frame, application
    kFrames = 101,       // child frame, main frame, application
    kMainAndApp = 102,   // main frame, application
    kAppOnly = 103,      // application
    kNobody = 104,
    kMainUpdate = 105,   // view handles it, the main frame's update handler greys it
    kViewUpdate = 106,   // the view's update handler greys it before the main frame's can enable it
    kCheckOnly = 107,    // an update handler that only checks: no command handler, so grey
    kSwitched = 108,     // the main frame's; enabled while g_switchedOn
};

std::vector<std::string> g_log;
bool g_switchedOn = false;

class TestView : public CView {
    Q_OBJECT
protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CView::GetCommandMap(), {
            ON_COMMAND(kAll, &TestView::OnAll),
            ON_COMMAND(kMainUpdate, &TestView::OnAll),
            ON_COMMAND(kViewUpdate, &TestView::OnAll),
            ON_UPDATE_COMMAND_UI(kViewUpdate, &TestView::OnUpdateGrey),
        });
        return &map;
    }

private:
    void OnAll() { g_log.push_back("view"); }
    void OnUpdateGrey(CCmdUI* ui) { ui->Enable(false); }
};

class TestChild : public CMDIChildWnd {
    Q_OBJECT
protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CMDIChildWnd::GetCommandMap(), {
            ON_COMMAND(kAll, &TestChild::OnCmd),
            ON_COMMAND(kFrames, &TestChild::OnCmd),
        });
        return &map;
    }

private:
    void OnCmd() { g_log.push_back("child"); }
};

class TestMainFrame : public CMDIFrameWnd {
    Q_OBJECT
protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CMDIFrameWnd::GetCommandMap(), {
            ON_COMMAND(kAll, &TestMainFrame::OnCmd),
            ON_COMMAND(kFrames, &TestMainFrame::OnCmd),
            ON_COMMAND(kMainAndApp, &TestMainFrame::OnCmd),
            ON_UPDATE_COMMAND_UI(kMainUpdate, &TestMainFrame::OnUpdateGrey),
            ON_UPDATE_COMMAND_UI(kViewUpdate, &TestMainFrame::OnUpdateEnable),
            ON_UPDATE_COMMAND_UI(kCheckOnly, &TestMainFrame::OnUpdateCheck),
            ON_COMMAND(kSwitched, &TestMainFrame::OnCmd),
            ON_UPDATE_COMMAND_UI(kSwitched, &TestMainFrame::OnUpdateSwitched),
        });
        return &map;
    }

private:
    void OnCmd() { g_log.push_back("main"); }
    void OnUpdateGrey(CCmdUI* ui) { ui->Enable(false); }
    void OnUpdateEnable(CCmdUI* ui) { ui->Enable(true); }
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateSwitched(CCmdUI* ui) { ui->Enable(g_switchedOn); }
};

class TestApp : public CWinApp {
protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CWinApp::GetCommandMap(), {
            ON_COMMAND(kAll, &TestApp::OnCmd),
            ON_COMMAND(kFrames, &TestApp::OnCmd),
            ON_COMMAND(kMainAndApp, &TestApp::OnCmd),
            ON_COMMAND(kAppOnly, &TestApp::OnCmd),
        });
        return &map;
    }

private:
    void OnCmd() { g_log.push_back("app"); }
};

class CommandRouting : public ::testing::Test {
protected:
    CommandRouting()
    {
        g_log.clear();
        app.SetMainFrame(&main);
        main.MdiArea()->addSubWindow(child);
        view->Create(child, QRect(), 1, nullptr);
        child->SetPane(view);
        child->SetActiveView(view, false);
        child->show();
        main.MdiArea()->setActiveSubWindow(child);
    }

    // Who ran the command, and whether its menu item ends enabled and checked.
    struct Outcome {
        std::string ranIn;
        bool enabled;
        bool checked;
    };
    Outcome Send(unsigned id)
    {
        g_log.clear();
        main.OnCmdMsg(id);
        CCmdUI ui(id);
        ui.DoUpdate(&main, true);
        return {g_log.empty() ? "nobody" : g_log.front(), ui.IsEnabled(), ui.GetCheck() != 0};
    }

    TestApp app;
    TestMainFrame main;
    TestChild* child = new TestChild;
    TestView* view = new TestView;
};

TEST_F(CommandRouting, CommandRunsInTheFirstHandlerOnTheRouteAndNobodysIsGrey)
{
    struct Case {
        unsigned id;
        const char* ranIn;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {kAll, "view", true, false},
        {kFrames, "child", true, false},
        {kMainAndApp, "main", true, false},
        {kAppOnly, "app", true, false},
        {kNobody, "nobody", false, false},
        {kMainUpdate, "view", false, false},
        {kViewUpdate, "view", false, false},
        {kCheckOnly, "nobody", false, true},
    };
    for (const Case& c : cases) {
        const Outcome o = Send(c.id);
        EXPECT_EQ(o.ranIn, c.ranIn) << c.id;
        EXPECT_EQ(o.enabled, c.enabled) << c.id;
        EXPECT_EQ(o.checked, c.checked) << c.id;
    }
}

TEST_F(CommandRouting, RouteSkipsAMissingViewOrChildFrame)
{
    child->SetActiveView(nullptr, false);
    EXPECT_EQ(Send(kAll).ranIn, "child");
    EXPECT_FALSE(Send(kMainUpdate).enabled);  // the main frame's update still decides

    delete child;
    EXPECT_EQ(Send(kAll).ranIn, "main");
    EXPECT_EQ(Send(kFrames).ranIn, "main");
}

TEST_F(CommandRouting, MenuItemsCarryTheirIdsAndFollowTheRoute)
{
    main.LoadMenu({{"File", {{"All", kAll}, {}, {"Nobody", kNobody}}}});
    CMenu menu = main.GetMenu().GetSubMenu(0);
    QAction* all = menu.FindItem(kAll, MF_BYCOMMAND);
    QAction* nobody = menu.FindItem(kNobody, MF_BYCOMMAND);
    ASSERT_TRUE(all && nobody);

    emit qobject_cast<QMenu*>(menu.Widget())->aboutToShow();
    EXPECT_TRUE(all->isEnabled());
    EXPECT_FALSE(nobody->isEnabled());

    g_log.clear();
    emit main.menuBar()->triggered(all);
    EXPECT_EQ(g_log, std::vector<std::string>{"view"});
}

// Runs the event loop for a while, as the program does between its timers.
void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(CommandRouting, ToolbarButtonsFollowTheRouteOnTheLoopsWakesAndWhenNothingWakesIt)
{
    auto* bar = new QToolBar(&main);
    main.addToolBar(bar);
    QAction* switched = bar->addAction("Switched");
    SetCommandId(switched, kSwitched);
    main.show();
    g_switchedOn = false;
    main.SetToolBar(bar);
    EXPECT_FALSE(switched->isEnabled());  // set at once

    // Other timers wake the loop, as the views' do: the buttons follow on those wakes.
    QTimer other;
    other.start(100);
    g_switchedOn = true;
    RunLoopFor(450);
    EXPECT_TRUE(switched->isEnabled());

    // Nothing else wakes the loop: the buttons still follow within a second.
    other.stop();
    g_switchedOn = false;
    RunLoopFor(1300);
    EXPECT_FALSE(switched->isEnabled());
}

} // namespace

#include "CommandRoutingTest.moc"
