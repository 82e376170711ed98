// The views ask the main window for frames and menu items through their
// document; here a stand-in takes the requests, and a document without a
// main window (a view alone) leaves them unasked.
#include "views/MainWindowRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/MakeInvGroup.h"
#include "tests/support/MessageBoxScript.h"
#include "uikit/AfxRes.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "views/InvGrpView.h"
#include "views/InvOverView.h"
#include "views/InvTreeView.h"
#include "views/PlantDocument.h"

namespace {

struct RecordedRequests : CMainWindowRequests {
    CFrameWnd* OpenHistGraphFrame() override { return Note("history graph"); }
    CFrameWnd* OpenGrpGraphFrame() override { return Note("group graph"); }
    void ShowRealTimeGraph() override { Note("real-time graph"); }
    void EnableDluMenu(bool enable) override { Note(enable ? "DLU menu on" : "DLU menu off"); }

    CFrameWnd* Note(const char* request)
    {
        asked.push_back(request);
        return nullptr;
    }
    std::vector<std::string> asked;
};

// The tree, the overview and the group view on one document with an
// inverter on a port and a group holding it.
struct Views {
    Views()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        tree = new CInvTreeView;
        EXPECT_TRUE(tree->Create(frame.get(), QRect(0, 0, 240, 400), AFX_IDW_PANE_FIRST, &context));
        frame->SetPane(tree);
        overview = std::make_unique<CInvOverView>();
        overview->Create(nullptr, QRect(0, 0, 400, 300), 5, &context);
        groups = std::make_unique<CInvGrpView>();
        groups->Create(nullptr, QRect(0, 0, kGroupsWidth, kGroupsHeight), 6, &context);

        inv = &doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(*inv);
        platform::CopyField(inv->model, "TX3000");
        platform::CopyField(inv->serial, "SN-7");
        inv->linkState = kLinkOnline;
        doc->portInverters[0][doc->portInverterCount[0]++] = inv;
        doc->groups[doc->groupCount++] = MakeInvGroup("Roof", {"SN-7"}, {5});
    }
    ~Views()
    {
        groups.reset();
        overview.reset();
        frame.reset();
        document.reset();
    }

    void SelectInverter()
    {
        doc->currentInverter = inv;
        inv->selected = 1;
        tree->RefreshTree();
        tree->SyncSelection();
        overview->FollowSelection();
    }

    // Each view's request, made the way its command or refresh makes it.
    struct Case {
        const char* name;
        std::function<void(Views&)> act;
        const char* request;
    };
    static std::vector<Case> Cases()
    {
        return {
            {"tree history graph",
             [](Views& t) {
                 t.SelectInverter();
                 t.tree->OnCmdMsg(ID_RMENU_HISTORY_GRAPH);
             },
             "history graph"},
            {"overview history graph",
             [](Views& t) {
                 t.SelectInverter();
                 t.overview->OnCmdMsg(ID_RMENU_HISTORY_GRAPH);
             },
             "history graph"},
            {"group graph of the picked group",
             [](Views& t) {
                 t.groups->Render(QSize(kGroupsWidth, kGroupsHeight));
                 t.groups->OnLButtonDown(QPoint(10, 10));
                 t.groups->OnCmdMsg(ID_GROUP_GRAPH);
             },
             "group graph"},
            {"a DLU in the tree",
             [](Views& t) {
                 DluRecord& dlu = t.doc->dlus[t.doc->dluCount++];
                 platform::CopyField(dlu.model, "DLU-4000");
                 platform::CopyField(dlu.serial, "D1");
                 t.tree->RefreshTree();
             },
             "DLU menu on"},
        };
    }

    static constexpr int kGroupsWidth = 1020, kGroupsHeight = 400;

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvTreeView* tree = nullptr;
    std::unique_ptr<CInvOverView> overview;
    std::unique_ptr<CInvGrpView> groups;
    InvRecord* inv = nullptr;
};

TEST(MainWindowRequests, EachViewAsksTheMainWindowOfItsDocument)
{
    for (const Views::Case& c : Views::Cases()) {
        SCOPED_TRACE(c.name);
        Views t;
        RecordedRequests main;
        t.document->SetMainWindow(&main);
        testing_support::MessageBoxScript boxes;
        t.doc->historySource = 1;
        c.act(t);
        EXPECT_EQ(main.asked, std::vector<std::string>{c.request});
        EXPECT_TRUE(boxes.calls.empty());
        if (std::string(c.request) == "history graph") {
            EXPECT_EQ(t.doc->historySource, 0);
        }
    }
}

TEST(MainWindowRequests, WithoutAMainWindowNothingIsAskedAndTheHistorySourceStillMoves)
{
    for (const Views::Case& c : Views::Cases()) {
        SCOPED_TRACE(c.name);
        Views t;
        testing_support::MessageBoxScript boxes;
        t.doc->historySource = 1;
        c.act(t);
        EXPECT_EQ(t.document->MainWindow(), nullptr);
        EXPECT_TRUE(boxes.calls.empty());
        if (std::string(c.request) == "history graph") {
            EXPECT_EQ(t.doc->historySource, 0);
        }
    }
}

TEST(MainWindowRequests, AGroupGraphWithoutAPickedGroupAsksForOneInstead)
{
    Views t;
    RecordedRequests main;
    t.document->SetMainWindow(&main);
    testing_support::MessageBoxScript boxes;
    t.groups->OnCmdMsg(ID_GROUP_GRAPH);
    EXPECT_TRUE(main.asked.empty());
    EXPECT_EQ(boxes.calls.size(), 1u);
}

} // namespace
