// The main menu's commands for views, settings and data tools: which items
// are enabled in which state, which view takes an item before the main
// frame, and what the commands leave in the document and in Melrix.ini.
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>

#include "lang/LangText.h"
#include "plant/WorkerRuntime.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "shell/ComplexFrameA.h"
#include "shell/layout/TabWnd.h"
#include "shell/layout/VisualFramework.h"
#include "shell/layout/VisualObject.h"
#include "tests/shell/AppFixture.h"
#include "tests/sim/DluSim.h"
#include "tests/sim/InverterBus.h"
#include "tests/support/FileWatch.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"
#include "uikit/CmdUI.h"
#include "uikit/View.h"
#include "views/InvGrpView.h"
#include "views/PlantDocument.h"

namespace shell_tests {
namespace {

using testing_support::ClickButton;
using testing_support::MessageBoxScript;
using testing_support::WhenModal;

enum class Active { Tree, Overview, GroupView, RtGraph, ComSts, HistGraph };

const char* Name(Active a)
{
    static const char* const kNames[] = {"tree", "overview", "group view", "real-time graph", "status", "history graph"};
    return kNames[int(a)];
}

uint32_t Ip(int a, int b, int c, int d)
{
    return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}

class MainMenu : public App {
protected:
    void SetUp() override
    {
        App::SetUp();
        Start();
        doc->timing.workerStartPause = 0;
        // The main child frame is the one that holds the layout.
        main = qobject_cast<CComplexFrameA*>(g_Framework.GetWnd());
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main, frame->MDIGetActive());
    }

    static CView* ViewOf(TVisualObject* node) { return node ? qobject_cast<CView*>(node->GetWnd()) : nullptr; }

    CView* View(Active a) const
    {
        switch (a) {
        case Active::Tree: return ViewOf(g_Framework.FindObject(CComplexFrameA::kTreePaneId));
        case Active::Overview: return ViewOf(g_pTabOverView);
        case Active::GroupView: return ViewOf(g_pTabGrpView);
        case Active::RtGraph: return ViewOf(g_pTabRtGraph);
        case Active::ComSts: return ViewOf(g_pTabComSts);
        case Active::HistGraph: break;
        }
        return nullptr;
    }

    // Makes a view the one that commands reach first; the history graph in
    // its own window.
    CView* Activate(Active a)
    {
        if (a == Active::HistGraph) {
            CFrameWnd* graph = frame->OpenHistGraphFrame();
            return graph ? graph->GetActiveView() : nullptr;
        }
        frame->MdiArea()->setActiveSubWindow(main);
        CView* view = View(a);
        main->SetActiveView(view, false);
        return view;
    }

    void SetCurrentInverter(bool on)
    {
        auto lock = doc->Lock();
        if (on && doc->inverterCount == 0) {
            CCorvantaDoc::PrepareNewDevice(doc->inverters[0]);
            platform::CopyField(doc->inverters[0].serial, "S1");
            doc->inverterCount = 1;
        }
        doc->inverters[0].selected = on ? 1 : 0;
        doc->currentInverter = on ? &doc->inverters[0] : nullptr;
    }

    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(frame, true);
        return ui.IsEnabled();
    }

    // The tab page shown in the main child frame.
    static QWidget* ShownTab()
    {
        TVisualObject* pane = g_Framework.FindObject(CComplexFrameA::kTabPaneId);
        auto* tabs = pane ? qobject_cast<TTabWnd*>(pane->GetWnd()) : nullptr;
        return tabs ? tabs->GetTabWnd(tabs->GetActiveTab()) : nullptr;
    }

    CComplexFrameA* main = nullptr;
};

// One row: the item, the state, and whether it is enabled.
struct EnableCase {
    unsigned id;
    Active active;
    bool recording;
    bool inverter;
    bool enabled;
};

