#include "shell/layout/TabWnd.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "shell/layout/TabItem.h"
#include "uikit/DC.h"
#include "uikit/FrameWnd.h"
#include "uikit/RuntimeClass.h"
#include "uikit/SplitterWnd.h"
#include "uikit/View.h"

namespace {
constexpr COLORREF kFrameColor = RGB(64, 128, 128);  // outline of the tabs that are not current
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kTabHeight = 20;
constexpr int kTabSpacing = 6;
}

TTabWnd::TTabWnd() : m_tabFont(QApplication::font("QStatusBar")) {}

TTabWnd::~TTabWnd() = default;

bool TTabWnd::Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context)
{
    if (!CWnd::Create(parent, rect, id, context))
        return false;
    if (CFrameWnd* frame = CFrameWnd::FromWidget(parent))
        frame->SetPane(this);
    RecalcLayout(-1, -1);
    return true;
}

void TTabWnd::RecalcLayout(int cx, int cy)
{
    if (cx < 0 || cy < 0) {
        cx = width();
        cy = height();
    }
    m_inLayout = true;
    const QRect page = m_position == 0 ? QRect(1, kStripHeight + 1, cx - 2, cy - kStripHeight - 2)
                                       : QRect(1, 0, cx - 2, cy - kStripHeight);
    for (const auto& tab : m_tabs)
        if (QWidget* w = tab->GetWindow())
            w->setGeometry(page);
    m_inLayout = false;
}

TTabItem* TTabWnd::CreateTab(const QString& title, const CRuntimeClass* pageClass, CCreateContext* context)
{
    CWnd* page = pageClass ? pageClass->CreateObject() : nullptr;
    if (!page)
        return nullptr;
    const QRect rect(0, kStripHeight + 2, width(), std::max(0, height() - kStripHeight - 2));
    if (!page->Create(this, rect, kFirstPageId + unsigned(m_tabs.size()), context)) {
        delete page;
        return nullptr;
    }
    auto* tab = new TTabItem(this, title, page);
    InsertTab(tab);
    return tab;
}

TTabItem* TTabWnd::AddTab(const QString& title, int rows, int cols, CSplitterWnd* splitter, unsigned id)
{
    if (!splitter || !splitter->CreateStatic(this, rows, cols, id))
        return nullptr;
    auto* tab = new TTabItem(this, title, splitter);
    InsertTab(tab);
    return tab;
}

void TTabWnd::InsertTab(TTabItem* tab)
{
    m_tabs.emplace_back(tab);
    tab->GetCaption()->setFont(m_tabFont);
    // The first tab stays shown and current; later ones wait behind it.
    if (m_tabs.size() > 1 && tab->GetWindow()) {
        tab->GetWindow()->setEnabled(false);
        tab->GetWindow()->hide();
    }
    RecalcLayout(-1, -1);
    InvalidateTabs();
}

TTabItem* TTabWnd::GetTab(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_tabs[size_t(index)].get() : nullptr;
}

int TTabWnd::FindTab(const QWidget* page) const
{
    for (int i = 0; page && i < GetTabCount(); ++i)
        if (m_tabs[size_t(i)]->GetWindow() == page)
            return i;
    return -1;
}

QWidget* TTabWnd::GetTabWnd(int index) const
{
    const TTabItem* tab = GetTab(index);
    return tab ? tab->GetWindow() : nullptr;
}

void TTabWnd::SetTabText(int index, const QString& text)
{
    if (TTabItem* tab = GetTab(index)) {
        tab->SetTitle(text);
        InvalidateTabs();
    }
}

void TTabWnd::SetTabPos(int position)
{
    m_position = position;
    RecalcLayout(-1, -1);
    InvalidateTabs();
    update();
}

int TTabWnd::StripTop() const
{
    return m_position == 0 ? 0 : height() - kStripHeight;
}

void TTabWnd::InvalidateTabs()
{
    LayoutStrip();
    update(QRect(0, StripTop(), 32000, kStripHeight));
}

int TTabWnd::TabWidth(const TTabItem& tab) const
{
    return std::min(fontMetrics().horizontalAdvance(tab.GetTitle()) + 4, kMaxTabWidth);
}

void TTabWnd::LayoutStrip()
{
    const int y = m_position == 0 ? 6 : height() - 26;
    int x = 0;
    for (const auto& tab : m_tabs) {
        if (tab->IsVisible()) {
            tab->m_left = x;
            const int w = TabWidth(*tab);
            if (QLabel* caption = tab->GetCaption()) {
                const int textHeight = QFontMetrics(caption->font()).height();
                caption->setGeometry(x + 3, y + 1 + (kTabHeight - textHeight) / 2, w, textHeight);
            }
            x += w + kTabSpacing;
        }
        tab->m_right = x;
    }
}

