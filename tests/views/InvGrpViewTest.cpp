// The group tab drawn into an image for a document filled by hand: members
// online, offline, in fault and without samples, an empty group, channels
// from a hand-edited file, and the click that picks the current group.
#include "views/InvGrpView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "views/PlantDocument.h"
#include "tests/support/MakeInvGroup.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/Menu.h"
#include "uikit/MessageBox.h"

namespace {

constexpr COLORREF kGrey = 0xBCBCBC, kOffline = 0xD2D2D2, kGreen = 0x00F000, kYellow = 0x00F0F0, kRed = 0x0000FF,
                   kUndecided = 0xF0F0F0, kPlain = 0xD3D3D3, kBorder = 0x646464;

COLORREF At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

class GrpView : public ::testing::Test {
protected:
    GrpView()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = new CInvGrpView;
        EXPECT_TRUE(view->Create(frame.get(), QRect(0, 0, kWidth, kHeight), AFX_IDW_PANE_FIRST, &context));
    }

    InvRecord& Inverter(const char* serial, const char* model, uint8_t link, uint16_t mode, uint16_t pac,
                        bool samples = true)
    {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(inv);
        platform::CopyField(inv.serial, serial);
        platform::CopyField(inv.model, model);
        inv.linkState = link;
        inv.openFault.code = mode;
        if (samples) {
            inv.sampleCount = 3;
            inv.writeIndex = 3;
            inv.samples[1].Pac = 9999;  // older: must not count
            InvSample& s = inv.samples[2];
            s.Pac = pac;
            s.ETotal = 1234;   // 123.4 kWh
            s.EToday = 507;    // 5.07 kWh
            s.hTotal = 100;
        }
        return inv;
    }

    InvGroup& Group(const char* name, std::vector<const char*> members, std::vector<int> channels)
    {
        InvGroup& g = doc->groups[doc->groupCount++];
        g = MakeInvGroup(name, members, channels);
        return g;
    }

    // Members in every state the colour knows, and groups that each stop at a different one.
    void Fill()
    {
        Inverter("NORMAL", "M1", kLinkOnline, kModeNormal, 1000);
        Inverter("FAULT", "M1", kLinkOnline, kModeFault, 500).lastFaultMode = kModeFault;
        Inverter("OFFLINE", "M2", kLinkOffline, kModeNormal, 0);
        Inverter("NOSAMPLE", "M1", kLinkOnline, kModeNormal, 0, false);
        Inverter("OPENFAULT", "M1", kLinkOnline, kModeNormal, 300).lastFaultMode = kModePermanentFault;
        platform::CopyField(Inverter("ALIASED", "M1", kLinkOnline, kModeNormal, 200).alias, "Roof");
        Group("Faulted", {"GONE", "FAULT", "NORMAL"}, {0, 1, 2, 4, 5});
        Group("Grey", {"NOSAMPLE", "FAULT"}, {3, 6, 7});
        Group("Yellow", {"OPENFAULT"}, {5});
        Group("Empty", {}, {0, 4, 5, 6});
        Group("Offline", {"OFFLINE", "NORMAL"}, {4, 6});
        Group("Green", {"Roof"}, {5, 6, 7});
        Group("BadChannels", {"NORMAL"}, {-1, 99, 6});
    }

    static constexpr int kWidth = 1020, kHeight = 400;
    static constexpr int kTileW = 250, kTileH = 100;  // (1020 - 20) / 4, 400 / 4

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvGrpView* view = nullptr;
};

TEST_F(GrpView, TileColoursFollowTheFirstDecidingMember)
{
    Fill();
    const QImage image = view->Render(QSize(kWidth, kHeight));
    const COLORREF colors[] = {kRed, kGrey, kYellow, kUndecided, kOffline, kGreen, kGreen};
    for (int g = 0; g < 7; ++g) {
        const int x1 = (g % 4 + 1) * kTileW, y1 = (g / 4 + 1) * kTileH;
        EXPECT_EQ(At(image, x1 - 12, y1 - 8), colors[g]) << g;
        EXPECT_EQ(At(image, x1, y1 - 20), kBorder) << g;
    }
    // Past the last group and in the strip right of the fourth column: the plain background.
    EXPECT_EQ(At(image, 3 * kTileW + 100, 150), kPlain);
    EXPECT_EQ(At(image, kWidth - 5, 50), kPlain);
    // No group picked yet: no title band.
    EXPECT_NE(At(image, kTileW - 10, 12), RGB(0, 0, 0));
}

