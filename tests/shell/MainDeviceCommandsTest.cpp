// The main menu's device and DLU commands, run by the main frame while no
// live view takes them: what greys them, what they say without a device or
// with a wrong password, their questions, and against the DLU simulator the
// bounded waits of the DLU commands and what they report.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "dialogs/DlgGetProgressCtrl.h"
#include "dialogs/InvCommands.h"
#include "dialogs/InvParaSet.h"
#include "lang/LangText.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/DSProto.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/shell/AppFixture.h"
#include "tests/sim/DluSim.h"
#include "tests/support/FastTiming.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"
#include "uikit/CmdUI.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/Waiter.h"
#include "views/DeviceCommands.h"

namespace shell_tests {
namespace {

using testing_support::Control;
using testing_support::MessageBoxScript;
using Boxes = std::vector<std::string>;

constexpr const char* kCode = "580274";

// "caption|text" of each box, "?" after a Yes/No question.
Boxes Seen(const MessageBoxScript& boxes)
{
    Boxes out;
    for (const MessageBoxCall& c : boxes.calls)
        out.push_back((c.caption + "|" + c.text).toStdString() + (c.type == (MB_YESNO | MB_ICONEXCLAMATION) ? "?" : ""));
    return out;
}

// Acts on the next modal dialog that has a control with that id; gives up
// after about two seconds.
void WhenModalWith(unsigned id, std::function<void(QWidget*)> act, int tries = 400)
{
    QTimer::singleShot(5, [id, act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && Control<QWidget>(modal, id))
            act(modal);
        else if (tries > 0)
            WhenModalWith(id, act, tries - 1);
    });
}

void Type(QWidget* window, unsigned id, const QString& text)
{
    if (auto* edit = Control<QLineEdit>(window, id)) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
}

void Click(QWidget* window, unsigned id)
{
    if (auto* button = Control<QAbstractButton>(window, id))
        button->click();
}

// Closes and counts every modal window that opens while it lives.
class ModalGuard {
public:
    ModalGuard()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++opened;
                modal->close();
            }
        });
        m_timer.start();
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// Types code into the password dialog and presses OK.
void AnswerPassword(const char* code = kCode)
{
    WhenModalWith(IDC_PW_EDIT, [code](QWidget* w) {
        Type(w, IDC_PW_EDIT, QString::fromLatin1(code));
        Click(w, IDC_PW_OK);
    });
}

// Replaces the sleep of the waits for the life of the object; each sleep
// runs step first.
class FakeSleep {
public:
    explicit FakeSleep(std::function<void(int)> step = {})
    {
        m_previous = Waiter::SetSleepFunction([this, step](int ms) {
            ++sleeps;
            if (step)
                step(sleeps);
            (void)ms;
        });
    }
    ~FakeSleep() { Waiter::SetSleepFunction(m_previous); }
    int sleeps = 0;

private:
    Waiter::SleepFunction m_previous;
};

class MainDevice : public App {
protected:
    void SetUp() override
    {
        App::SetUp();
        testing_support::WriteFile("ModelParameter.txt",
                                   "[Para] PV-5000 1500 4500 20 300 1800 2100 2450 2800 4700 4980 5020 5200 0 0 0 0 "
                                   "1800 60 1960 2640 4750 5150 0 0\n");
        Start();
        MainFrameDecides();
    }

    // The help window in front: no live view is on the route, so the main
    // frame's own handlers run.
    void MainFrameDecides()
    {
        frame->OnCmdMsg(ID_HELP_CONTENTS);
        ASSERT_NE(frame->MDIGetActive(), nullptr);
        ASSERT_EQ(frame->GetActivePlant(), doc);
    }

    InvRecord* AddInverter(const char* serial, uint8_t link)
    {
        auto lock = doc->Lock();
        InvRecord& r = doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(r);
        platform::CopyField(r.model, "PV-5000");
        platform::CopyField(r.serial, serial);
        r.linkState = link;
        return &r;
    }