int TTabWnd::HitTest(int x, int y)
{
    const int top = m_position == 0 ? 6 : height() - 26;
    if (y < top || y > top + kTabHeight)
        return -1;
    LayoutStrip();
    for (int i = 0; i < GetTabCount(); ++i) {
        const TTabItem& tab = *m_tabs[size_t(i)];
        if (tab.IsEnabled() && tab.IsVisible() && tab.Left() <= x && x <= tab.Right())
            return i;
    }
    return -1;
}

bool TTabWnd::SetActiveTab(int index, bool activateInFrame)
{
    if (index == -1)
        return false;
    if (index == m_current)
        return true;
    TTabItem* tab = GetTab(index);
    if (!tab || !tab->IsEnabled() || !tab->IsVisible())
        return false;
    QWidget* oldPage = GetTabWnd(m_current);
    QWidget* newPage = tab->GetWindow();
    if (!CanSwitchTab(oldPage, newPage))
        return false;
    if (oldPage) {
        oldPage->setEnabled(false);
        oldPage->hide();
    }
    if (newPage) {
        newPage->setEnabled(tab->IsWindowEnabled());
        newPage->show();
        newPage->setFocus();
    }
    m_current = index;
    InvalidateTabs();
    OnTabSwitched(oldPage, newPage);
    if (activateInFrame)
        if (CFrameWnd* frame = CFrameWnd::GetParentFrame(this))
            ActivateViewInFrame(frame, newPage);
    return true;
}

bool TTabWnd::ActivateViewInFrame(CFrameWnd* frame, QWidget* window)
{
    if (auto* view = qobject_cast<CView*>(window)) {
        frame->SetActiveView(view, true);
        return true;
    }
    if (auto* splitter = qobject_cast<CSplitterWnd*>(window)) {
        QWidget* pane = splitter->GetActivePane();
        if (!pane) {
            for (int r = 0; r < splitter->GetRowCount(); ++r)
                for (int c = 0; c < splitter->GetColumnCount(); ++c) {
                    QWidget* p = splitter->GetPane(r, c);
                    if (p && p->isEnabled() && ActivateViewInFrame(frame, p))
                        return true;
                }
            pane = splitter->GetPane(0, 0);
        }
        if (auto* view = qobject_cast<CView*>(pane))
            frame->SetActiveView(view, true);
        return false;
    }
    if (auto* tabs = qobject_cast<TTabWnd*>(window))
        return ActivateViewInFrame(frame, tabs->GetTabWnd(tabs->GetActiveTab()));
    return false;
}

void TTabWnd::resizeEvent(QResizeEvent* event)
{
    CWnd::resizeEvent(event);
    RecalcLayout(width(), height());
    LayoutStrip();
}

void TTabWnd::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here too; the press itself switches nothing.
    event->accept();
}

void TTabWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetActiveTab(HitTest(event->position().toPoint()), true);
    CWnd::mouseReleaseEvent(event);
}

void TTabWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    const int h = height();
    // Only the strip is erased; the pages cover the rest.
    if (m_position == 0)
        dc.FillRect(0, 0, width(), kStripHeight, GetSysColor(COLOR_BTNFACE));
    else
        dc.FillRect(0, h - kStripHeight - 3, width(), h, GetSysColor(COLOR_BTNFACE));
    DrawPageFrame(dc);

    const int y = m_position == 0 ? 6 : h - 26;
    for (int i = 0; i < GetTabCount(); ++i) {
        const TTabItem& tab = *m_tabs[size_t(i)];
        if (!tab.IsVisible())
            continue;
        if (i == m_current)
            DrawCurrentTab(dc, tab.Left(), y, TabWidth(tab));
        else
            DrawTab(dc, tab.Left(), y, TabWidth(tab));
    }
}

