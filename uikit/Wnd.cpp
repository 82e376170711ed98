#include "uikit/Wnd.h"

#include <QVariant>

namespace {
const char* const kCtrlId = "ctrlId";
}

CWnd::CWnd(QWidget* parent) : QWidget(parent) {}

bool CWnd::Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext*)
{
    setParent(parent);
    setGeometry(rect);
    SetDlgCtrlID(this, id);
    show();
    return true;
}

unsigned CWnd::GetDlgCtrlID(const QWidget* w)
{
    return w ? w->property(kCtrlId).toUInt() : 0;
}

void CWnd::SetDlgCtrlID(QWidget* w, unsigned id)
{
    w->setProperty(kCtrlId, id);
}

void CWnd::SetTimer(unsigned id, int periodMs)
{
    m_timers.Set(id, periodMs, [this](unsigned fired) { OnTimer(fired); });
}

void CWnd::KillTimer(unsigned id)
{
    m_timers.Kill(id);
}
