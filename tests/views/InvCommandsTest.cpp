// The password-guarded device commands of the overview and the tree against
// the simulated RS-485 bus, with its worker running: each command reaches
// the inverter as its frame, is acknowledged and reported; a silent
// inverter makes the dialogs report failure after their bounded waits, and
// what failed is never sent later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "dialogs/InvParaSet.h"
#include "dialogs/InvPFSet.h"
#include "dialogs/InvPLSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "views/PlantDocument.h"
#include "tests/sim/InverterBus.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "uikit/CreateContext.h"
#include "uikit/Waiter.h"
#include "uikit/Wnd.h"
#include "views/InvOverView.h"
#include "views/InvTreeView.h"

namespace {

using namespace std::chrono_literals;
using testing_support::MessageBoxScript;

using testing_support::Control;

void Type(QWidget* window, unsigned id, const QString& text)
{
    QLineEdit* edit = Control<QLineEdit>(window, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
    emit edit->textEdited(text);
}

void Click(QWidget* window, unsigned id)
{
    QAbstractButton* button = Control<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// What the user does in the modal dialogs that come up one after another:
// each step waits for a modal window whose title starts with its prefix.
class ModalSteps {
public:
    struct Step {
        QString titlePrefix;
        std::function<void(QWidget*)> act;
    };
    explicit ModalSteps(std::vector<Step> steps) : m_steps(steps.begin(), steps.end())
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    std::vector<QString> titles;  // of the windows acted on
    bool Done() const { return m_steps.empty(); }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_steps.empty() || !modal || !modal->windowTitle().startsWith(m_steps.front().titlePrefix))
            return;
        Step step = m_steps.front();
        m_steps.pop_front();
        titles.push_back(modal->windowTitle());
        step.act(modal);
    }
    std::deque<Step> m_steps;
    QTimer m_timer;
};

ModalSteps::Step Password(const char* text = "580274")
{
    return {"Input password", [text](QWidget* w) {
                Type(w, IDC_PW_EDIT, text);
                Click(w, IDC_PW_OK);
            }};
}

class InvCommands : public ::testing::Test {
protected:
    InvCommands()
    {
        bus.ExportAs(1);
        testing_support::WriteFile("Melrix.ini", "[Com1]\nport no=1\nEnable=1\n");
        testing_support::WriteFile("ModelParameter.txt",
                                   "[Para] SIM3K6 1500 4500 20 300 1800 2100 2450 2800 4700 4980 5020 5200 0 0 0 0 "
                                   "1800 60 1960 2640 4750 5150 0 0\n");
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        doc->timing.workerStartPause = 0;
        doc->timing.workerSleep = 10;
        doc->timing.comStopWait = 5;
        doc->timing.comReadTimeout = 200;
        doc->timing.broadcastInterval = 300;
        doc->recordSettings.requestInterval = 1;
        // The dialogs keep their steps and limits; the test's clock runs ten times faster.
        previousSleep = Waiter::SetSleepFunction([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms) / 10); });

        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = std::make_unique<CInvOverView>();
        view->Create(nullptr, QRect(0, 0, 400, 300), 5, &context);

        doc->StartPollingThreads();
        EXPECT_TRUE(WaitFor([&] {
            return doc->comChannels[0].deviceCount == 2 && doc->inverters[0].sampleCount > 0 &&
                   doc->inverters[1].sampleCount > 0;
        }));
        inv = doc->FindDeviceBySerial("SP-001");
        EXPECT_NE(inv, nullptr);
        auto lock = doc->Lock();
        doc->currentInverter = inv;
    }
    ~InvCommands() override
    {
        doc->OnCloseDocument();
        view.reset();
        document.reset();
        Waiter::SetSleepFunction(std::move(previousSleep));
    }

    // done() is checked under the document's lock.
    bool WaitFor(const std::function<bool()>& done)
    {
        return testing_support::WaitFor([&] {
            auto lock = doc->Lock();
            return done();
        });
    }
    // Requests of the bus to inverter 0 with this control (any, when -1), in order.
    std::vector<sim::BusRequest> Sent(int control) const
    {
        std::vector<sim::BusRequest> out;
        for (const sim::BusRequest& rq : bus.Requests())
            if (rq.destination == inv->busAddress && (control < 0 || rq.control == control))
                out.push_back(rq);
        return out;
    }
    std::vector<int> Functions(uint8_t control) const
    {
        std::vector<int> out;
        for (const sim::BusRequest& rq : Sent(control))
            out.push_back(rq.function);
        return out;
    }
    void Run(unsigned command, std::vector<ModalSteps::Step> steps)
    {
        ModalSteps modal(std::move(steps));
        view->OnCmdMsg(command);
        EXPECT_TRUE(modal.Done());
        titles = modal.titles;
    }

    sim::InverterBus bus{{{"SP-001"}, {"SP-002"}}, false};
    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CInvOverView> view;
    InvRecord* inv = nullptr;
    std::vector<QString> titles;
    Waiter::SleepFunction previousSleep;
};

