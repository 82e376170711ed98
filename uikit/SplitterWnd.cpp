#include "uikit/SplitterWnd.h"

#include <QSplitter>
#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "uikit/FrameWnd.h"
#include "uikit/RuntimeClass.h"
#include "uikit/View.h"

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

bool CSplitterWnd::CreateStatic(QWidget* parent, int rows, int cols, unsigned id)
{
    if (m_outer || rows < 1 || cols < 1)
        return false;
    m_rows = rows;
    m_cols = cols;
    m_rowHeights.assign(size_t(rows), 0);
    m_colWidths.assign(size_t(cols), 0);
    m_panes.resize(size_t(rows * cols));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_outer = new QSplitter(Qt::Vertical, this);
    m_outer->setChildrenCollapsible(false);
    m_outer->installEventFilter(this);
    connect(m_outer, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_outer->sizes();
        m_rowHeights.assign(sizes.begin(), sizes.end());
    });
    layout->addWidget(m_outer);
    for (int r = 0; r < rows; ++r) {
        auto* row = new QSplitter(Qt::Horizontal, m_outer);
        row->setChildrenCollapsible(false);
        for (int c = 0; c < cols; ++c)
            row->addWidget(new QWidget);  // stands in until a pane is created
        row->installEventFilter(this);
        connect(row, &QSplitter::splitterMoved, this, [this, row] {
            const QList<int> sizes = row->sizes();
            m_colWidths.assign(sizes.begin(), sizes.end());
        });
        m_rowSplitters.push_back(row);
    }

    SetDlgCtrlID(this, id);
    if (CSplitterWnd* outer = qobject_cast<CSplitterWnd*>(parent))
        outer->AttachPane(this, id);
    else if (CFrameWnd* frame = CFrameWnd::FromWidget(parent))
        frame->SetPane(this);
    else
        setParent(parent);
    show();
    return true;
}

bool CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, QSize initialSize,
                              CCreateContext* context)
{
    if (!m_outer || row < 0 || row >= m_rows || col < 0 || col >= m_cols || !viewClass)
        return false;
    CWnd* wnd = viewClass->CreateObject();
    // Created here, not in the row's splitter, which would take it as a pane of its own.
    if (!wnd->Create(this, QRect(QPoint(), initialSize), IdFromRowCol(row, col), context)) {
        delete wnd;
        return false;
    }
    m_colWidths[size_t(col)] = initialSize.width();
    m_rowHeights[size_t(row)] = initialSize.height();
    SetPaneWidget(row, col, wnd);
    return true;
}

void CSplitterWnd::AttachPane(QWidget* w, unsigned id)
{
    const int index = int(id) - int(AFX_IDW_PANE_FIRST);
    const int row = index / 16, col = index % 16;
    if (index >= 0 && row < m_rows && col < m_cols)
        SetPaneWidget(row, col, w);
    else
        w->setParent(this);
}

void CSplitterWnd::SetPaneWidget(int row, int col, QWidget* w)
{
    QSplitter* s = m_rowSplitters[size_t(row)];
    delete s->replaceWidget(col, w);
    // Later resizing goes to the last row and column.
    s->setStretchFactor(m_cols - 1, 1);
    m_outer->setStretchFactor(m_rows - 1, 1);
    w->show();
    m_panes[size_t(row * m_cols + col)] = w;
}

QWidget* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return nullptr;
    return m_panes[size_t(row * m_cols + col)];
}

bool CSplitterWnd::IsChildPane(const QWidget* w, int* row, int* col) const
{
    for (int i = 0; w && i < int(m_panes.size()); ++i) {
        if (m_panes[size_t(i)] == w) {
            if (row)
                *row = i / m_cols;
            if (col)
                *col = i % m_cols;
            return true;
        }
    }
    return false;
}

QWidget* CSplitterWnd::GetActivePane(int* row, int* col) const
{
    CFrameWnd* frame = CFrameWnd::GetParentFrame(this);
    QWidget* view = frame ? frame->GetActiveView() : nullptr;
    return IsChildPane(view, row, col) ? view : nullptr;
}

CSplitterWnd* CSplitterWnd::FromPane(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* s = qobject_cast<CSplitterWnd*>(p))
            return s->IsChildPane(w) ? s : nullptr;
    return nullptr;
}

bool CSplitterWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_outer)
            ApplySizes(m_outer, m_rowHeights);
        else if (auto* row = qobject_cast<QSplitter*>(watched))
            ApplySizes(row, m_colWidths);
    }
    return CWnd::eventFilter(watched, event);
}

void CSplitterWnd::ApplySizes(QSplitter* s, const std::vector<int>& ideal)
{
    // Every pane keeps its size and the last one takes the rest, as long as
    // the user leaves the bars where they are.
    const int total = s->orientation() == Qt::Vertical ? s->height() : s->width();
    QList<int> sizes(ideal.begin(), ideal.end());
    int used = s->handleWidth() * int(sizes.size() - 1);
    for (int i = 0; i + 1 < sizes.size(); ++i)
        used += sizes[i];
    sizes.back() = std::max(0, total - used);
    s->setSizes(sizes);
}
