// The device commands of the tree and the overview, sent along the frame's
// route as the popup sends them: the questions they ask and what they change
// in the records.
#include "views/DeviceCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "res/ResourceIds.h"
#include "tests/support/LiveViewsFrame.h"
#include "tests/support/MessageBoxScript.h"

namespace {

using testing_support::MessageBoxScript;
using Caller = CDeviceCommands::Caller;
using Question = CDeviceCommands::Question;

class DeviceCommands : public ::testing::Test, public testing_support::LiveViewsFrame {
protected:
    DeviceCommands()
    {
        overview->resize(1000, 700);
        inv = AddInverter("S1", kLinkOnline);
        AddInverter("S2", kLinkOnline);
        DluRecord& dlu = doc->dlus[doc->dluCount++];
        platform::CopyField(dlu.serial, "D1");
        platform::CopyField(dlu.alias, "Barn");
    }

    // The first inverter picked in both views, as a click would.
    void Pick()
    {
        overview->DrawOverview();
        overview->OnLButtonDown(QPoint(100, 75));
        ASSERT_EQ(overview->SelectedRecord(), inv);
        tree->SyncSelection();
        ASSERT_EQ(tree->CurrentRecord(), inv);
    }

    // Runs a command along the frame's route with view active; the boxes shown.
    std::vector<std::string> Send(CView* view, unsigned id, std::deque<int> answers = {})
    {
        frame->SetActiveView(view, false);
        MessageBoxScript boxes(std::move(answers));
        EXPECT_TRUE(frame->OnCmdMsg(id)) << id;
        std::vector<std::string> out;
        for (const MessageBoxCall& c : boxes.calls)
            out.push_back((c.caption + "|" + c.text).toStdString() + (c.type == (MB_YESNO | MB_ICONEXCLAMATION) ? "?" : ""));
        return out;
    }