TEST_F(InvCommands, ParameterChangeReachesTheInverterInOrder)
{
    MessageBoxScript boxes;
    const char* texts[6] = {"200.0", "100", "190.0", "270.0", "49.00", "51.50"};
    Run(ID_RMENU_SET_PARAMETERS, {Password(), {"Parameter Setting", [&](QWidget* w) {
                                                   for (int r = 0; r < 6; ++r)
                                                       Type(w, CInvParaSet::kRows[r].edit, texts[r]);
                                                   Click(w, IDC_PS_SETTING);
                                                   Click(w, IDC_PS_CANCEL);
                                               }}});
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1], "Parameter Setting : [SIM3K6-SP-001]");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Setting OK");
    EXPECT_EQ(Functions(0x12), (std::vector<int>{7, 6, 1, 5, 4, 0}));
    const int expected[10] = {2000, 100, -1, -1, 1900, 2700, 4900, 5150, -1, -1};
    for (int k = 0; k < 10; ++k)
        if (expected[k] >= 0) {
            EXPECT_EQ(bus.Param(0, k), expected[k]) << k;
            EXPECT_EQ(doc->GetShared(inv->paramWords[k]), expected[k]) << k;
        }
    EXPECT_EQ(bus.Param(1, 7), 801);  // the other inverter is untouched
}

TEST_F(InvCommands, AWrongPasswordOpensNothing)
{
    MessageBoxScript boxes;
    Run(ID_SET_PARAMETERS, {Password("580275")});
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_IncorrectPassword(0));
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_TRUE(Sent(0x12).empty());
}

TEST_F(InvCommands, ASilentInverterFailsTheWriteWhichIsNeverSentLater)
{
    bus.SetSilent(0, true);
    CInvParaSet dlg;
    {
        auto lock = doc->Lock();
        dlg.SetParamWords(inv->paramWords);
        dlg.SetModelPara(*doc->FindModelPara("SIM3K6"));
    }
    dlg.SetDevice(doc, inv);
    dlg.SetOwner([this](uintptr_t w, intptr_t l) { return view->OnParamWrite(w, l); });
    dlg.InitDialog();
    const char* texts[6] = {"200.0", "100", "190.0", "270.0", "49.00", "51.50"};
    for (int r = 0; r < 6; ++r)
        dlg.SetDlgItemText(CInvParaSet::kRows[r].edit, texts[r]);
    // A wait of a tenth of a second per step, so that the worker is still retrying when it ends.
    auto realSleep = Waiter::SetSleepFunction([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms) / 300); });
    MessageBoxScript boxes;
    dlg.Click(IDC_PS_SETTING);
    Waiter::SetSleepFunction(std::move(realSleep));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_SettingFail(0));
    EXPECT_EQ(doc->GetShared(inv->writeQueue.count), 0);

    // A frame on its way has met the silent inverter (the worker has gone on
    // to two more requests); then it answers again.
    const size_t asked = Sent(-1).size();
    EXPECT_TRUE(testing_support::WaitFor([&] { return Sent(-1).size() >= asked + 2; }));
    bus.SetSilent(0, false);
    const size_t before = Sent(0x12).size();
    EXPECT_TRUE(WaitFor([&] { return inv->sampleCount > 3 && platform::LoadShared(inv->linkState) == kLinkOnline; }));
    // Two more cycles: a write still queued would have gone out before them.
    const int32_t samples = doc->GetShared(inv->sampleCount);
    EXPECT_TRUE(WaitFor([&] { return inv->sampleCount >= samples + 2; }));
    EXPECT_EQ(Sent(0x12).size(), before);
    EXPECT_EQ(bus.Param(0, 7), 800);  // as it was
    for (const sim::BusRequest& rq : Sent(0x12))
        EXPECT_EQ(rq.function, 7);  // nothing behind the failed one was sent
}

TEST_F(InvCommands, PowerFactorCurveReachesTheInverter)
{
    MessageBoxScript boxes;
    Run(ID_RMENU_POWERFACTOR, {Password(), {"Parameter Setting", [&](QWidget* w) {
                                                Click(w, IDC_PF_SET_OVER_LINE);
                                                Type(w, IDC_PF_LINE_P1, "0.57");  // a hair short in binary
                                                Type(w, IDC_PF_LINE_P2, "0.58");
                                                Type(w, IDC_PF_LINE_PF1, "0.95");
                                                Type(w, IDC_PF_LINE_PF2, "1");
                                                Click(w, IDC_PF_SETTING);
                                                Click(w, IDC_PF_CANCEL);
                                            }}});
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1], "Parameter Setting : [SIM3K6-SP-001]");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PfSetOk(0));
    EXPECT_EQ(bus.PowerFactorData(0), (std::vector<uint8_t>{57, 58, 95, 100}));
    EXPECT_EQ(Functions(0x13), (std::vector<int>{0x18}));
}

