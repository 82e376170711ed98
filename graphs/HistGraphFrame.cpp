#include "graphs/HistGraphFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

CHistGraphFrame::CHistGraphFrame()
{
    resize(Placement(ScreenWidth()).size());
}

int CHistGraphFrame::ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

QRect CHistGraphFrame::Placement(int screenWidth)
{
    return QRect(kLeft, 0, std::max(screenWidth - 2 * kLeft, 100), kHeight);
}

void CHistGraphFrame::showEvent(QShowEvent* event)
{
    // The MDI area places a new window where it likes when it joins; the
    // frame takes its own place the first time it is shown.
    if (!m_placed && !isMaximized()) {
        m_placed = true;
        setGeometry(Placement(ScreenWidth()));
    }
    CMDIChildWnd::showEvent(event);
}