void TTabWnd::DrawPageFrame(CDC& dc)
{
    const int cw = width(), h = height();
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool inFrame = CFrameWnd::FromWidget(parentWidget()) != nullptr;
    if (m_position == 0) {
        if (inFrame) {  // an etched edge along the top
            dc.FillRect(0, 0, cw, 1, shadow);
            dc.FillRect(0, 1, cw, 2, light);
        }
        dc.Draw3dRect(0, kStripHeight, cw, h - kStripHeight, shadow, light);
        dc.Draw3dRect(1, kStripHeight + 1, cw - 2, h - kStripHeight - 2, kBlack, GetSysColor(COLOR_3DLIGHT));
    } else {
        if (inFrame) {  // an etched edge along the bottom
            dc.FillRect(0, h - 2, cw, h - 1, shadow);
            dc.FillRect(0, h - 1, cw, h, light);
        }
        dc.Draw3dRect(0, 0, cw, h - 29, shadow, light);
        dc.Draw3dRect(1, 1, cw - 2, h - 31, kBlack, GetSysColor(COLOR_3DLIGHT));
    }
}

void TTabWnd::DrawCurrentTab(CDC& dc, int x, int y, int w)
{
    const int cw = width();
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   face = GetSysColor(COLOR_BTNFACE);
    if (m_position == 0) {
        dc.SetPen(kBlack);
        dc.MoveTo(x, y + 19);
        dc.LineTo(x, y);
        dc.LineTo(x + w + 5, y);
        dc.LineTo(x + w + 5, y + 20);
        dc.SetPen(light);
        dc.MoveTo(x + 2, y + 19);
        dc.LineTo(x + 2, y + 2);
        dc.LineTo(x + w + 2, y + 2);
        dc.SetPen(shadow);
        dc.MoveTo(x + w + 4, y + 2);
        dc.LineTo(x + w + 4, y + 19);
        dc.SetPen(face);
        dc.MoveTo(x - 1, y + 20);
        dc.LineTo(x + w + 6, y + 20);
        dc.MoveTo(x - 1, y + 21);
        dc.LineTo(x + w + 6, y + 21);
        dc.SetPen(kBlack);
        dc.MoveTo(0, y + 19);
        dc.LineTo(x, y + 19);
        dc.MoveTo(x + w + 7, y + 19);
        dc.LineTo(cw, y + 19);
        dc.SetPen(light);
        if (x != 0) {
            dc.MoveTo(0, y + 21);
            dc.LineTo(x, y + 21);
        }
        dc.MoveTo(x + w + 6, y + 21);
        dc.LineTo(cw, y + 21);
        dc.FillSolidRect(x + 3, y + 3, w, 20, GetSysColor(COLOR_3DLIGHT));
    } else {
        dc.SetPen(kBlack);
        dc.MoveTo(x, y);
        dc.LineTo(x, y + 20);
        dc.LineTo(x + w + 5, y + 20);
        dc.LineTo(x + w + 5, y);
        dc.SetPen(light);
        dc.MoveTo(x + 2, y);
        dc.LineTo(x + 2, y + 19);
        dc.SetPen(shadow);
        dc.LineTo(x + w + 2, y + 19);
        dc.MoveTo(x + w + 4, y);
        dc.LineTo(x + w + 4, y + 19);
        dc.SetPen(kBlack);
        dc.MoveTo(0, y);
        dc.LineTo(x, y);
        dc.MoveTo(x + w + 6, y);
        dc.LineTo(cw, y);
        dc.SetPen(shadow);
        if (x != 0) {
            dc.MoveTo(0, y - 1);
            dc.LineTo(x, y - 1);
        }
        dc.MoveTo(x + w + 4, y - 1);
        dc.LineTo(cw, y - 1);
        dc.FillSolidRect(x + 3, y, w, 18, GetSysColor(COLOR_3DLIGHT));
    }
}

void TTabWnd::DrawTab(CDC& dc, int x, int y, int w)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   face = GetSysColor(COLOR_BTNFACE);
    if (m_position == 0) {
        dc.FrameRect(x, y, x + w + 6, y + 20, kFrameColor);
        dc.SetPen(light);
        dc.MoveTo(x + 1, y + 1);
        dc.LineTo(x + 1, y + 19);
        dc.MoveTo(x + 1, y + 1);
        dc.LineTo(x + w + 4, y + 1);
        dc.SetPen(shadow);
        dc.MoveTo(x + w + 4, y + 1);
        dc.LineTo(x + w + 4, y + 19);
        dc.FillRect(x + 2, y + 2, x + w + 4, y + 19, face);
    } else {
        dc.FrameRect(x, y, x + w + 6, y + 21, kFrameColor);
        dc.SetPen(shadow);
        dc.MoveTo(x + 1, y + 19);
        dc.LineTo(x + w + 4, y + 19);
        dc.MoveTo(x + w + 4, y);
        dc.LineTo(x + w + 4, y + 19);
        dc.FillRect(x + 1, y + 1, x + w + 3, y + 18, face);
    }
}