TEST_F(MainMenu, ItemsAreEnabledOrGreyedByStateAndActiveView)
{
    const EnableCase cases[] = {
        {ID_START_RECORD, Active::Overview, false, false, true},
        {ID_START_RECORD, Active::Overview, true, true, false},
        {ID_STOP_RECORD, Active::Tree, true, false, true},
        {ID_STOP_RECORD, Active::Tree, false, true, false},
        {ID_HISTORY_GRAPH, Active::Overview, false, false, false},
        {ID_HISTORY_GRAPH, Active::GroupView, false, true, true},
        // The toolbar button stays enabled and says why it cannot open.
        {ID_TOOLBAR_HISTORY_GRAPH, Active::Overview, false, false, true},
        {ID_TOOLBAR_CHANNELS, Active::Overview, false, false, true},
        {ID_SELECT_CHANNELS, Active::ComSts, false, false, true},
        {ID_RENAME_ALIAS, Active::Tree, false, false, true},
        {ID_RENAME_ALIAS, Active::Overview, false, true, true},
        {ID_RENAME_ALIAS, Active::GroupView, false, true, false},
        {ID_RENAME_ALIAS, Active::RtGraph, false, true, false},
        {ID_RENAME_ALIAS, Active::HistGraph, false, true, false},
        {ID_DLU_RENAME_ALIAS, Active::Tree, false, false, true},
        {ID_DLU_RENAME_ALIAS, Active::Overview, false, false, false},
        {ID_RECORD_SETTING, Active::ComSts, false, false, true},
        {ID_GROUPS_VIEW, Active::RtGraph, false, false, true},
        {ID_REALTIME_GRAPH, Active::HistGraph, false, false, true},
        {ID_FILE_EXPORT, Active::HistGraph, false, false, true},
        {ID_ERROR_HISTORY, Active::Overview, false, false, true},
        {ID_BACKGROUND_SELECT, Active::Overview, false, false, true},
        {ID_BACKGROUND_RESUME, Active::Overview, false, false, true},
        {ID_STATUS_VIEW, Active::Overview, false, false, true},
        {ID_COMM_CONFIGURE, Active::Overview, false, false, true},
        {ID_GROUP_DIVIDE, Active::Overview, false, false, true},
        {ID_HELP_CONTENTS, Active::Overview, false, false, true},
        // Removed items whose update handlers decide nothing; items with no handler at all.
        {ID_DLU_BACKUP, Active::Overview, false, false, true},
        {ID_DLU_RESTORE, Active::Overview, false, false, true},
        {ID_MENU_FRENCH, Active::Overview, false, false, false},
        {ID_MENU_SPANISH, Active::Overview, false, false, false},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << Name(c.active) << " recording " << c.recording
                                        << " inverter " << c.inverter);
        SetCurrentInverter(c.inverter);
        doc->SetShared(doc->recordingOn, uint32_t(c.recording));
        ASSERT_NE(Activate(c.active), nullptr);
        EXPECT_EQ(Enabled(c.id), c.enabled);
    }
}

TEST_F(MainMenu, ViewsThatTakeAMainMenuItemFirst)
{
    struct Case {
        unsigned id;
        std::vector<Active> takers;
    };
    const Case cases[] = {
        {ID_RECORD_SETTING, {Active::Tree, Active::Overview, Active::RtGraph, Active::HistGraph}},
        {ID_REALTIME_GRAPH, {Active::HistGraph}},
        {ID_GROUPS_VIEW, {Active::GroupView}},
        {ID_STATUS_VIEW, {}},
    };
    for (Active a : {Active::Tree, Active::Overview, Active::GroupView, Active::RtGraph, Active::ComSts,
                     Active::HistGraph}) {
        CView* view = Activate(a);
        ASSERT_NE(view, nullptr) << Name(a);
        for (const Case& c : cases) {
            const bool takes = std::find(c.takers.begin(), c.takers.end(), a) != c.takers.end();
            EXPECT_EQ(view->HasCommandHandler(c.id), takes) << c.id << " " << Name(a);
        }
    }
}

TEST_F(MainMenu, RecordingOnAndOff)
{
    Activate(Active::Overview);
    EXPECT_TRUE(frame->OnCmdMsg(ID_START_RECORD));
    EXPECT_EQ(doc->recordingOn, 1u);
    EXPECT_TRUE(frame->OnCmdMsg(ID_STOP_RECORD));
    EXPECT_EQ(doc->recordingOn, 0u);
}

