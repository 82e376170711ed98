#pragma once
#include <QMdiSubWindow>

#include "uikit/FrameWnd.h"

class CMDIFrameWnd;
class CNoCloseStyle;

// A child frame of the main window's MDI area; its client pane is the
// sub-window's widget. Closing it destroys it, unless its document objects.
class CMDIChildWnd : public QMdiSubWindow, public CFrameWnd {
    Q_OBJECT
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Joins the main frame's MDI area and creates the client (OnCreateClient).
    bool LoadFrame(CMDIFrameWnd* mainFrame, CCreateContext* context);
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();

    void SetPane(QWidget* pane) override { setWidget(pane); }
    QWidget* GetPane() const override { return widget(); }
    void ActivateFrame() override;

    // The frame cannot be closed on its own: its close box, in the title bar
    // and among the window controls of the menu bar while maximised, is
    // greyed and takes no click, and Close of its window menu is greyed.
    void DisableCloseBox();
    bool IsCloseBoxEnabled() const { return m_noCloseStyle == nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window controls that Qt puts into the main window's menu bar for this frame while it is maximised.
    QWidget* MenuBarControls() const;

    CNoCloseStyle* m_noCloseStyle = nullptr;
};
