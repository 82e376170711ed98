#include "uikit/View.h"

#include <QPainter>

#include "uikit/CreateContext.h"
#include "uikit/DC.h"
#include "uikit/Document.h"
#include "uikit/FrameWnd.h"

CView::CView()
{
    setFocusPolicy(Qt::StrongFocus);
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

bool CView::Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context)
{
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return CWnd::Create(parent, rect, id, context);
}

CFrameWnd* CView::GetParentFrame() const
{
    return CFrameWnd::GetParentFrame(this);
}

void CView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    OnDraw(dc);
}
