#pragma once
#include "uikit/CmdTarget.h"
#include "uikit/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;

// A view of the document/view framework: a window on the command route while
// it is its frame's active view. Clicking into it makes it the active view.
class CView : public CWnd, public CCmdTarget {
    Q_OBJECT
public:
    CView();
    ~CView() override;

    // Joins the context's document.
    bool Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context) override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // The document changed; hint says how (0: anything), as its sender tells.
    virtual void OnUpdate(CView* sender, unsigned hint) { update(); }

protected:
    // Draws the view; called from the paint event with a painter on the view.
    virtual void OnDraw(CDC& dc) {}
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