    InvRecord* inv = nullptr;
};

using Boxes = std::vector<std::string>;

TEST_F(DeviceCommands, DisconnectAsksAndRequestsRemoval)
{
    Pick();
    for (CView* view : {static_cast<CView*>(tree), static_cast<CView*>(overview)}) {
        inv->linkState = kLinkOnline;
        EXPECT_EQ(Send(view, ID_RMENU_DISCONNECT, {IDNO}), Boxes{"Warnning|Remove this device -- S1 (Y/N)??"});
        EXPECT_EQ(inv->linkState, kLinkOnline);
        EXPECT_EQ(Send(view, ID_RMENU_DISCONNECT, {IDYES}), Boxes{"Warnning|Remove this device -- S1 (Y/N)??"});
        EXPECT_EQ(inv->linkState, kLinkRemoveRequested);
        // Not online: no question, nothing changes.
        inv->linkState = kLinkOffline;
        EXPECT_EQ(Send(view, ID_RMENU_DISCONNECT, {IDYES}), Boxes{});
        EXPECT_EQ(inv->linkState, kLinkOffline);
    }
    EXPECT_EQ(doc->inverters[1].linkState, kLinkOnline);
}

TEST_F(DeviceCommands, ReconnectAndReregisterRaiseTheLinkRequests)
{
    doc->language = kLangChinese;
    EXPECT_EQ(Send(tree, ID_RMENU_RECONNECT, {IDNO}), Boxes{"警告|重新连接已移除的逆变器(是/否)??"});
    EXPECT_EQ(doc->dlus[0].reconnectRequest, 0u);
    EXPECT_EQ(Send(overview, ID_RMENU_RECONNECT, {IDYES}), Boxes{"警告|重新连接已移除的逆变器(是/否)??"});
    EXPECT_EQ(doc->dlus[0].reconnectRequest, uint32_t(kRequestPending));
    EXPECT_EQ(Send(tree, ID_RMENU_REREGISTER, {IDYES}), Boxes{"警告|重新注册逆变器(是/否)??"});
    EXPECT_EQ(doc->dlus[0].reregisterRequest, uint32_t(kRequestPending));
}

TEST_F(DeviceCommands, SpanishQuestionsOfTreeAndOverview)
{
    EXPECT_EQ(CDeviceCommands::QuestionText(Question::Disconnect, kLangSpanish, Caller::Tree, "S1").toStdString(),
              "desmontar este dispositivo S1 (S/N)?");
    EXPECT_EQ(CDeviceCommands::QuestionCaption(Question::Disconnect, kLangSpanish, Caller::Tree).toStdString(), "alarma");
    EXPECT_EQ(CDeviceCommands::QuestionText(Question::Disconnect, kLangSpanish, Caller::Overview, "S1").toStdString(),
              "Remove this device -- S1 (Y/N)?");
    EXPECT_EQ(CDeviceCommands::QuestionCaption(Question::Reconnect, kLangSpanish, Caller::Overview).toStdString(),
              "Warnning");
    EXPECT_EQ(CDeviceCommands::QuestionText(Question::Reconnect, kLangSpanish, Caller::Overview).toStdString(),
              "reconectar el dispositivo desmontado (Y/N)?");
    EXPECT_EQ(CDeviceCommands::QuestionText(Question::Reregister, kLangGerman, Caller::Tree).toStdString(),
              "Erneute Registrierung aller Gerate (J/N)?");
    EXPECT_EQ(CDeviceCommands::QuestionText(Question::Reconnect, kLangFrench, Caller::Overview).toStdString(),
              "Reconnecter l'appareil enlev?(O/N)?");
    // A serial holding a format never acts as one.
    EXPECT_EQ(CDeviceCommands::QuestionText(Question::Disconnect, kLangFrench, Caller::Tree, "%s%d").toStdString(),
              "Retirer l'appareil %s%d (O/N)?");
}

TEST_F(DeviceCommands, RecordingFlag)
{
    Send(tree, ID_RMENU_START_RECORD);
    EXPECT_EQ(doc->recordingOn, 1u);
    Send(overview, ID_RMENU_STOP_RECORD);
    EXPECT_EQ(doc->recordingOn, 0u);
}

TEST_F(DeviceCommands, OverviewRenameGoesToTheTree)
{
    EXPECT_EQ(Send(overview, ID_RMENU_ALIAS), Boxes{"|Please select inverter first!"});
    EXPECT_EQ(inv->renameRequest, 0u);
    Pick();
    EXPECT_EQ(Send(overview, ID_RENAME_ALIAS), Boxes{});
    EXPECT_EQ(inv->renameRequest, 1u);
    EXPECT_EQ(Send(overview, ID_RMENU_SERIAL), Boxes{});
    EXPECT_EQ(inv->renameRequest, 2u);
    // The tree carries the request out and clears it.
    platform::CopyField(inv->alias, "Roof");
    tree->SyncSelection();
    EXPECT_EQ(inv->renameRequest, 0u);
    EXPECT_EQ(platform::FieldText(inv->alias), "");
}

TEST_F(DeviceCommands, TreeRenameItemsWithoutAPick)
{
    // The main menu's items do nothing without a current inverter; the
    // popup's turn to the DLU, of which there is none either.
    EXPECT_EQ(Send(tree, ID_RENAME_SERIAL), Boxes{});
    EXPECT_EQ(Send(tree, ID_RMENU_SERIAL), Boxes{"|Please select DLU first!"});
    EXPECT_EQ(Send(tree, ID_DLU_RENAME_SERIAL), Boxes{"|Please select DLU first!"});
    EXPECT_EQ(Send(tree, ID_DLU_RENAME_ALIAS), Boxes{"|Please select DLU first!"});
    EXPECT_EQ(platform::FieldText(doc->dlus[0].alias), "Barn");
}

TEST_F(DeviceCommands, OverviewHistoryGraphAsksForAPick)
{
    EXPECT_EQ(Send(overview, ID_RMENU_HISTORY_GRAPH), Boxes{"TARX|Please select inverter first!"});
    doc->language = kLangChinese;
    EXPECT_EQ(Send(overview, ID_RMENU_HISTORY_GRAPH), Boxes{"TARX|请先选择逆变器!"});
    // The tree does nothing without its pick.
    EXPECT_EQ(Send(tree, ID_RMENU_HISTORY_GRAPH), Boxes{});
    doc->historySource = 1;
    Pick();
    Send(tree, ID_RMENU_HISTORY_GRAPH);
    EXPECT_EQ(doc->historySource, 0);
}

TEST_F(DeviceCommands, OverviewSelectChannelsNeedsAnInverter)
{
    EXPECT_EQ(Send(overview, ID_RMENU_SELECT_CHANNELS), Boxes{"|Please select inverter first!"});
}

} // namespace
