#pragma once
#include <QWidget>

#include "uikit/TimerSet.h"

struct CCreateContext;

// Base of the windows that frames, splitters and tab windows create from a
// run-time class (views, tab windows, splitters): construction first, then
// Create joins the parent.
class CWnd : public QWidget {
    Q_OBJECT
public:
    explicit CWnd(QWidget* parent = nullptr);

    // Joins parent with the control id and rectangle and shows the window.
    virtual bool Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context);

    unsigned GetDlgCtrlID() const { return GetDlgCtrlID(this); }
    // Any widget may carry a control id; 0 when none was given.
    static unsigned GetDlgCtrlID(const QWidget* w);
    static void SetDlgCtrlID(QWidget* w, unsigned id);

    void SetTimer(unsigned id, int periodMs);
    void KillTimer(unsigned id);

protected:
    virtual void OnTimer(unsigned id) {}

private:
    TimerSet m_timers;
};