    DluRecord* AddDlu(const char* serial)
    {
        auto lock = doc->Lock();
        DluRecord& d = doc->dlus[doc->dluCount++];
        d = {};
        platform::CopyField(d.serial, serial);
        return &d;
    }

    void Pick(InvRecord* inv, DluRecord* dlu)
    {
        auto lock = doc->Lock();
        doc->currentInverter = inv;
        doc->currentDlu = dlu;
    }

    // Runs a command along the main frame's route; the boxes it showed.
    Boxes Send(unsigned id, std::deque<int> answers = {})
    {
        MessageBoxScript boxes(std::move(answers));
        EXPECT_TRUE(frame->OnCmdMsg(id)) << id;
        return Seen(boxes);
    }

    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(frame, true);
        return ui.IsEnabled();
    }
};

// Every command of the device and DLU menus has its handler here; only
// Disconnect has an update handler, which the live views decide otherwise.
TEST_F(MainDevice, CommandsAreEnabledAndDisconnectFollowsWhoDecides)
{
    InvRecord* inv = AddInverter("S1", kLinkOffline);
    Pick(inv, nullptr);
    for (unsigned id : {ID_DISCONNECT_DEVICE, ID_RECONNECT_ALL, ID_REREGISTER_ALL, ID_SET_PARAMETERS, ID_RESET_ETOTAL,
                        ID_SET_POWERFACTOR, ID_SET_POWERLIMIT, ID_DLU_MEMORY_STATUS, ID_TOOLBAR_MEMORY_STATUS,
                        ID_DLU_SET_TIME, ID_DLU_SAMPLE_INTERVAL, ID_DLU_NET_SETTING, ID_ABOUT_DLU, ID_PVOUTPUT_SET,
                        ID_DLU_CLEAR_DATA}) {
        EXPECT_TRUE(frame->HasCommandHandler(id)) << id;
        EXPECT_TRUE(Enabled(id)) << id;
    }
    // The main child frame in front: its live view greys Disconnect for an
    // inverter that is not online, and enables it for one that is.
    auto* main = dynamic_cast<CMDIChildWnd*>(frame->MdiArea()->subWindowList().front());
    ASSERT_NE(main, nullptr);
    main->MDIActivate();
    ASSERT_EQ(frame->MDIGetActive(), main);
    EXPECT_FALSE(Enabled(ID_DISCONNECT_DEVICE));
    inv->linkState = kLinkOnline;
    EXPECT_TRUE(Enabled(ID_DISCONNECT_DEVICE));
}

