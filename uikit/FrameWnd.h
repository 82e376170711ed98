#pragma once
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "uikit/AfxRes.h"
#include "uikit/CmdTarget.h"
#include "uikit/TimerSet.h"

class QAction;
class QWidget;
class CDocument;
class CView;
class CWnd;
struct CCreateContext;

// What the main frame and the child frames share: the active view, the
// command route through it, the client pane and the initial update. It is
// mixed into a Qt window class, which it reaches through Widget().
class CFrameWnd : public CCmdTarget {
public:
    explicit CFrameWnd(QWidget* self);
    ~CFrameWnd() override;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    QWidget* Widget() const { return m_self; }

    CView* GetActiveView() const;
    // Makes view the one that receives commands first; notify also gives it the focus.
    void SetActiveView(CView* view, bool notify = true);
    CDocument* GetActiveDocument() const;

    // Creates the frame's contents; by default the context's view as the client pane.
    virtual bool OnCreateClient(CCreateContext* context);
    // Creates a view of the context's class as the client pane.
    CWnd* CreateView(CCreateContext* context, unsigned id = AFX_IDW_PANE_FIRST);
    virtual void SetPane(QWidget* pane) = 0;
    virtual QWidget* GetPane() const = 0;

    // First view active when none is, every view's OnInitialUpdate, then shown.
    void InitialUpdateFrame(CDocument* doc, bool visible);
    virtual void ActivateFrame();

    void SetWindowText(const QString& text);
    QString GetWindowText() const;

    // Enables, greys and checks the actions through this frame's route.
    void UpdateCommandUI(const QList<QAction*>& actions);

    void SetTimer(unsigned id, int periodMs);
    void KillTimer(unsigned id);

    void GetRoute(std::vector<CCmdTarget*>& route) override;

    // The frame that w is, or null.
    static CFrameWnd* FromWidget(const QWidget* w);
    // The nearest frame above w.
    static CFrameWnd* GetParentFrame(const QWidget* w);

protected:
    virtual void OnTimer(unsigned id) {}

private:
    void OnFocusChanged(QWidget* now);

    QWidget* const m_self;
    QMetaObject::Connection m_focusWatch;
    QPointer<CView> m_pViewActive;
    TimerSet m_timers;
};
