#include "uikit/MDIFrameWnd.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "uikit/CmdUI.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/WinApp.h"

namespace {
// Toolbar buttons follow their handlers this often while the program is idle.
constexpr int kIdleUpdateMs = 250;
constexpr int kIdleBackstopMs = 1000;

void ToggleBar(QWidget* bar)
{
    if (bar)
        bar->setVisible(!bar->isVisible());
}

// The bar's menu item is checked while the bar shows.
void UpdateBarItem(CCmdUI* ui, QWidget* bar)
{
    ui->Enable(bar != nullptr);
    ui->SetCheck(bar && bar->isVisible());
}
} // namespace

CMDIFrameWnd::CMDIFrameWnd() : CFrameWnd(this), m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    connect(menuBar(), &QMenuBar::triggered, this, &CMDIFrameWnd::RouteAction);
    // The buttons are brought up to date when the event loop has done its
    // work and is about to wait, at most every kIdleUpdateMs, so they ride
    // on wakes that happen anyway; the timer only stands in when nothing
    // else wakes the loop for a while.
    m_idleUpdate.setSingleShot(true);
    connect(&m_idleUpdate, &QTimer::timeout, this, &CMDIFrameWnd::IdleUpdate);
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_toolBar && (!m_idleClock.isValid() || m_idleClock.hasExpired(kIdleUpdateMs)))
                IdleUpdate();
        });
}

void CMDIFrameWnd::IdleUpdate()
{
    m_idleClock.start();
    m_idleUpdate.start(kIdleBackstopMs);
    if (m_toolBar && m_toolBar->isVisible())
        UpdateCommandUI(m_toolBar->actions());
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    return qobject_cast<CMDIChildWnd*>(m_mdiArea->currentSubWindow());
}

void CMDIFrameWnd::LoadMenu(const std::vector<MenuTemplateItem>& items)
{
    GetMenu().LoadMenu(items);
    for (QAction* a : menuBar()->actions())
        if (QMenu* popup = a->menu())
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { CMenu(popup).UpdateItems(this); });
}

void CMDIFrameWnd::SetToolBar(QToolBar* bar)
{
    m_toolBar = bar;
    connect(bar, &QToolBar::actionTriggered, this, &CMDIFrameWnd::RouteAction);
    IdleUpdate();
}

void CMDIFrameWnd::SetStatusBar(QStatusBar* bar)
{
    m_statusBar = bar;
    setStatusBar(bar);
}

QWidget* CMDIFrameWnd::GetPane() const
{
    return m_mdiArea;
}

void CMDIFrameWnd::RouteAction(QAction* action)
{
    if (const unsigned id = CommandIdOf(action))
        OnCmdMsg(id);
}

void CMDIFrameWnd::GetRoute(std::vector<CCmdTarget*>& route)
{
    if (CMDIChildWnd* child = MDIGetActive())
        child->GetRoute(route);
    route.push_back(this);
    if (CWinApp* app = AfxGetApp())
        route.push_back(app);
}

const CommandMap* CMDIFrameWnd::GetCommandMap() const
{
    static const CommandMap map(CFrameWnd::GetCommandMap(), {
        ON_COMMAND(ID_VIEW_TOOLBAR, &CMDIFrameWnd::OnViewToolBar),
        ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CMDIFrameWnd::OnUpdateViewToolBar),
        ON_COMMAND(ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnViewStatusBar),
        ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnUpdateViewStatusBar),
    });
    return &map;
}

void CMDIFrameWnd::OnViewToolBar()
{
    ToggleBar(m_toolBar);
}

void CMDIFrameWnd::OnUpdateViewToolBar(CCmdUI* ui)
{
    UpdateBarItem(ui, m_toolBar);
}

void CMDIFrameWnd::OnViewStatusBar()
{
    ToggleBar(m_statusBar);
}

void CMDIFrameWnd::OnUpdateViewStatusBar(CCmdUI* ui)
{
    UpdateBarItem(ui, m_statusBar);
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    if (CWinApp* app = AfxGetApp())
        app->CloseAllDocuments();
    event->accept();
}
