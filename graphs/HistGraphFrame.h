#pragma once
#include <QRect>

#include "uikit/MDIChildWnd.h"

// The child frame of the history graph, group graph and help windows. It
// places itself near the top of the MDI area, a little narrower than the
// screen; the views set its caption themselves.
class CHistGraphFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    CHistGraphFrame();

    // Place and size in the MDI area for a screen of screenWidth pixels.
    static QRect Placement(int screenWidth);

    static constexpr int kLeft = 50;
    static constexpr int kHeight = 420;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static int ScreenWidth();
    bool m_placed = false;
};
