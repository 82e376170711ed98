#include "graphs/HistGraphFrame.h"

#include <QScreen>
#include <algorithm>

#include "plant/CorvantaDoc.h"
#include "shell/PlantDocument.h"

CHistGraphFrame::CHistGraphFrame() = default;

CHistGraphFrame::~CHistGraphFrame()
{
    // The main frame's record of this window goes with it, so that the next
    // open makes a new window instead of raising a destroyed one.
    if (CCorvantaDoc* plant = CPlantDocument::PlantOf(GetActiveDocument()))
        for (ChildFrameRecord& record : plant->extraFrames)
            if (record.frame == static_cast<CFrameWnd*>(this))
                record = {};
}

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