// Without the device a command needs: its message, no password asked, nothing raised.
TEST_F(MainDevice, WithoutTheCurrentDeviceACommandSaysSoAndEnds)
{
    AddInverter("S1", kLinkOnline);
    DluRecord* dlu = AddDlu("D1");
    ModalGuard guard;
    const struct {
        unsigned id;
        int language;
        Boxes boxes;
    } cases[] = {
        {ID_DISCONNECT_DEVICE, kLangEnglish, {}},
        {ID_SET_PARAMETERS, kLangEnglish, {"|Please select inverter first!"}},
        {ID_SET_POWERFACTOR, kLangEnglish, {"|Please select inverter first!"}},
        {ID_SET_POWERLIMIT, kLangEnglish, {"|Please select inverter first!"}},
        {ID_RESET_ETOTAL, kLangEnglish, {"TARX|Please select inverter first!"}},
        {ID_RESET_ETOTAL, kLangChinese, {"TARX|请先选择逆变器!"}},
        {ID_DLU_SET_TIME, kLangEnglish, {"|Please select DLU first!"}},
        {ID_DLU_SAMPLE_INTERVAL, kLangEnglish, {"|Please select DLU first!"}},
        {ID_DLU_NET_SETTING, kLangGerman, {"|Bitte wahlen Sie DLU ersten!"}},
        {ID_ABOUT_DLU, kLangEnglish, {"|Please select DLU first!"}},
        {ID_DLU_CLEAR_DATA, kLangEnglish, {"|Please assign DLU first!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        doc->language = c.language;
        EXPECT_EQ(Send(c.id), c.boxes);
        EXPECT_EQ(guard.opened, 0);
    }
    EXPECT_EQ(dlu->setTimeRequest, 0u);
    EXPECT_EQ(dlu->clearDataRequest, 0u);
    EXPECT_EQ(doc->inverters[0].resetRequest, 0u);
}

// A wrong password is told and ends each guarded command before it changes anything.
TEST_F(MainDevice, AWrongPasswordEndsTheGuardedCommands)
{
    InvRecord* inv = AddInverter("S1", kLinkOnline);
    DluRecord* dlu = AddDlu("D1");
    Pick(inv, dlu);
    for (unsigned id : {ID_SET_PARAMETERS, ID_RESET_ETOTAL, ID_SET_POWERFACTOR, ID_SET_POWERLIMIT,
                        ID_DLU_SAMPLE_INTERVAL, ID_DLU_NET_SETTING, ID_PVOUTPUT_SET, ID_DLU_CLEAR_DATA}) {
        SCOPED_TRACE(id);
        AnswerPassword("123456");
        EXPECT_EQ(Send(id), Boxes{"|Incorrect Password!"});
    }
    EXPECT_EQ(inv->resetRequest, 0u);
    EXPECT_EQ(dlu->clearDataRequest, 0u);
    EXPECT_EQ(platform::IniFile("Melrix.ini").GetString("PVOutput", "pvoutputkey"), "");
}

// The main menu's own questions, by language.
TEST_F(MainDevice, QuestionsOfTheMainMenu)
{
    using Question = CDeviceCommands::Question;
    const auto main = CDeviceCommands::Caller::MainFrame;
    const struct {
        Question question;
        int language;
        const char* text;
        const char* caption;
    } cases[] = {
        {Question::Disconnect, 0, "Remove this device -- S1 (Y/N)?", "Warnning"},
        {Question::Disconnect, 1, "Gerate (S1) dieses entferen (J/N)?", "Warnung"},
        {Question::Disconnect, 2, "Retirer l'appareil S1 (O/N)?", "Alarme"},
        {Question::Disconnect, 3, "desmontar este dispositivo S1 (S/N)?", "alarma"},
        {Question::Disconnect, 4, "Rimuovi questo inverter(è/No)?", "Warning"},
        {Question::Disconnect, 5, "移除这个逆变器(是/否)?", "警告"},
        {Question::Disconnect, 9, "Remove this device -- S1 (Y/N)?", "Warnning"},
        {Question::Reconnect, 0, "Re-connect removed device (Y/N)?", "Warnning"},
        {Question::Reconnect, 1, "Wiederverbindung aller Gerate (J/N)?", "Warnung"},
        {Question::Reconnect, 2, "Reconnecter l'appareil enlev?(O/N)?", "Alarme"},
        {Question::Reconnect, 3, "reconectar el dispositivo desmontado (S/N)?", "alarma"},
        {Question::Reconnect, 4, "Ricollegare l'inverter è stato scollegato(è/No)?", "Warning"},
        {Question::Reconnect, 5, "重新连接已断开的逆变器(是/否)?", "警告"},
        {Question::Reregister, 0, "Re-register all devices (Y/N)?", "Warnning"},
        {Question::Reregister, 2, "Re-enregistrer de tous les appareils (O/N)?", "Alarme"},
        {Question::Reregister, 3, "registrar todos los dispositivos (S/N)?", "alarma"},
        {Question::Reregister, 4, "Inverter per ri-registrare in modo(è/No)?", "Warning"},
        {Question::Reregister, 5, "重新注册所以逆变器(是/否)?", "警告"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CDeviceCommands::QuestionText(c.question, c.language, main, "S1"), QString::fromUtf8(c.text));
        EXPECT_EQ(CDeviceCommands::QuestionCaption(c.question, c.language, main), QString::fromUtf8(c.caption));
    }
    using Origin = CInvCommands::Origin;
    EXPECT_EQ(CInvCommands::ResetQuestion(kLangSpanish, Origin::MainFrame),
              "Quiere resetear el  inversor (%s) E-total y h-total?");
    const char* const captions[] = {"Warnning", "Warnung", "Alarme", "Alarma", "Warnning", "警告"};
    for (int language = 0; language < 6; ++language) {
        EXPECT_EQ(CInvCommands::ResetCaption(language, Origin::MainFrame), captions[language]) << language;
        EXPECT_EQ(CInvCommands::ResetCaption(language, Origin::View), "") << language;
    }
}

TEST_F(MainDevice, DisconnectReconnectAndReregisterChangeTheRecords)
{
    InvRecord* inv = AddInverter("S1", kLinkOnline);
    DluRecord* dlu = AddDlu("D1");
    Pick(inv, dlu);
    doc->language = kLangItalian;
    EXPECT_EQ(Send(ID_DISCONNECT_DEVICE, {IDNO}), Boxes{"Warning|Rimuovi questo inverter(è/No)??"});
    EXPECT_EQ(inv->linkState, kLinkOnline);
    EXPECT_EQ(Send(ID_DISCONNECT_DEVICE, {IDYES}), Boxes{"Warning|Rimuovi questo inverter(è/No)??"});
    EXPECT_EQ(inv->linkState, kLinkRemoveRequested);
    inv->linkState = kLinkOffline;  // not online: no question, no change
    EXPECT_EQ(Send(ID_DISCONNECT_DEVICE, {IDYES}), Boxes{});
    EXPECT_EQ(inv->linkState, kLinkOffline);

    doc->language = kLangChinese;
    EXPECT_EQ(Send(ID_RECONNECT_ALL, {IDNO}), Boxes{"警告|重新连接已断开的逆变器(是/否)??"});
    EXPECT_EQ(dlu->reconnectRequest, 0u);
    Send(ID_RECONNECT_ALL, {IDYES});
    EXPECT_EQ(dlu->reconnectRequest, uint32_t(kRequestPending));
    EXPECT_EQ(Send(ID_REREGISTER_ALL, {IDYES}), Boxes{"警告|重新注册所以逆变器(是/否)??"});
    EXPECT_EQ(dlu->reregisterRequest, uint32_t(kRequestPending));
}

// Reset waits up to 500 polls for the worker: answered after three, not
// answered, or refused.
TEST_F(MainDevice, ResetWaitsForTheWorkerAndClearsAnUnansweredRequest)
{
    InvRecord* inv = AddInverter("S1", kLinkOnline);
    Pick(inv, nullptr);
    const std::string question = "Warnning|Are you sure to reset Inverter(S1) E-total and h-total??";
    const struct {
        int answerAfter;  // sleeps before the stand-in answers; 0 never
        uint8_t answer;
        int sleeps;
        const char* result;
    } cases[] = {
        {3, kRequestDone, 3, "|Reset E-total and h-total OK"},
        {0, kRequestDone, CInvCommands::kMainFrameResetWaitSteps, "|Reset E-total and h-total fail"},
        {1, kRequestFailed, 1, "|Reset E-total and h-total fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerAfter);
        FakeSleep sleep([&](int n) {
            EXPECT_EQ(doc->GetShared(inv->resetRequest), uint8_t(kRequestPending));
            if (n == c.answerAfter)
                doc->SetShared(inv->resetRequest, c.answer);
        });
        AnswerPassword();
        EXPECT_EQ(Send(ID_RESET_ETOTAL, {IDYES}), (Boxes{question, c.result}));
        EXPECT_EQ(sleep.sleeps, c.sleeps);
        EXPECT_EQ(inv->resetRequest, 0u);
    }
    // No: nothing is requested.
    FakeSleep sleep;
    AnswerPassword();
    EXPECT_EQ(Send(ID_RESET_ETOTAL, {IDNO}), Boxes{question});
    EXPECT_EQ(sleep.sleeps, 0);
}

// The parameter dialog's writes come to the main frame, which queues them
// for the current inverter.
TEST_F(MainDevice, SetParametersQueuesTheDialogsWrites)
{
    InvRecord* inv = AddInverter("S1", kLinkOnline);
    for (int n = 0; n < 10; ++n)
        inv->paramWords[n] = 0;
    const uint16_t start[6] = {2000, 100, 2000, 2600, 4800, 5100};
    for (int r = 0; r < 6; ++r)
        inv->paramWords[CInvParaSet::kRows[r].code] = start[r];
    Pick(inv, nullptr);
    // The worker stand-in: takes the queued writes at each pause.
    std::vector<std::pair<int, int>> written;
    FakeSleep sleep([&](int) {
        auto lock = doc->Lock();
        const ParamWriteQueue& q = inv->writeQueue;
        for (int k = 0; k < q.count; ++k) {
            const ParamWriteEntry& e = q.entries[(q.getIndex + k) % 10];
            written.emplace_back(e.code, e.value);
        }
        CDSProto::ApplyParamWrites(*inv, 10);
    });
    QString title;
    AnswerPassword();
    WhenModalWith(IDC_PS_DEFAULT, [&](QWidget* w) {
        title = w->windowTitle();
        Click(w, IDC_PS_DEFAULT);
        Click(w, IDC_PS_SETTING);
        Click(w, IDC_PS_CANCEL);
    });
    const Boxes boxes = Send(ID_SET_PARAMETERS);
    EXPECT_EQ(title, "Parameter Setting : [PV-5000-S1]");
    EXPECT_EQ(boxes, Boxes{"|Setting OK"});
    EXPECT_FALSE(written.empty());
    for (auto [code, value] : written)
        EXPECT_EQ(inv->paramWords[code], value) << code;
    EXPECT_EQ(inv->writeQueue.count, 0);
}

// A tiny HTTP endpoint that notes the request lines it gets and closes.
class RequestCounter {
public:
    RequestCounter()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_fd, 8);
        socklen_t size = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int c = accept(m_fd, nullptr, nullptr);
                if (c < 0 || m_stop)
                    break;
                char buffer[512];
                const ssize_t n = read(c, buffer, sizeof buffer);
                if (n > 0)
                    ++requests;
                close(c);
            }
        });
    }
    ~RequestCounter()
    {
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    int port = 0;
    std::atomic<int> requests{0};

private:
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(MainDevice, PVOutputSetSavesAndStartsTheUploader)
{
    setenv("no_proxy", "127.0.0.1", 1);
    RequestCounter server;
    InvRecord* inv = AddInverter("S1", kLinkOnline);
    {
        auto lock = doc->Lock();
        inv->sampleCount = 1;
        platform::CopyField(doc->pvOutput.url, "http://127.0.0.1:" + std::to_string(server.port) + "/s");
        doc->timing.pvOutputUnit = 1;
    }
    const std::string key(40, 'a');
    AnswerPassword();
    WhenModalWith(IDC_PV_KEY, [&](QWidget* w) {
        Type(w, IDC_PV_KEY, QString::fromStdString(key));
        Type(w, IDC_PV_SID, "77");
        Click(w, IDC_PV_ENABLE);
        Click(w, IDC_PV_OK);
    });
    EXPECT_EQ(Send(ID_PVOUTPUT_SET), Boxes{});
    platform::IniFile ini("Melrix.ini");
    EXPECT_EQ(ini.GetString("PVOutput", "pvoutputkey"), key);
    EXPECT_EQ(ini.GetString("PVOutput", "pvoutputsid"), "77");
    EXPECT_EQ(ini.GetString("PVOutput", "Enable"), "1");
    QTRY_VERIFY_WITH_TIMEOUT(server.requests > 0, 10000);
}

// Memory Status without a DLU: the report at once, with no row.
TEST_F(MainDevice, MemoryStatusWithoutADluOpensAnEmptyReportAtOnce)
{
    FakeSleep sleep;
    int rows = -1;
    WhenModalWith(IDC_MS_LIST, [&](QWidget* w) {
        rows = w->findChild<QTreeView*>()->model()->rowCount();
        w->close();
    });
    EXPECT_EQ(Send(ID_TOOLBAR_MEMORY_STATUS), Boxes{});
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(sleep.sleeps, 0);
}

// The main frame with one simulated DLU polled by the document's TCP worker.
class MainDeviceDlu : public MainDevice {
protected:
    void SetUp() override
    {
        MainDevice::SetUp();
        testing_support::NoPauses(doc->timing);
        {
            auto lock = doc->Lock();
            doc->tcpLinks[0] = {};
            doc->tcpLinks[0].ip = 0x0100007F;  // 127.0.0.1
            doc->tcpLinks[0].port = sim.Port();
            doc->tcpLinkCount = 1;
        }
        doc->Runtime().StartTcpWorkers();
        QTRY_COMPARE_WITH_TIMEOUT(doc->GetShared(doc->dluCount), 1, 5000);
        auto lock = doc->Lock();
        dlu = &doc->dlus[0];
        doc->currentDlu = dlu;
    }

    // The memory report's rows, first cell each, as the dialog shows them.
    std::string MemoryReport()
    {
        std::string serials;
        WhenModalWith(IDC_MS_LIST, [&](QWidget* w) {
            const QAbstractItemModel* m = w->findChild<QTreeView*>()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                serials += (m->index(r, 0).data().toString() + " " + m->index(r, 3).data().toString() + ";").toStdString();
            w->close();
        });
        EXPECT_EQ(Send(ID_DLU_MEMORY_STATUS), Boxes{});
        return serials;
    }

    sim::DluSimulator sim;
    DluRecord* dlu = nullptr;
};

// The dialog commands open their dialog on the current device, behind the
// gate where they change it.
TEST_F(MainDeviceDlu, DialogCommandsOpenTheirDialogOnTheCurrentDevice)
{
    InvRecord* inv = AddInverter("S1", kLinkOnline);
    Pick(inv, dlu);
    const struct {
        unsigned id;
        bool gated;
        unsigned control;  // a control of the dialog
        unsigned close;
        const char* title;
        unsigned shows;  // with this text
        const char* text;
    } cases[] = {
        {ID_SET_POWERFACTOR, true, IDC_PF_SETTING, IDC_PF_CANCEL, "Parameter Setting : [PV-5000-S1]", 0, ""},
        {ID_SET_POWERLIMIT, true, IDC_PL_OK, IDC_PL_CANCEL, "Parameter Setting : [PV-5000-S1]", 0, ""},
        {ID_DLU_SAMPLE_INTERVAL, true, IDC_DS_REQUEST, IDC_DS_CANCEL, nullptr, IDC_DS_REQUEST, "30"},
        {ID_DLU_NET_SETTING, true, IDC_DN_IP, IDC_DN_CANCEL, nullptr, IDC_DN_PORT, "49200"},
        {ID_ABOUT_DLU, false, IDC_AD_SN, IDC_AD_OK, nullptr, IDC_AD_SN, "DL20240001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.gated)
            AnswerPassword();
        QString title, text;
        WhenModalWith(c.control, [&](QWidget* w) {
            title = w->windowTitle();
            if (c.shows) {
                if (auto* edit = Control<QLineEdit>(w, c.shows))
                    text = edit->text();
                else if (auto* label = Control<QWidget>(w, c.shows))
                    text = label->property("text").toString();
            }
            Click(w, c.close);
        });
        EXPECT_EQ(Send(c.id), Boxes{});
        if (c.title)
            EXPECT_EQ(title, c.title);
        else
            EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(MainDeviceDlu, SetTimeIsConfirmedAndTheTimerSaysOk)
{
    MessageBoxScript boxes;
    frame->OnCmdMsg(ID_DLU_SET_TIME);
    EXPECT_EQ(sim.Count(0x51), 1);
    EXPECT_TRUE(boxes.calls.empty());  // the result comes with the timer
    QTRY_COMPARE(boxes.calls.size(), size_t(1));
    EXPECT_EQ(Seen(boxes), Boxes{"|Set DLU Time  OK"});
}

// A silent DLU: the time-over message, the request withdrawn, and the
// timer says "fail" for that DLU although another one is current by then.
TEST_F(MainDeviceDlu, SetTimeOfASilentDluIsWithdrawnAndReportedAsFailed)
{
    doc->Runtime().StopTcpWorkers();
    DluRecord* other = AddDlu("D2");
    FakeSleep sleep;
    MessageBoxScript boxes;
    frame->OnCmdMsg(ID_DLU_SET_TIME);
    EXPECT_EQ(sleep.sleeps, CCDlgGetProgressCtrl::kMaxWaits);
    EXPECT_EQ(doc->GetShared(dlu->setTimeRequest), 0u);
    EXPECT_EQ(Seen(boxes), Boxes{"Tips|Connection time over, please check your network!"});
    Pick(nullptr, other);
    QTRY_COMPARE(boxes.calls.size(), size_t(2));
    EXPECT_EQ(Seen(boxes)[1], "|Set DLU Time  fail");
}

TEST_F(MainDeviceDlu, MemoryStatusShowsWhatTheDluAnswered)
{
    EXPECT_EQ(MemoryReport(), "DL20240001 1.00 MB;");
    EXPECT_EQ(sim.Count(0x41), 1);
}

// A silent DLU: the bounded wait runs out, the request is withdrawn and
// the report still opens with what is known.
TEST_F(MainDeviceDlu, MemoryStatusOfASilentDluIsBounded)
{
    doc->Runtime().StopTcpWorkers();
    FakeSleep sleep;
    EXPECT_EQ(MemoryReport(), "DL20240001 1.00 MB;");
    EXPECT_EQ(sleep.sleeps, 301);
    EXPECT_EQ(doc->GetShared(dlu->memoryStatusRequest), 0u);
}

// No DLU command clears its memory: asked, raised, waited for within the
// bound, withdrawn, and told as failed; never "memory clear OK".
TEST_F(MainDeviceDlu, ClearDataIsToldAsFailed)
{
    const Boxes asked = {"Warnning|Clear all data of DLU [DL20240001] (Y/N)??", "|Setting Fail!"};
    {
        AnswerPassword();
        EXPECT_EQ(Send(ID_DLU_CLEAR_DATA, {IDYES}), asked);
        EXPECT_EQ(doc->GetShared(dlu->clearDataRequest), 0u);
    }
    doc->Runtime().StopTcpWorkers();
    {
        FakeSleep sleep;
        AnswerPassword();
        EXPECT_EQ(Send(ID_DLU_CLEAR_DATA, {IDYES}), asked);
        EXPECT_EQ(sleep.sleeps, CCDlgGetProgressCtrl::kMaxWaits);
        EXPECT_EQ(doc->GetShared(dlu->clearDataRequest), 0u);
    }
    {
        FakeSleep sleep;
        doc->language = kLangChinese;
        AnswerPassword();
        EXPECT_EQ(Send(ID_DLU_CLEAR_DATA, {IDNO}), Boxes{"警告|清除DLU[DL20240001]所有数据(是/否)??"});
        EXPECT_EQ(sleep.sleeps, 0);
        doc->language = kLangFrench;
        AnswerPassword();
        EXPECT_EQ(Send(ID_DLU_CLEAR_DATA, {IDNO}), Boxes{"Alarme|Effacer toutes les données de l' DLU [DL20240001]??"});
    }
}

} // namespace
} // namespace shell_tests
