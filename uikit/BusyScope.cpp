#include "uikit/BusyScope.h"

#include <QApplication>
#include <algorithm>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Drops the user's input while a scope is open. A modal window opened during
// the scope (a message a timer shows) still gets its input, so it can be closed.
class InputGate : public QObject {
public:
    QPointer<QWidget> modalAtStart;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return !InNewModal(watched);
        case QEvent::Close:
            // The window manager's close box; the program's own closes pass.
            return event->spontaneous() && !InNewModal(watched);
        default:
            return false;
        }
    }

private:
    bool InNewModal(QObject* watched) const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == modalAtStart)
            return false;
        if (watched->isWidgetType())
            return static_cast<QWidget*>(watched)->window() == modal;
        return watched == static_cast<QObject*>(modal->windowHandle());
    }
};

int g_depth = 0;
InputGate* g_gate = nullptr;

} // namespace

BusyScope::BusyScope()
{
    if (!CanPump())
        return;
    m_gated = true;
    if (g_depth++ > 0)
        return;
    g_gate = new InputGate;
    g_gate->modalAtStart = QApplication::activeModalWidget();
    qApp->installEventFilter(g_gate);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyScope::~BusyScope()
{
    if (!m_gated || --g_depth > 0)
        return;
    QApplication::restoreOverrideCursor();
    delete g_gate;
    g_gate = nullptr;
}

bool BusyScope::CanPump()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool BusyScope::IsActive()
{
    return g_depth > 0;
}

void BusyScope::Pump()
{
    if (CanPump())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BusyScope::PumpFor(int ms)
{
    if (!CanPump())
        return;
    QEventLoop loop;
    QTimer::singleShot(std::max(ms, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
