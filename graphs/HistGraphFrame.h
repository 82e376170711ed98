#pragma once
#include "uikit/MDIChildWnd.h"

// The child frame of the history graph, group graph and help windows: it
// opens at the top of the main window, 50 pixels in from either side of the
// screen and 420 pixels high (maximised instead while the frame it opens
// over is maximised, as child frames do).
class CHistGraphFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    CHistGraphFrame();
    ~CHistGraphFrame() override;

    // The view, then the frame's own place and size.
    bool OnCreateClient(CCreateContext* context) override;

    static constexpr int kLeft = 50;
    static constexpr int kTop = 0;
    static constexpr int kHeight = 420;
};
