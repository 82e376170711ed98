#pragma once
#include "uikit/MDIChildWnd.h"

class TVisualObject;

// The four tab pages of the main child frame, set while it builds its layout
// and null while it does not exist.
extern TVisualObject* g_pTabOverView;
extern TVisualObject* g_pTabRtGraph;
extern TVisualObject* g_pTabGrpView;
extern TVisualObject* g_pTabComSts;

// The main child frame: the device tree beside a tab window of the overview,
// the group view, the real-time graph and the communication status, built
// in g_Framework. It opens maximised and cannot be closed on its own; it goes
// with the main window.
class CComplexFrameA : public CMDIChildWnd {
    Q_OBJECT
public:
    // Ids of the layout nodes.
    enum : unsigned {
        kSplitterId = 1,
        kTreePaneId = 2,
        kTabPaneId = 3,
        kOverViewId = 5,
        kRtGraphId = 6,
        kGrpViewId = 7,
        kComStsId = 8,
    };

    CComplexFrameA();
    ~CComplexFrameA() override;

    // Builds the layout instead of the template's view.
    bool OnCreateClient(CCreateContext* context) override;
    void ActivateFrame() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};