TEST_F(MainMenu, ToolbarAsksForAnInverterFirst)
{
    doc->language = kLangChinese;
    SetCurrentInverter(false);
    for (unsigned id : {ID_TOOLBAR_HISTORY_GRAPH, ID_TOOLBAR_CHANNELS, ID_SELECT_CHANNELS}) {
        MessageBoxScript boxes;
        EXPECT_TRUE(frame->OnCmdMsg(id));
        ASSERT_EQ(boxes.calls.size(), 1u) << id;
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_SelectInverterFirst(kLangChinese)) << id;
        EXPECT_EQ(boxes.calls[0].caption, "") << id;
    }
    EXPECT_EQ(doc->extraFrames[0].open, 0);
    doc->language = kLangEnglish;
    MessageBoxScript boxes;
    frame->OnCmdMsg(ID_TOOLBAR_HISTORY_GRAPH);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Please select inverter first!");
}

TEST_F(MainMenu, GroupsGraphsViewOpensTheGroupGraphOnlyFromTheGroupView)
{
    // Elsewhere: the group view's tab comes to the front, nothing else.
    Activate(Active::Overview);
    ASSERT_NE(ShownTab(), View(Active::GroupView));
    MessageBoxScript elsewhere;
    EXPECT_TRUE(frame->OnCmdMsg(ID_GROUPS_VIEW));
    EXPECT_EQ(ShownTab(), View(Active::GroupView));
    EXPECT_TRUE(elsewhere.calls.empty());
    EXPECT_EQ(doc->extraFrames[1].open, 0);

    // The group view's own command: without a picked group it asks for one.
    Activate(Active::GroupView);
    MessageBoxScript inView;
    EXPECT_TRUE(frame->OnCmdMsg(ID_GROUPS_VIEW));
    ASSERT_EQ(inView.calls.size(), 1u);
    EXPECT_EQ(inView.calls[0].text, "Please select group first !!");
}

TEST_F(MainMenu, ViewsReachTheMainFrameThroughTheirDocument)
{
    for (Active a : {Active::Tree, Active::Overview, Active::GroupView, Active::RtGraph, Active::ComSts,
                     Active::HistGraph})
        EXPECT_EQ(CPlantDocument::MainWindowOf(Activate(a)), static_cast<CMainWindowRequests*>(frame)) << Name(a);

    // The group view's own command with a picked group opens the group graph.
    {
        auto lock = doc->Lock();
        doc->groups[0] = {};
        platform::CopyField(doc->groups[0].name, "Roof");
        doc->groupCount = 1;
    }
    auto* groups = qobject_cast<CInvGrpView*>(Activate(Active::GroupView));
    ASSERT_NE(groups, nullptr);
    groups->Render(QSize(1020, 400));
    groups->OnLButtonDown(QPoint(10, 10));
    ASSERT_EQ(groups->GetSelectedGroup(), 0);
    MessageBoxScript boxes;
    EXPECT_TRUE(frame->OnCmdMsg(ID_GROUPS_VIEW));
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(doc->extraFrames[1].open, 1);
    EXPECT_NE(frame->MDIGetActive(), main);
}

TEST_F(MainMenu, TabCommandsBringTheMainChildFrameForward)
{
    // Help twice: one help window, in front.
    frame->OnCmdMsg(ID_HELP_CONTENTS);
    CMDIChildWnd* help = frame->MDIGetActive();
    ASSERT_NE(help, main);
    frame->MdiArea()->setActiveSubWindow(main);
    frame->OnCmdMsg(ID_HELP_CONTENTS);
    EXPECT_EQ(frame->MDIGetActive(), help);
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 2);

    const struct {
        unsigned id;
        Active tab;
    } cases[] = {
        {ID_STATUS_VIEW, Active::ComSts},
        {ID_REALTIME_GRAPH, Active::RtGraph},
        {ID_GROUPS_VIEW, Active::GroupView},
    };
    for (const auto& c : cases) {
        frame->MdiArea()->setActiveSubWindow(help);
        EXPECT_TRUE(frame->OnCmdMsg(c.id));
        EXPECT_EQ(frame->MDIGetActive(), main) << c.id;
        EXPECT_EQ(ShownTab(), View(c.tab)) << c.id;
    }
    // The history graph's own RealTime Graph does the same.
    Activate(Active::Overview);
    frame->OnCmdMsg(ID_STATUS_VIEW);
    Activate(Active::HistGraph);
    EXPECT_TRUE(frame->OnCmdMsg(ID_REALTIME_GRAPH));
    EXPECT_EQ(frame->MDIGetActive(), main);
    EXPECT_EQ(ShownTab(), View(Active::RtGraph));
}