TEST_F(GrpView, TileLinesGiveSumsAndCounts)
{
    Fill();
    const auto tiles = CInvGrpView::BuildTiles(*doc, kLangEnglish);
    ASSERT_EQ(tiles.size(), 7u);
    using Lines = std::vector<std::pair<std::string, std::string>>;
    // Plant power 1000 + 500 + 300 + 200 (the offline one sends 0): the group has 1500 of 2000.
    EXPECT_EQ(tiles[0].lines, (Lines{{"Pac", "1500 W/75%"},
                                     {"E-Total", "246.8 kWh"},
                                     {"E-Today", "10.14 kWh"},
                                     {"Mode", "M1"},
                                     {"Error", "1"}}));
    // A member without samples adds nothing to the sums; the counts still see it.
    EXPECT_EQ(tiles[1].lines, (Lines{{"Operation Time", "100 h"}, {"Detected", "2"}, {"Registered", "2"}}));
    EXPECT_EQ(tiles[2].lines, (Lines{{"Error", "1"}}));
    EXPECT_EQ(tiles[3].lines, (Lines{{"Pac", "0 W/0%"}, {"Mode", ""}, {"Error", "0"}, {"Detected", "0"}}));
    EXPECT_EQ(tiles[4].lines, (Lines{{"Mode", "Mixed"}, {"Detected", "1"}}));
    // Found by its alias, registered by its serial only; the start fault mode is no fault.
    EXPECT_EQ(tiles[5].lines, (Lines{{"Error", "0"}, {"Detected", "1"}, {"Registered", "0"}}));
    // Channel indexes a settings file should not hold are dropped.
    EXPECT_EQ(tiles[6].lines, (Lines{{"Detected", "1"}}));

    EXPECT_EQ(CInvGrpView::BuildTiles(*doc, kLangChinese)[4].lines[0], (std::pair<std::string, std::string>{"状态信息", "最大值"}));
}

TEST_F(GrpView, PlantWithoutPowerShowsNA)
{
    Inverter("A", "M1", kLinkOnline, kModeNormal, 0);
    const InvGroup& g = Group("G", {"A"}, {0});
    EXPECT_EQ(CInvGrpView::GetTileText(*doc, g, 0, kLangEnglish), "NA W/NA%");
    EXPECT_EQ(CInvGrpView::GetTileText(*doc, g, 8, kLangEnglish), "");
}

TEST_F(GrpView, ClickPicksTheCurrentGroup)
{
    Fill();
    view->Render(QSize(kWidth, kHeight));
    // Below the last group and in the right strip nothing changes.
    view->OnLButtonDown(QPoint(3 * kTileW + 10, kTileH + 10));
    view->OnLButtonDown(QPoint(kWidth - 5, 10));
    EXPECT_EQ(view->GetSelectedGroup(), -1);
    EXPECT_EQ(doc->currentGroup, nullptr);

    view->OnLButtonDown(QPoint(kTileW + 10, kTileH + 10));  // second row, second column
    EXPECT_EQ(view->GetSelectedGroup(), 5);
    EXPECT_EQ(doc->currentGroup, &doc->groups[5]);
    const QImage image = view->Render(QSize(kWidth, kHeight));
    EXPECT_EQ(At(image, 2 * kTileW - 10, kTileH + 12), RGB(0, 0, 0));
    EXPECT_EQ(At(image, 2 * kTileW - 10, kTileH + 50), kGreen);

    // A group that is gone takes the pick with it.
    doc->groupCount = 3;
    view->Render(QSize(kWidth, kHeight));
    EXPECT_EQ(view->GetSelectedGroup(), -1);
}

TEST_F(GrpView, NoGroupsDrawsOnlyTheBackgroundAndEdges)
{
    const QImage image = view->Render(QSize(kWidth, kHeight));
    EXPECT_EQ(At(image, kWidth / 2, kHeight / 2), kPlain);
    EXPECT_EQ(At(image, 100, 0), kBorder);
    EXPECT_EQ(At(image, 0, 100), kBorder);
}

TEST_F(GrpView, GroupGraphWithoutAPickAsksForOne)
{
    std::vector<QString> shown;
    const auto previous = SetMessageBoxHandler([&](const MessageBoxCall& call) {
        shown.push_back(call.text);
        return IDOK;
    });
    view->OnGroupGraph();
    doc->language = kLangChinese;
    view->OnGroupGraph();
    SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, (std::vector<QString>{"Please select group first !!", "请先选择逆变器组!!"}));

}

// The popup greys its graph item until a group is picked; Divide Groups and
// the main menu's group graph (which asks for a group) stay live.
TEST_F(GrpView, PopupGreysTheGroupGraphWithoutAPick)
{
    Fill();
    view->Render(QSize(kWidth, kHeight));
    const auto greyed = [&](unsigned id) {
        QMenu popup;
        CMenu menu(&popup);
        menu.AppendMenu(MF_STRING, ID_GROUP_SETTING, "Divide Groups");
        menu.AppendMenu(MF_STRING, ID_GROUP_GRAPH, "Show Groups Data Graph");
        menu.AppendMenu(MF_STRING, ID_GROUPS_VIEW, "Groups Graph");
        menu.UpdateItems(view);
        return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(greyed(ID_GROUP_GRAPH));
    EXPECT_FALSE(greyed(ID_GROUP_SETTING));
    EXPECT_FALSE(greyed(ID_GROUPS_VIEW));

    view->OnLButtonDown(QPoint(10, 10));
    ASSERT_EQ(view->GetSelectedGroup(), 0);
    EXPECT_FALSE(greyed(ID_GROUP_GRAPH));
}

} // namespace
