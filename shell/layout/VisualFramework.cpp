#include "shell/layout/VisualFramework.h"

#include <QKeyEvent>

#include "shell/layout/TabItem.h"
#include "shell/layout/TabWnd.h"
#include "shell/layout/VisualObject.h"
#include "uikit/CreateContext.h"
#include "uikit/FrameWnd.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/RuntimeClass.h"
#include "uikit/SplitterWnd.h"
#include "uikit/View.h"

namespace {

// Control id of a tab window made outside a tab window.
constexpr unsigned kTabWindowId = 0x2578;

TTabWnd* AsTabWnd(QWidget* w)
{
    return qobject_cast<TTabWnd*>(w);
}

bool IsContainer(QWidget* w)
{
    return qobject_cast<CSplitterWnd*>(w) || qobject_cast<TTabWnd*>(w);
}

// The window of the new tab, while it exists.
QWidget* PageOf(TTabItem* tab)
{
    return tab ? tab->GetWindow() : nullptr;
}

} // namespace

TVisualFramework::TVisualFramework() = default;

TVisualFramework::~TVisualFramework()
{
    if (!m_roots.empty() && !m_objects.empty())
        Destroy();
}

bool TVisualFramework::Register(TVisualObject* node)
{
    if (!node || m_objects.count(node->m_id))
        return false;
    m_objects[node->m_id] = node;
    node->m_framework = this;
    return true;
}

bool TVisualFramework::Add(TVisualObject* root)
{
    if (!Register(root))
        return false;
    m_roots.push_back(root);
    return true;
}

bool TVisualFramework::AddChild(TVisualObject* parent, TVisualObject* child)
{
    if (!parent || !Register(child))
        return false;
    parent->m_children.push_back(child);
    child->m_parent = parent;
    return true;
}

TVisualObject* TVisualFramework::FindObject(unsigned id) const
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

CSplitterWnd* TVisualFramework::CreateSplitter(unsigned)
{
    return new CSplitterWnd;
}

bool TVisualFramework::Create(QWidget* frame)
{
    m_owner = frame;
    if (qobject_cast<CMDIChildWnd*>(frame))
        m_tabKeys = false;
    for (TVisualObject* root : m_roots)
        if (!BuildObject(frame, root))
            return false;
    for (const auto& [id, node] : m_objects) {
        QWidget* w = node->GetWnd();
        if (w && !IsContainer(w)) {
            ActivateObject(node);
            break;
        }
    }
    return true;
}

bool TVisualFramework::BuildObject(QWidget* parent, TVisualObject* node)
{
    TTabWnd* parentTabs = AsTabWnd(parent);
    auto* parentSplitter = qobject_cast<CSplitterWnd*>(parent);
    switch (node->m_kind) {
    case TVisualObject::kSplitter: {
        CSplitterWnd* splitter = CreateSplitter(node->m_id);
        bool created = false;
        if (parentTabs)
            created = parentTabs->AddTab(node->m_title, node->m_rows, node->m_cols, splitter, AFX_IDW_PANE_FIRST);
        else if (CFrameWnd::FromWidget(parent))
            created = splitter->CreateStatic(parent, node->m_rows, node->m_cols, AFX_IDW_PANE_FIRST);
        if (created) {
            node->m_window = splitter;
        } else {
            delete splitter;  // no window to put it in
        }
        break;
    }
    case TVisualObject::kPane:
        if (parentSplitter &&
            parentSplitter->CreateView(node->m_row, node->m_col, node->m_viewClass, QSize(node->m_cx, node->m_cy),
                                       node->m_context))
            node->m_window = parentSplitter->GetPane(node->m_row, node->m_col);
        break;
    case TVisualObject::kNestedSplitter: {
        CSplitterWnd* splitter = CreateSplitter(node->m_id);
        if (parentSplitter &&
            splitter->CreateStatic(parent, node->m_rows, node->m_cols,
                                   parentSplitter->IdFromRowCol(node->m_row, node->m_col)))
            node->m_window = splitter;
        else
            delete splitter;
        break;
    }
    case TVisualObject::kTabWindow:
        if (parentTabs) {
            node->m_window = PageOf(parentTabs->CreateTab(node->m_title, node->m_viewClass, node->m_context));
        } else {
            CWnd* tabs = node->m_viewClass->CreateObject();
            if (tabs->Create(parent, QRect(), kTabWindowId, nullptr))
                node->m_window = tabs;
            else
                delete tabs;
        }
        break;
    case TVisualObject::kTabView:
        if (parentTabs)
            node->m_window = PageOf(parentTabs->CreateTab(node->m_title, node->m_viewClass, node->m_context));
        break;
    case TVisualObject::kSingleView:
        if (CFrameWnd* frame = CFrameWnd::FromWidget(parent)) {
            CCreateContext local;
            CCreateContext* context = node->m_context ? node->m_context : &local;
            context->m_pNewViewClass = node->m_viewClass;
            node->m_window = frame->CreateView(context, AFX_IDW_PANE_FIRST);
        }
        break;
    default:
        return false;
    }
    node->m_parentWnd = parent;
    if (node->m_kind != TVisualObject::kNestedSplitter)
        ApplyStyle(node);
    // A failed child leaves its siblings to be built.
    if (node->m_kind != TVisualObject::kTabView && node->m_kind != TVisualObject::kSingleView)
        for (TVisualObject* child : node->m_children)
            BuildObject(node->m_window, child);
    return true;
}