TEST_F(MainMenu, BackgroundResumeWritesAnEmptyPath)
{
    doc->SetBackgroundImage("/pictures/roof.jpg");
    ASSERT_EQ(platform::IniFile("Melrix.ini").GetString("Background", "Overview  Image", "?"), "/pictures/roof.jpg");
    EXPECT_TRUE(frame->OnCmdMsg(ID_BACKGROUND_RESUME));
    EXPECT_EQ(doc->overviewBackground, "");
    EXPECT_EQ(platform::IniFile("Melrix.ini").GetString("Background", "Overview  Image", "?"), "");
}

TEST_F(MainMenu, TestMailAlwaysFails)
{
    for (int language : {kLangEnglish, kLangChinese}) {
        doc->language = language;
        MessageBoxScript boxes;
        EXPECT_TRUE(frame->OnCmdMsg(ID_TEST_MAIL));
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), language == kLangEnglish ? "Send mail FAIL!!" : "发送邮件失败!");
        EXPECT_EQ(boxes.calls[0].caption, "");
    }
}

TEST_F(MainMenu, RemovedDluItemsDoLittle)
{
    MessageBoxScript boxes;
    EXPECT_TRUE(frame->OnCmdMsg(ID_MODEM_CONNECT));
    EXPECT_TRUE(frame->OnCmdMsg(ID_DLU_BACKUP));
    EXPECT_TRUE(frame->OnCmdMsg(ID_DLU_RESTORE));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_AssignDluFirst(kLangEnglish));
    {
        auto lock = doc->Lock();
        doc->dlus[0] = {};
        doc->dluCount = 1;
        doc->currentDlu = &doc->dlus[0];
    }
    EXPECT_TRUE(frame->OnCmdMsg(ID_DLU_RESTORE));
    EXPECT_EQ(boxes.calls.size(), 1u);
}

TEST_F(MainMenu, CancelledBackupDataGraphKeepsTheBackupSource)
{
    bool shown = false;
    WhenModal([&shown](QWidget* modal) {
        shown = true;
        modal->close();
    });
    EXPECT_TRUE(frame->OnCmdMsg(ID_BACKUP_DATA_GRAPH));
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc->historySource, 1);
    EXPECT_EQ(doc->extraFrames[0].open, 0);
}

