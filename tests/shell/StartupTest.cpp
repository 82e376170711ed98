// Start-up and the main windows: title, toolbar, layout, second instance,
// extra frames, About and help.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "platform/Event.h"
#include "platform/InstanceLock.h"
#include "platform/Shared.h"
#include "res/ResourceIds.h"
#include "shell/AboutDlg.h"
#include "shell/ComplexFrameA.h"
#include "shell/HelpView.h"
#include "uikit/LangFile.h"
#include "shell/PlaceholderView.h"
#include "lang/LangText.h"
#include "plant/WorkerRuntime.h"
#include "uikit/MultiDocTemplate.h"
#include "shell/layout/TabItem.h"
#include "shell/layout/TabWnd.h"
#include "shell/layout/VisualObject.h"
#include "tests/shell/AppFixture.h"
#include "views/InvTreeView.h"
#include "tests/support/MessageBoxScript.h"
#include "uikit/CmdUI.h"
#include "tests/support/LetTimersFire.h"

namespace shell_tests {
namespace {

TTabWnd* Tabs()
{
    TVisualObject* pane = g_Framework.FindObject(CComplexFrameA::kTabPaneId);
    return pane ? qobject_cast<TTabWnd*>(pane->GetWnd()) : nullptr;
}

using Startup = App;

TEST_F(Startup, ShowsTheTitledWindowWithToolbarAndTheMaximisedLayout)
{
    Start();
    // The maximised main child frame, titled by its tree, shows in the title as MDI frames do.
    EXPECT_EQ(frame->windowTitle(), "TARX - [Main]");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->StatusBar()->isVisible());

    std::vector<unsigned> buttons;
    for (QAction* a : frame->ToolBar()->actions())
        buttons.push_back(a->isSeparator() ? 0 : CommandIdOf(a));
    EXPECT_EQ(buttons, (std::vector<unsigned>{32810, 32811, 32812, 0, 32813, 32815, 32816, 0}));
    EXPECT_EQ(frame->ToolBar()->iconSize(), QSize(32, 32));

    auto* child = qobject_cast<CComplexFrameA*>(frame->MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isMaximized());
    ASSERT_NE(Tabs(), nullptr);
    ASSERT_EQ(Tabs()->GetTabCount(), 4);
    EXPECT_EQ(Tabs()->GetActiveTab(), 0);
    const TVisualObject* order[] = {g_pTabOverView, g_pTabGrpView, g_pTabRtGraph, g_pTabComSts};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tabs()->GetTabWnd(i), order[i]->GetWnd()) << i;
    EXPECT_NE(qobject_cast<CInvTreeView*>(g_Framework.FindObject(CComplexFrameA::kTreePaneId)->GetWnd()), nullptr);

