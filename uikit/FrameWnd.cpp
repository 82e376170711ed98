#include "uikit/FrameWnd.h"

#include <QApplication>
#include <QWidget>

#include "uikit/CmdUI.h"
#include "uikit/CreateContext.h"
#include "uikit/RuntimeClass.h"
#include "uikit/View.h"

CFrameWnd::CFrameWnd(QWidget* self) : m_self(self)
{
    // A view becomes active when it, or a control inside it, takes the focus.
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, m_self,
                                    [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

CFrameWnd::~CFrameWnd()
{
    // The window's children go after this part of it, moving the focus as they go.
    QObject::disconnect(m_focusWatch);
}

void CFrameWnd::OnFocusChanged(QWidget* now)
{
    for (QWidget* w = now; w && w != m_self; w = w->parentWidget()) {
        if (auto* view = qobject_cast<CView*>(w)) {
            if (view->GetParentFrame() == this)
                m_pViewActive = view;
            return;
        }
    }
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    m_pViewActive = view;
    if (view && notify)
        view->setFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context)
{
    return !context || !context->m_pNewViewClass || CreateView(context) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, unsigned id)
{
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CWnd* wnd = context->m_pNewViewClass->CreateObject();
    if (!wnd->Create(m_self, QRect(), id, context)) {
        delete wnd;
        return nullptr;
    }
    SetPane(wnd);
    return wnd;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool visible)
{
    const QList<CView*> views = m_self->findChildren<CView*>();
    if (!m_pViewActive && !views.isEmpty())
        SetActiveView(views.first(), false);
    for (CView* v : views)
        v->OnInitialUpdate();
    if (visible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame()
{
    m_self->show();
}

void CFrameWnd::SetWindowText(const QString& text)
{
    m_self->setWindowTitle(text);
}

QString CFrameWnd::GetWindowText() const
{
    return m_self->windowTitle();
}

void CFrameWnd::UpdateCommandUI(const QList<QAction*>& actions)
{
    CCmdUI::UpdateActions(this, actions);
}

void CFrameWnd::SetTimer(unsigned id, int periodMs)
{
    m_timers.Set(id, periodMs, [this](unsigned fired) { OnTimer(fired); });
}

void CFrameWnd::KillTimer(unsigned id)
{
    m_timers.Kill(id);
}

void CFrameWnd::GetRoute(std::vector<CCmdTarget*>& route)
{
    if (m_pViewActive)
        m_pViewActive->GetRoute(route);
    route.push_back(this);
}

CFrameWnd* CFrameWnd::FromWidget(const QWidget* w)
{
    return dynamic_cast<CFrameWnd*>(const_cast<QWidget*>(w));
}

CFrameWnd* CFrameWnd::GetParentFrame(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (CFrameWnd* f = FromWidget(p))
            return f;
    return nullptr;
}
