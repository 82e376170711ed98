#include "graphs/HistGraphFrame.h"

#include <QScreen>
#include <algorithm>

CHistGraphFrame::CHistGraphFrame() = default;

CHistGraphFrame::~CHistGraphFrame() = default;

bool CHistGraphFrame::OnCreateClient(CCreateContext* context)
{
    if (!CMDIChildWnd::OnCreateClient(context))
        return false;
    // Without a size of its own the frame would open as small as its view
    // asks, a bare title bar.
    const int screenWidth = screen() ? screen()->geometry().width() : 0;
    setGeometry(kLeft, kTop, std::max(screenWidth - 2 * kLeft, minimumSizeHint().width()), kHeight);
    return true;
}