    // The child frame stays: it has no close box nor Close command and refuses to close.
    EXPECT_FALSE(child->windowFlags() & Qt::WindowCloseButtonHint);
    for (QAction* a : child->systemMenu()->actions()) {
        if (a->text().remove('&') == "Close") {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    EXPECT_FALSE(child->close());
    Flush();
    EXPECT_EQ(frame->MDIGetActive(), child);
}

TEST_F(Startup, ASecondInstanceInTheFolderIsRefusedWithAMessage)
{
    platform::InstanceLock first;
    ASSERT_TRUE(first.Acquire(kInstanceLockFile));
    testing_support::MessageBoxScript boxes;
    CCorvantaApp second;
    EXPECT_FALSE(second.InitInstance());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "TARX is already running in this folder.");
    EXPECT_EQ(second.GetMainFrame(), nullptr);
    EXPECT_FALSE(fs::exists("Melrix.ini"));  // the refused one touched no file

    first.Release();
    Start();
    platform::InstanceLock another;
    EXPECT_FALSE(another.Acquire(kInstanceLockFile));
    app->ExitInstance();
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    EXPECT_TRUE(another.Acquire(kInstanceLockFile));
}

TEST_F(Startup, ALockFileThatCannotBeOpenedIsReportedAsSuch)
{
    fs::create_directory(kInstanceLockFile); // a folder in the lock file's place
    testing_support::MessageBoxScript boxes;
    CCorvantaApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.calls[0].text.contains("cannot work in this folder: TARX.lock cannot be opened"))
        << boxes.calls[0].text.toStdString();
    EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST_F(Startup, FileExitClosesTheDocumentAndStopsItsWorkers)
{
    Start();
    EXPECT_FALSE(platform::NamedEvent(kTcpStopEventName).IsSet());
    EXPECT_TRUE(frame->OnCmdMsg(ID_APP_EXIT));
    EXPECT_TRUE(app->m_pMainTemplate->GetDocuments().empty());
    for (const char* name : {kTcpStopEventName, kComStopEventName, kPVOutputEventName})
        EXPECT_TRUE(platform::NamedEvent(name).IsSet()) << name;
    Flush();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(Startup, ToolbarTextsFollowTheLanguage)
{
    Start();
    const struct {
        int language;
        const char* historyGraph;
        const char* memoryStatus;
    } cases[] = {
        {0, "Inverter History Graph", "DLU Memory Status"},
        {1, "WR Vorherige Grafik", "DLU Speicher-Status"},
        {2, "Graphique - Historique", "Etat de la Mémoire"},
        {3, "Inverter History Graph", "DLU status memoria"},
        {4, "Inverter History Graph", "DLU Memory Status"},  // no Italian texts: English stands in
        {5, "逆变器历史图", "DLU内存状态"},
        {9, "Inverter History Graph", "DLU Memory Status"},
    };
    for (const auto& c : cases) {
        doc->language = c.language;
        QString tip, prompt;
        EXPECT_TRUE(frame->GetToolTipText(ID_TOOLBAR_HISTORY_GRAPH, tip));
        EXPECT_EQ(tip, QString::fromUtf8(c.historyGraph)) << c.language;
        EXPECT_TRUE(frame->GetMessageString(ID_TOOLBAR_MEMORY_STATUS, prompt));
        EXPECT_EQ(prompt, QString::fromUtf8(c.memoryStatus)) << c.language;
    }
    QString none;
    EXPECT_FALSE(frame->GetToolTipText(ID_FILE_EXPORT, none));
}

TEST_F(Startup, ExtraFramesOpenOnceAndAgainAfterClosing)
{
    Start(kLangFrench);
    QMdiArea* area = frame->MdiArea();

    CFrameWnd* graph = frame->OpenHistGraphFrame();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(doc->extraFrames[0].frame, static_cast<void*>(graph));
    EXPECT_EQ(frame->OpenHistGraphFrame(), graph);

    frame->OnCmdMsg(ID_HELP_CONTENTS);
    auto* help = dynamic_cast<CMDIChildWnd*>(frame->MDIGetActive());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "TARX Aide");
    EXPECT_STREQ(doc->extraFrames[2].title, "TARX Aide");
    auto* view = dynamic_cast<CHelpView*>(help->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLocationURL(),
              CHelpView::HelpAddress(kLangFrench, QString::fromStdString(fs::current_path().string())));
    EXPECT_EQ(area->subWindowList().size(), 3);

    frame->OpenHistGraphFrame();  // to the front
    frame->OnCmdMsg(ID_HELP_CONTENTS);
    EXPECT_EQ(frame->MDIGetActive(), help);
    EXPECT_EQ(area->subWindowList().size(), 3);

    EXPECT_TRUE(help->close());
    Flush();
    EXPECT_EQ(doc->extraFrames[2].open, 0);
    EXPECT_EQ(doc->extraFrames[0].open, 1);
    frame->OnCmdMsg(ID_HELP_CONTENTS);
    EXPECT_EQ(area->subWindowList().size(), 3);
    EXPECT_EQ(doc->extraFrames[2].open, 1);
}

TEST_F(Startup, TheDluTimeResultIsReportedByTheTimer)
{
    Start();
    doc->dlus[0] = {};
    doc->dluCount = 1;
    doc->currentDlu = &doc->dlus[0];
    testing_support::MessageBoxScript boxes;
    for (uint32_t request : {0u, 1u}) {
        platform::StoreShared(doc->dlus[0].setTimeRequest, request);
        frame->SetTimer(frame->m_nTimeTimerId, 1);
        QTRY_COMPARE(boxes.calls.size(), size_t(request + 1));
    }
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_SetDluTime(0) + " OK");
    EXPECT_EQ(boxes.calls[1].text.toStdString(), GetLangStr_SetDluTime(0) + " " + GetLangStr_Fail(0));
    EXPECT_EQ(boxes.calls[1].caption, "");
    EXPECT_TRUE(testing_support::LetTimersFire());
    EXPECT_EQ(boxes.calls.size(), 2u);  // the timer ran once each time
}