// Types into an edit of the dialog on screen as the user would.
void Type(QWidget* modal, unsigned id, const QString& text)
{
    auto* edit = testing_support::Control<QLineEdit>(modal, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
    emit edit->textEdited(text);
}

TEST_F(MainMenu, ConfigureAddingALinkSavesItAndStartsItsWorker)
{
    for (unsigned id : {unsigned(ID_COMM_CONFIGURE), unsigned(ID_COMMUNICATION)}) {
        SCOPED_TRACE(id);
        const int before = doc->tcpLinkCount;
        const QString last = QString::number(before + 1);
        WhenModal([&last](QWidget* modal) {
            Type(modal, IDC_CS_IP1, "127");
            Type(modal, IDC_CS_IP2, "0");
            Type(modal, IDC_CS_IP3, "0");
            Type(modal, IDC_CS_IP4, last);
            Type(modal, IDC_CS_PORTNO, "1");
            ClickButton(modal, IDC_CS_ADD);
            ClickButton(modal, IDC_CS_OK);
        });
        EXPECT_TRUE(frame->OnCmdMsg(id));
        ASSERT_EQ(doc->tcpLinkCount, before + 1);
        const std::string section = "TCPIP" + std::to_string(before + 1);
        platform::IniFile ini("Melrix.ini");
        EXPECT_EQ(ini.GetString(section, "Address", "?"), "127.0.0." + last.toStdString());
        EXPECT_EQ(ini.GetInt(section, "Port", 0), 1);
        EXPECT_EQ(platform::LoadShared(doc->tcpLinks[before].workerRunning), 1u);
    }
}

// With a fresh Melrix.ini no entry has a port number: ticking Enable for COM1
// in Configure saves [Com1] and the bus on it is polled without a restart.
TEST_F(MainMenu, ConfigureEnablingComOneSavesItAndPollsItsBus)
{
    sim::InverterBus bus(std::vector<sim::InverterSpec>{{"SN-A1001", "SIM3K6"}});
    bus.ExportAs(1);
    ASSERT_EQ(doc->comChannels[0].portNo, 0u);
    WhenModal([](QWidget* modal) {
        auto* enable = testing_support::Control<QCheckBox>(modal, IDC_CS_ENABLE);
        ASSERT_NE(enable, nullptr);
        enable->click();
        ClickButton(modal, IDC_CS_OK);
    });
    EXPECT_TRUE(frame->OnCmdMsg(ID_COMM_CONFIGURE));
    platform::IniFile ini("Melrix.ini");
    EXPECT_EQ(ini.GetInt("Com1", "port no", 0), 1);
    EXPECT_EQ(ini.GetInt("Com1", "Enable", 0), 1);
    EXPECT_EQ(ini.GetInt("Com2", "port no", -1), -1);

    const auto registered = [&] {
        auto lock = doc->Lock();
        return doc->FindDeviceBySerial("SN-A1001") != nullptr;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!registered() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(registered());
}

TEST_F(MainMenu, ConfigureRemovingALinkKeepsTheOthersPolled)
{
    // Two links to closed loopback ports: their workers keep trying.
    {
        auto lock = doc->Lock();
        doc->tcpLinks[0] = {};
        doc->tcpLinks[0].ip = Ip(127, 0, 0, 1);
        doc->tcpLinks[0].port = 1;
        doc->tcpLinks[1] = {};
        doc->tcpLinks[1].ip = Ip(127, 0, 0, 2);
        doc->tcpLinks[1].port = 1;
        doc->tcpLinkCount = 2;
    }
    doc->Runtime().StartTcpWorkers();
    ASSERT_EQ(platform::LoadShared(doc->tcpLinks[1].workerRunning), 1u);
    WhenModal([](QWidget* modal) {
        auto* list = testing_support::Control<QListWidget>(modal, IDC_CS_ADDRESS_LIST);
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(0);
        ClickButton(modal, IDC_CS_REMOVE);
        ClickButton(modal, IDC_CS_OK);
    });
    EXPECT_TRUE(frame->OnCmdMsg(ID_COMM_CONFIGURE));
    ASSERT_EQ(doc->tcpLinkCount, 1);
    EXPECT_EQ(doc->tcpLinks[0].ip, Ip(127, 0, 0, 2));
    EXPECT_EQ(platform::LoadShared(doc->tcpLinks[0].workerRunning), 1u);
    platform::IniFile ini("Melrix.ini");
    EXPECT_EQ(ini.GetString("TCPIP1", "Address", "?"), "127.0.0.2");
    EXPECT_EQ(ini.GetString("TCPIP2", "Address", "?"), "");
}

// Counts the times a file of the test's folder is replaced: every write of
// a settings file renames a new file over the old one.
class Replacements {
public:
    explicit Replacements(std::string name) : m_name(std::move(name))
    {
        // Both halves of each rename, so that two renames in a row are not
        // merged into one event while unread.
        m_watch.Add(".", IN_MOVED_FROM | IN_MOVED_TO);
    }

    int Count()
    {
        m_watch.TakeEvents([this](uint32_t mask, std::string_view name) {
            if ((mask & IN_MOVED_TO) && name == m_name)
                ++m_count;
        });
        return m_count;
    }

private:
    std::string m_name;
    testing_support::FileWatch m_watch;
    int m_count = 0;
};

// Ticks entry n of Configure's channel list (it takes port n + 1).
void EnableEntry(QWidget* modal, int entry)
{
    auto* combo = testing_support::Control<QComboBox>(modal, IDC_CS_PORT);
    auto* enable = testing_support::Control<QCheckBox>(modal, IDC_CS_ENABLE);
    ASSERT_TRUE(combo && enable);
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
    enable->click();
}

void AddLink(QWidget* modal, int lastOctet, uint16_t port)
{
    Type(modal, IDC_CS_IP1, "127");
    Type(modal, IDC_CS_IP2, "0");
    Type(modal, IDC_CS_IP3, "0");
    Type(modal, IDC_CS_IP4, QString::number(lastOctet));
    Type(modal, IDC_CS_PORTNO, QString::number(port));
    ClickButton(modal, IDC_CS_ADD);
}

// A link added and a channel enabled change [TCPIPn] and [Comn]: one
// replacement of Melrix.ini holds both.
TEST_F(MainMenu, ConfigureSavesLinksAndChannelsInOneWriteOfTheSettingsFile)
{
    Replacements replaced("Melrix.ini");
    const int before = replaced.Count();
    WhenModal([](QWidget* modal) {
        AddLink(modal, 9, 1);
        EnableEntry(modal, 1);
        ClickButton(modal, IDC_CS_OK);
    });
    EXPECT_TRUE(frame->OnCmdMsg(ID_COMM_CONFIGURE));
    EXPECT_EQ(replaced.Count() - before, 1);
    platform::IniFile ini("Melrix.ini");
    EXPECT_EQ(ini.GetString("TCPIP1", "Address", "?"), "127.0.0.9");
    EXPECT_EQ(ini.GetInt("Com2", "port no", 0), 2);
    EXPECT_EQ(ini.GetInt("Com2", "Enable", 0), 1);
    EXPECT_EQ(platform::LoadShared(doc->tcpLinks[0].workerRunning), 1u);
    EXPECT_EQ(platform::LoadShared(doc->comChannels[1].workerRunning), 1u);
    ::unsetenv("TARX_COM2");
}

// The new workers still start one pause apart, but the window does not wait
// for them: between any two of them the event loop has turned.
TEST_F(MainMenu, ConfigureKeepsTheEventLoopTurningWhileTheNewWorkersStart)
{
    doc->timing.workerStartPause = 500;
    constexpr int kBuses = 2, kDlus = 3;
    std::vector<std::unique_ptr<sim::InverterBus>> buses;
    for (int n = 1; n <= kBuses; ++n) {
        buses.push_back(std::make_unique<sim::InverterBus>(std::vector<sim::InverterSpec>{{"SN-T000" + std::to_string(n), "SIM3K6"}}));
        buses.back()->ExportAs(n);
    }
    std::vector<std::unique_ptr<sim::DluSimulator>> dlus;
    for (int n = 1; n <= kDlus; ++n) {
        sim::DluIdentity id;
        id.serial = "DL2024T00" + std::to_string(n);
        dlus.push_back(std::make_unique<sim::DluSimulator>(id, static_cast<uint8_t>(n)));
    }
    // The turn of the event loop in which each worker's first I/O was seen:
    // its port opened, or its DLU connected to.
    std::vector<int> seenInTurn(kBuses + kDlus, -1);
    int turns = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++turns;
        for (int k = 0; k < kBuses + kDlus; ++k) {
            const bool started = k < kBuses ? platform::LoadShared(doc->comChannels[k].online) != 0
                                            : dlus[k - kBuses]->Connections() > 0;
            if (started && seenInTurn[k] < 0)
                seenInTurn[k] = turns;
        }
    });
    probe.start();
    WhenModal([&dlus](QWidget* modal) {
        for (int entry = 0; entry < kBuses; ++entry)
            EnableEntry(modal, entry);
        for (int n = 1; n <= kDlus; ++n)
            AddLink(modal, n, dlus[n - 1]->Port());
        ClickButton(modal, IDC_CS_OK);
    });
    EXPECT_TRUE(frame->OnCmdMsg(ID_COMM_CONFIGURE));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::none_of(seenInTurn.begin(), seenInTurn.end(), [](int t) { return t < 0; }); }, 60000));
    const std::set<int> distinct(seenInTurn.begin(), seenInTurn.end());
    EXPECT_EQ(distinct.size(), seenInTurn.size()) << "two starts in one turn of the event loop";
    for (int n = 1; n <= kBuses; ++n)
        ::unsetenv(("TARX_COM" + std::to_string(n)).c_str());
}

} // namespace
} // namespace shell_tests
