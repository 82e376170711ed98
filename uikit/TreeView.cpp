#include "uikit/TreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr unsigned kTreeStyleBits = 0xFFFF;
}

CTreeView::CTreeView() : m_tree(new CTreeCtrl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    setFocusProxy(m_tree);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    m_tree->onBeginLabelEdit = [this](HTREEITEM item) { OnBeginLabelEdit(item); };
    m_tree->onEndLabelEdit = [this](HTREEITEM item, const QString& text) { return OnEndLabelEdit(item, text); };
}

CTreeView::~CTreeView()
{
    m_tree->removeEventFilter(this);
    m_tree->viewport()->removeEventFilter(this);
    m_tree->onBeginLabelEdit = nullptr;
    m_tree->onEndLabelEdit = nullptr;
}

bool CTreeView::Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context)
{
    CREATESTRUCT cs;
    if (!PreCreateWindow(cs))
        return false;
    m_tree->SetStyle(cs.style & kTreeStyleBits);
    return CView::Create(parent, rect, id, context);
}

bool CTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPoint point = mouse->position().toPoint();
                const bool passOn = event->type() == QEvent::MouseButtonPress ? OnLButtonDown(point)
                                                                             : OnLButtonDblClk(point);
                return !passOn;
            }
        }
    } else if (watched == m_tree && event->type() == QEvent::KeyPress) {
        return !OnKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return CView::eventFilter(watched, event);
}
