#pragma once
#include "uikit/TreeCtrl.h"
#include "uikit/View.h"

// Window styles that a view may ask for before it is created.
struct CREATESTRUCT {
    unsigned style = 0;
};

// A view that is a tree control. Mouse and key messages reach the view's
// handlers before the control; a handler returns true to pass the message on
// to the control's own handling.
class CTreeView : public CView {
    Q_OBJECT
public:
    CTreeView();
    ~CTreeView() override;

    // Asks PreCreateWindow for the styles, gives the control its tree styles
    // and joins the parent.
    bool Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context) override;
    CTreeCtrl& GetTreeCtrl() const { return *m_tree; }

protected:
    virtual bool PreCreateWindow(CREATESTRUCT& cs) { return true; }

    virtual bool OnLButtonDown(QPoint point) { return true; }
    virtual bool OnLButtonDblClk(QPoint point) { return true; }
    // key: a Qt::Key.
    virtual bool OnKeyDown(int key) { return true; }
    // The control's label edit notifications; OnEndLabelEdit returns whether
    // the node takes the text.
    virtual void OnBeginLabelEdit(HTREEITEM item) {}
    virtual bool OnEndLabelEdit(HTREEITEM item, const QString& text) { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTreeCtrl* m_tree;
};
