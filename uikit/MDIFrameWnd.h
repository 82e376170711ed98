#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "uikit/FrameWnd.h"
#include "uikit/Menu.h"

class QMdiArea;
class QStatusBar;
class QToolBar;
class CMDIChildWnd;

// The main window: child frames in an MDI area, one menu bar, control bars.
// Its menu and toolbar commands travel to the active view of the active
// child frame, that frame, this frame and the application, in that order.
class CMDIFrameWnd : public QMainWindow, public CFrameWnd {
    Q_OBJECT
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The current child frame, also while another window has the focus.
    CMDIChildWnd* MDIGetActive() const;

    // Builds the menu bar from a menu resource; its popups update their items
    // through the command route each time they open.
    void LoadMenu(const std::vector<MenuTemplateItem>& items);
    CMenu GetMenu() { return CMenu(menuBar()); }

    // The toolbar and status bar that View > ToolBar and View > StatusBar
    // show and hide. Toolbar buttons are routed like menu items and updated
    // while the program is idle.
    void SetToolBar(QToolBar* bar);
    void SetStatusBar(QStatusBar* bar);

    // The client area is the MDI area, always.
    void SetPane(QWidget*) override {}
    QWidget* GetPane() const override;

    void GetRoute(std::vector<CCmdTarget*>& route) override;

protected:
    const CommandMap* GetCommandMap() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RouteAction(QAction* action);
    void IdleUpdate();
    void OnViewToolBar();
    void OnUpdateViewToolBar(CCmdUI* ui);
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI* ui);

    QMdiArea* m_mdiArea;
    QPointer<QToolBar> m_toolBar;
    QPointer<QStatusBar> m_statusBar;
    QTimer m_idleUpdate;
    QElapsedTimer m_idleClock;
};
