#pragma once
#include <QFont>
#include <memory>
#include <vector>

#include "uikit/Wnd.h"

class CDC;
class CFrameWnd;
class CSplitterWnd;
struct CRuntimeClass;
class TTabItem;

// A tab control that holds its pages itself: each tab owns a page window (a
// view or a splitter) and exactly the current one shows, below a strip of
// tabs that the window draws (or above it, with the strip at the bottom).
// A tab changes when the mouse button is released over it.
class TTabWnd : public CWnd {
    Q_OBJECT
public:
    static constexpr unsigned kFirstPageId = 13576;
    static constexpr int kStripHeight = 30;
    static constexpr int kMaxTabWidth = 200;

    TTabWnd();
    ~TTabWnd() override;

    // In a frame the tab window becomes its client pane.
    bool Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context) override;

    // Lays out the pages for a client size; -1, -1 for the current size.
    virtual void RecalcLayout(int cx, int cy);
    // Makes splitter a static splitter of rows x cols in this window and adds it as a tab.
    virtual TTabItem* AddTab(const QString& title, int rows, int cols, CSplitterWnd* splitter, unsigned id);
    // Creates a page of the class and adds it as a tab; null when it cannot be created.
    virtual TTabItem* CreateTab(const QString& title, const CRuntimeClass* pageClass, CCreateContext* context);
    int HitTest(const QPoint& point) { return HitTest(point.x(), point.y()); }
    // The enabled, visible tab under a client point, or -1.
    virtual int HitTest(int x, int y);
    virtual bool SetActiveTab(int index, bool activateInFrame);
    // A subclass may refuse a switch; old is null when no tab was current.
    virtual bool CanSwitchTab(QWidget* oldPage, QWidget* newPage) { return true; }
    virtual void OnTabSwitched(QWidget* oldPage, QWidget* newPage) {}

    int GetActiveTab() const { return m_current; }
    int GetTabCount() const { return int(m_tabs.size()); }
    TTabItem* GetTab(int index) const;
    int FindTab(const QWidget* page) const;
    // The tab's page while it exists, else null.
    QWidget* GetTabWnd(int index) const;
    void SetTabText(int index, const QString& text);
    // 0: strip at the top; 1: strip at the bottom.
    void SetTabPos(int position);
    int GetTabPos() const { return m_position; }
    // Lays out and repaints the strip.
    void InvalidateTabs();

    // Makes window, or the view inside it, the frame's active view.
    static bool ActivateViewInFrame(CFrameWnd* frame, QWidget* window);

protected:
    void InsertTab(TTabItem* tab);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Places every visible tab along the strip and its caption over it.
    void LayoutStrip();
    int StripTop() const;
    int TabWidth(const TTabItem& tab) const;
    void DrawPageFrame(CDC& dc);
    void DrawCurrentTab(CDC& dc, int x, int y, int w);
    void DrawTab(CDC& dc, int x, int y, int w);

    std::vector<std::unique_ptr<TTabItem>> m_tabs;
    int m_current = 0;
    bool m_inLayout = false;
    int m_position = 0;
    QFont m_tabFont;
};