void TVisualFramework::ApplyStyle(TVisualObject* node)
{
    if (TTabWnd* tabs = AsTabWnd(node->m_window)) {
        if (node->m_flags & TVisualObject::kTabsTop)
            tabs->SetTabPos(0);
        else if (node->m_flags & TVisualObject::kTabsBottom)
            tabs->SetTabPos(1);
    }
    TTabWnd* parentTabs = AsTabWnd(node->m_parentWnd);
    if (parentTabs && (node->m_flags & TVisualObject::kActiveTab))
        parentTabs->SetActiveTab(parentTabs->FindTab(node->m_window), true);
}

bool TVisualFramework::ActivateObject(TVisualObject* node)
{
    if (!node || IsContainer(node->m_window) || !node->m_enabled)
        return false;
    std::vector<TVisualObject*> chain;
    for (TVisualObject* n = node; n; n = n->m_parent)
        chain.insert(chain.begin(), n);
    for (TVisualObject* n : chain) {
        TTabWnd* tabs = n->m_parent ? AsTabWnd(n->m_parent->m_window) : nullptr;
        if (tabs && !tabs->SetActiveTab(tabs->FindTab(n->m_window), true))
            return false;
    }
    if (CFrameWnd* frame = CFrameWnd::FromWidget(m_owner))
        frame->SetActiveView(qobject_cast<CView*>(node->m_window), true);
    return true;
}

bool TVisualFramework::SetActiveTab(TVisualObject* node)
{
    TTabWnd* tabs = node ? AsTabWnd(node->m_parentWnd) : nullptr;
    return tabs && tabs->SetActiveTab(tabs->FindTab(node->m_window), false);
}

bool TVisualFramework::SetTabLabel(TVisualObject* node, const QString& text)
{
    TTabWnd* tabs = node ? AsTabWnd(node->m_parentWnd) : nullptr;
    if (!tabs)
        return false;
    tabs->SetTabText(tabs->FindTab(node->m_window), text);
    return true;
}

void TVisualFramework::DestroyObject(TVisualObject* node)
{
    QWidget* w = node->m_window;
    if (!IsContainer(w))
        return;  // a view goes with its parent window
    for (TVisualObject* child : node->m_children)
        DestroyObject(child);
    delete w;
    node->m_window = nullptr;
}

void TVisualFramework::Destroy()
{
    for (TVisualObject* root : m_roots)
        DestroyObject(root);
    for (const auto& [id, node] : m_objects)
        delete node;
    m_objects.clear();
    m_roots.clear();
}

bool TVisualFramework::ProcessMessage(QWidget* target, const QKeyEvent& key)
{
    if (key.type() != QEvent::KeyPress)
        return false;
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        if (!(key.modifiers() & Qt::ControlModifier) || !m_tabKeys || CFrameWnd::FromWidget(target))
            return false;
        QWidget* view = target;
        while (view && !qobject_cast<CView*>(view))
            view = view->parentWidget();
        TVisualObject* node = nullptr;
        for (const auto& [id, n] : m_objects)
            if (view && n->m_window == view)
                node = n;
        while (node && !AsTabWnd(node->m_window))
            node = node->m_parent;
        TTabWnd* tabs = node ? AsTabWnd(node->m_window) : nullptr;
        if (!tabs || tabs->GetTabCount() == 0)
            return false;
        const int count = tabs->GetTabCount(), start = tabs->GetActiveTab();
        const int step = (key.modifiers() & Qt::ShiftModifier) || key.key() == Qt::Key_Backtab ? count - 1 : 1;
        for (int i = (start + step) % count; i != start && !tabs->SetActiveTab(i, true); i = (i + step) % count) {
        }
        return true;
    }
    if (key.modifiers() & Qt::AltModifier) {
        for (const auto& [id, n] : m_objects)
            if (n->m_hotKey && n->m_hotKey == key.key() && ActivateObject(n))
                return true;
    }
    return false;
}
