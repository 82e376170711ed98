#include "uikit/MDIChildWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "uikit/Document.h"
#include "uikit/MDIFrameWnd.h"
#include "uikit/NoCloseStyle.h"

CMDIChildWnd::CMDIChildWnd() : CFrameWnd(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd() = default;

bool CMDIChildWnd::LoadFrame(CMDIFrameWnd* mainFrame, CCreateContext* context)
{
    if (!mainFrame)
        return false;
    mainFrame->MdiArea()->addSubWindow(this);
    return OnCreateClient(context);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return qobject_cast<CMDIFrameWnd*>(window());
}

void CMDIChildWnd::MDIActivate()
{
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

void CMDIChildWnd::ActivateFrame()
{
    show();
    MDIActivate();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void CMDIChildWnd::DisableCloseBox()
{
    // Joining the MDI area sets the flags anew, so this comes after it.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    if (QMenu* menu = systemMenu())
        for (QAction* a : menu->actions())
            if (a->shortcut() == QKeySequence(QKeySequence::Close))
                a->setEnabled(false);
    if (!m_noCloseStyle) {
        m_noCloseStyle = new CNoCloseStyle;
        m_noCloseStyle->setParent(this);
    }
    // The frame's own look only; the views inside keep the application's.
    setStyle(m_noCloseStyle);
    if (QWidget* controls = MenuBarControls())
        controls->setStyle(m_noCloseStyle);
}

QWidget* CMDIChildWnd::MenuBarControls() const
{
    auto* main = qobject_cast<QMainWindow*>(window());
    if (!isMaximized() || !main || !main->menuBar())
        return nullptr;
    QWidget* corner = main->menuBar()->cornerWidget(Qt::TopRightCorner);
    // Qt's own class, which inherits() does not find by its name.
    return corner && qstrcmp(corner->metaObject()->className(), "QMdi::ControllerWidget") == 0 ? corner : nullptr;
}

void CMDIChildWnd::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // Qt puts the controls into the menu bar after the change of state.
    if (m_noCloseStyle && event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QWidget* controls = MenuBarControls())
                    controls->setStyle(m_noCloseStyle);
            },
            Qt::QueuedConnection);
}