TEST_F(InvCommands, PowerLimitReachesTheInverter)
{
    MessageBoxScript boxes;
    Run(ID_RMENU_POWERLIMIT, {Password(), {"Parameter Setting", [&](QWidget* w) {
                                               Type(w, IDC_PL_PERCENT, "70");
                                               Click(w, IDC_PL_OK);  // success closes the dialog
                                           }}});
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PlSetOk(0));
    EXPECT_EQ(bus.PowerLimit(0), 70);
    EXPECT_EQ(Functions(0x13), (std::vector<int>{0x19}));
}

TEST_F(InvCommands, SilentInverterFailsPowerFactorAndPowerLimit)
{
    bus.SetSilent(0, true);
    {
        CInvPFSet pf;
        pf.SetInverter(doc, inv);
        pf.InitDialog();
        pf.Click(IDC_PF_SET_PF);
        MessageBoxScript boxes;
        pf.Click(IDC_PF_SETTING);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PfSetFailed(0));
        EXPECT_EQ(doc->GetShared(inv->powerFactor.request), 0u);
    }
    {
        CInvPLSet pl;
        pl.SetInverter(doc, inv);
        pl.InitDialog();
        MessageBoxScript boxes;
        pl.Click(IDC_PL_OK);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PlSetFailed(0));
        EXPECT_EQ(doc->GetShared(inv->powerLimit.request), 0u);
    }
    // A frame sent before the withdrawal may still wait for the simulator's
    // thread: it must find the inverter as silent as it was then.
    EXPECT_TRUE(testing_support::WaitFor([&] { return bus.Idle(); }));
    bus.SetSilent(0, false);
    EXPECT_TRUE(WaitFor([&] { return inv->sampleCount > 3 && platform::LoadShared(inv->linkState) == kLinkOnline; }));
    EXPECT_EQ(bus.PowerLimit(0), -1);  // withdrawn requests are not carried out later
    EXPECT_TRUE(bus.PowerFactorData(0).empty());
}

TEST_F(InvCommands, ResetIsConfirmedSentAndReported)
{
    MessageBoxScript boxes({IDYES});
    Run(ID_RMENU_RESET_ETOTAL, {Password()});
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, "Are you sure to reset Inverter(SP-001) E-total and h-total?");
    EXPECT_EQ(boxes.calls[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.calls[1].text, "Reset E-total and h-total OK");
    EXPECT_EQ(bus.ResetCount(0), 1);
    EXPECT_EQ(Functions(0x13), (std::vector<int>{0x00}));

    // No: nothing is requested.
    MessageBoxScript no({IDNO});
    Run(ID_RMENU_RESET_ETOTAL, {Password()});
    EXPECT_EQ(no.calls.size(), 1u);
    EXPECT_EQ(doc->GetShared(inv->resetRequest), 0u);

    // A silent inverter: failure after the wait, and the request is cleared.
    bus.SetSilent(0, true);
    MessageBoxScript silent({IDYES});
    Run(ID_RMENU_RESET_ETOTAL, {Password()});
    ASSERT_EQ(silent.calls.size(), 2u);
    EXPECT_EQ(silent.calls[1].text, "Reset E-total and h-total fail");
    EXPECT_EQ(doc->GetShared(inv->resetRequest), 0u);
}

TEST_F(InvCommands, RemovalIsConfirmedAndCarriedOut)
{
    // An inverter that is not online is not asked about.
    {
        auto lock = doc->Lock();
        doc->currentInverter = doc->FindDeviceBySerial("SP-002");
    }
    InvRecord* other = doc->FindDeviceBySerial("SP-002");
    MessageBoxScript boxes({IDNO, IDYES});
    view->OnCmdMsg(ID_RMENU_DISCONNECT);
    EXPECT_EQ(doc->GetShared(other->linkState), kLinkOnline);
    view->OnCmdMsg(ID_RMENU_DISCONNECT);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, "Remove this device -- SP-002 (Y/N)?");
    EXPECT_EQ(boxes.calls[0].caption, "Warnning");
    EXPECT_TRUE(WaitFor([&] { return other->linkState == kLinkRemoved; }));
    EXPECT_TRUE(bus.Removed(1));
    EXPECT_FALSE(bus.Removed(0));
    boxes.calls.clear();
    view->OnCmdMsg(ID_RMENU_DISCONNECT);  // removed: no question
    EXPECT_TRUE(boxes.calls.empty());
}

} // namespace
