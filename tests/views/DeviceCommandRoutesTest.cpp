// Which device commands the tree and the overview take, and the questions
// they ask, without a bus: the worker's side is in InvCommandsTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "views/PlantDocument.h"
#include "tests/support/FastTiming.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"
#include "uikit/AfxRes.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/Wnd.h"
#include "views/InvOverView.h"
#include "views/InvTreeView.h"

namespace {

using testing_support::MessageBoxScript;

// Presses a button of the next modal dialog; notes that one came up.
void PressInNextModal(unsigned id, bool* shown)
{
    testing_support::WhenModal([id, shown](QWidget* modal) {
        *shown = true;
        testing_support::ClickButton(modal, id);
    });
}

class DeviceCommandRoutes : public ::testing::Test {
protected:
    DeviceCommandRoutes()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        testing_support::NoPauses(doc->timing);
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        tree = new CInvTreeView;
        EXPECT_TRUE(tree->Create(frame.get(), QRect(0, 0, 240, 400), AFX_IDW_PANE_FIRST, &context));
        frame->SetPane(tree);
        overview = std::make_unique<CInvOverView>();
        overview->Create(nullptr, QRect(0, 0, 400, 300), 5, &context);

        inv = &doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(*inv);
        platform::CopyField(inv->model, "TX3000");
        platform::CopyField(inv->serial, "SN-7");
        inv->linkState = kLinkOnline;
    }
    ~DeviceCommandRoutes() override
    {
        overview.reset();
        frame.reset();
        document.reset();
    }

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvTreeView* tree = nullptr;
    std::unique_ptr<CInvOverView> overview;
    InvRecord* inv = nullptr;
};

TEST_F(DeviceCommandRoutes, BothViewsTakeTheCommandsButOnlyTheTreeTheMainMenuReset)
{
    for (unsigned id : {ID_RMENU_SET_PARAMETERS, ID_SET_PARAMETERS, ID_RMENU_POWERFACTOR, ID_RMENU_POWERLIMIT,
                        ID_RMENU_RESET_ETOTAL, ID_RMENU_DISCONNECT}) {
        EXPECT_TRUE(tree->HasCommandHandler(id)) << id;
        EXPECT_TRUE(overview->HasCommandHandler(id)) << id;
    }
    EXPECT_TRUE(tree->HasCommandHandler(ID_RESET_ETOTAL));
    EXPECT_FALSE(overview->HasCommandHandler(ID_RESET_ETOTAL));
}

TEST_F(DeviceCommandRoutes, WithoutACurrentInverterNoPasswordIsAsked)
{
    for (unsigned id : {ID_SET_PARAMETERS, ID_RMENU_POWERFACTOR, ID_RMENU_POWERLIMIT, ID_RESET_ETOTAL}) {
        MessageBoxScript boxes;
        tree->OnCmdMsg(id);
        ASSERT_EQ(boxes.calls.size(), 1u) << id;
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_SelectInverterFirst(0));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(DeviceCommandRoutes, CancelledPasswordEndsTheResetSilently)
{
    doc->currentInverter = inv;
    MessageBoxScript boxes;
    bool shown = false;
    PressInNextModal(IDC_PW_CANCEL, &shown);
    tree->OnCmdMsg(ID_RESET_ETOTAL);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(inv->resetRequest, 0u);
}

TEST_F(DeviceCommandRoutes, RemovalQuestionsOfTheTwoViews)
{
    doc->currentInverter = inv;
    struct Case {
        int language;
        bool fromTree;
        const char* text;
        const char* caption;
    } cases[] = {
        {0, true, "Remove this device -- SN-7 (Y/N)?", "Warnning"},
        {3, true, "desmontar este dispositivo SN-7 (S/N)?", "alarma"},
        {3, false, "Remove this device -- SN-7 (Y/N)?", "Warnning"},
        {1, false, "Gerate (SN-7) dieses entfernen (J/N)?", "Warnung"},
        {5, true, "移除这个逆变器--SN-7(是/否)?", "警告"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        doc->language = c.language;
        MessageBoxScript boxes({IDNO});
        (c.fromTree ? static_cast<CCmdTarget*>(tree) : overview.get())->OnCmdMsg(ID_RMENU_DISCONNECT);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), c.text);
        EXPECT_EQ(boxes.calls[0].caption.toStdString(), c.caption);
        EXPECT_EQ(inv->linkState, kLinkOnline);  // No changes nothing
    }
    MessageBoxScript yes({IDYES});
    overview->OnCmdMsg(ID_RMENU_DISCONNECT);
    EXPECT_EQ(inv->linkState, kLinkRemoveRequested);
}

} // namespace
