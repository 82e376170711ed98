#include "uikit/Document.h"

#include <QWidget>
#include <algorithm>
#include <set>

#include "uikit/FrameWnd.h"
#include "uikit/View.h"

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (const QPointer<CView>& v : m_views)
        if (v)
            v->m_pDocument = nullptr;
}

void CDocument::OnCloseDocument()
{
    std::set<QWidget*> frames;
    for (CView* v : GetViews())
        if (CFrameWnd* f = v->GetParentFrame())
            frames.insert(f->Widget());
    // Later, because a frame's own handler may be what closes the document.
    for (QWidget* f : frames)
        f->deleteLater();
}

void CDocument::AddView(CView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.emplace_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    std::erase_if(m_views, [view](const QPointer<CView>& v) { return v.isNull() || v == view; });
    if (view->m_pDocument == this)
        view->m_pDocument = nullptr;
}

QList<CView*> CDocument::GetViews() const
{
    QList<CView*> views;
    for (const QPointer<CView>& v : m_views)
        if (v)
            views.append(v.data());
    return views;
}

void CDocument::UpdateAllViews(CView* sender, unsigned hint)
{
    for (CView* v : GetViews())
        if (v != sender)
            v->OnUpdate(sender, hint);
}
