#include "shell/ComplexFrameA.h"

#include <QCloseEvent>

#include "graphs/InvRtGraphView.h"
#include "shell/CorvantaApp.h"
#include "shell/layout/TabWnd.h"
#include "shell/layout/VisualFramework.h"
#include "shell/layout/VisualObject.h"
#include "uikit/RuntimeClass.h"
#include "views/ComStsView.h"
#include "views/InvGrpView.h"
#include "views/InvOverView.h"
#include "views/InvTreeView.h"

TVisualObject* g_pTabOverView = nullptr;
TVisualObject* g_pTabRtGraph = nullptr;
TVisualObject* g_pTabGrpView = nullptr;
TVisualObject* g_pTabComSts = nullptr;

namespace {

// The layout: a splitter of one row and two columns, the device tree on the
// left and the tab window on the right, its tabs in the order listed. Each
// window class is named here alone; a view takes its place by a change of
// its line.
struct PaneSpec {
    unsigned id;
    int col;
    int cx;
    const CRuntimeClass* (*windowClass)();
};
const PaneSpec kTreePane{CComplexFrameA::kTreePaneId, 0, 200, &RuntimeClassOf<CInvTreeView>};
const PaneSpec kTabPane{CComplexFrameA::kTabPaneId, 1, 700, &RuntimeClassOf<TTabWnd>};

struct TabSpec {
    unsigned id;
    const char* title;
    const CRuntimeClass* (*viewClass)();
    TVisualObject** node;
};
const TabSpec kTabs[] = {
    {CComplexFrameA::kOverViewId, "Inverter Over View", &RuntimeClassOf<CInvOverView>, &g_pTabOverView},
    {CComplexFrameA::kGrpViewId, "Inverter Group View", &RuntimeClassOf<CInvGrpView>, &g_pTabGrpView},
    {CComplexFrameA::kRtGraphId, "RealTime Graph", &RuntimeClassOf<CInvRtGraphView>, &g_pTabRtGraph},
    {CComplexFrameA::kComStsId, "Communication Status", &RuntimeClassOf<CComStsView>, &g_pTabComSts},
};

TVisualObject* MakePane(const PaneSpec& pane, CCreateContext* context)
{
    return new TVisualObject(pane.id, 0, pane.col, context, pane.windowClass(), pane.cx, 0);
}

void ClearTabGlobals()
{
    for (const TabSpec& tab : kTabs)
        *tab.node = nullptr;
}

} // namespace

CComplexFrameA::CComplexFrameA()
{
    // The size it takes when the user restores it.
    resize(900, 600);
}

CComplexFrameA::~CComplexFrameA()
{
    // The layout belongs to this frame; a later frame builds its own.
    if (g_Framework.GetWnd() == this) {
        ClearTabGlobals();
        g_Framework.Destroy();
    }
}

bool CComplexFrameA::OnCreateClient(CCreateContext* context)
{
    // There is one layout; a second frame beside the first gets none.
    if (g_Framework.FindObject(kSplitterId))
        return false;
    // The frame closes with the main window only.
    DisableCloseBox();
    auto* splitter = new TVisualObject(kSplitterId, QStringLiteral("Test"), 1, 2, context);
    TVisualObject* tree = MakePane(kTreePane, context);
    TVisualObject* tabPane = MakePane(kTabPane, context);
    g_Framework.Add(splitter);
    g_Framework.AddChild(splitter, tree);
    g_Framework.AddChild(splitter, tabPane);
    for (const TabSpec& tab : kTabs) {
        *tab.node = new TVisualObject(tab.id, QString::fromUtf8(tab.title), context, tab.viewClass());
        g_Framework.AddChild(tabPane, *tab.node);
    }
    const bool created = g_Framework.Create(this);
    g_Framework.SetActiveTab(g_pTabOverView);
    return created;
}

void CComplexFrameA::ActivateFrame()
{
    showMaximized();
    MDIActivate();
}

void CComplexFrameA::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
