#pragma once
#include <QMdiSubWindow>

#include "uikit/FrameWnd.h"

class CMDIFrameWnd;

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

protected:
    void closeEvent(QCloseEvent* event) override;
};