TEST(HelpView, AddressesThePageOfTheLanguage)
{
    const QString dir = "/home/pv user/plant";
    const char* const pages[] = {"ENG", "ENG", "FR", "SP", "ENG", "CHN", "ENG", "ENG"};
    for (int language = 0; language < 8; ++language)
        EXPECT_EQ(CHelpView::HelpAddress(language == 7 ? -1 : language, dir),
                  QString("file:///home/pv user/plant/TARX Help/TARX Help%1.htm").arg(pages[language]))
            << language;
}

TEST(HelpView, ShowsTheShippedPage)
{
    fs::copy(kResDir / "TARX Help", "TARX Help", fs::copy_options::recursive);
    CHelpView view;
    const QString dir = QString::fromStdString(fs::current_path().string());
    view.Navigate(CHelpView::HelpAddress(kLangSpanish, dir));
    EXPECT_TRUE(view.Browser()->source().toLocalFile().endsWith("TARX HelpSP.htm"));
    EXPECT_FALSE(view.Browser()->toPlainText().isEmpty());

    fs::remove_all("TARX Help");
    view.Navigate(CHelpView::HelpAddress(kLangSpanish, dir));
    EXPECT_TRUE(view.Browser()->toPlainText().contains("not found"));
}

TEST_F(App, AboutIsTranslatedByItsKeys)
{
    fs::remove_all("Language");
    fs::create_directory("Language");
    testing_support::WriteFile("Language/a.ini",
                               "[Setting]\nLanguage=German\n[String]\nIDD100_Title=Über TARX\n"
                               "IDD100_1101=TARX Version 1.0.0.8 (de)\\nzwei\nIDD100_1266=\nIDD100_1340=Zeile\n");
    g_strAppDir = fs::current_path().string() + "/";
    CCorvantaApp::LoadLanguage("German");

    CAboutDlg about;
    about.InitDialog();
    EXPECT_EQ(about.GetWindowText(), "Über TARX");
    EXPECT_EQ(about.GetDlgItemText(IDC_ABOUT_VERSION), "TARX Version 1.0.0.8 (de)\\nzwei");
    EXPECT_EQ(about.GetDlgItemText(IDC_ABOUT_OK), "OK");  // empty: as the template has it
    EXPECT_EQ(about.GetDlgItemText(IDC_ABOUT_TEXT2), "Zeile");
    EXPECT_TRUE(about.IsDlgItemVisible(IDC_ABOUT_ICON));
    about.Click(IDC_ABOUT_OK);
    EXPECT_TRUE(about.IsEnded());

    // The shipped files give every language its own caption.
    fs::remove_all("Language");
    fs::copy(kResDir / "Language", "Language", fs::copy_options::recursive);
    for (int language = 0; language < 6; ++language) {
        CCorvantaApp::LoadLanguage(
            platform::IniFile(ShippedLangFile(language)).GetString("Setting", "Language"));
        about.InitDialog();
        EXPECT_EQ(about.GetWindowText(), ShippedText(language, "IDD100_Title")) << language;
        EXPECT_EQ(about.GetDlgItemText(IDC_ABOUT_VERSION), ShippedText(language, "IDD100_1101")) << language;
    }
}

} // namespace
} // namespace shell_tests
