#include "uikit/MDIChildWnd.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "uikit/Document.h"
#include "uikit/MDIFrameWnd.h"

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
