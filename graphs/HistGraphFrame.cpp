#include "graphs/HistGraphFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

CHistGraphFrame::CHistGraphFrame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Set before the frame joins the MDI area, which then keeps it in place
    // instead of cascading it.
    setGeometry(Placement(screen ? screen->geometry().width() : 1024));
}

QRect CHistGraphFrame::Placement(int screenWidth)
{
    return QRect(kLeft, 0, std::max(screenWidth - 2 * kLeft, 100), kHeight);
}
