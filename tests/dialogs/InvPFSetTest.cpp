// The power-factor and power-limit dialogs without a window: their checks
// and messages, what Setting writes, and their bounded waits.
#include "dialogs/InvPFSet.h"
#include "dialogs/InvPLSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "uikit/Waiter.h"

namespace {

using testing_support::MessageBoxScript;

// One inverter of a document; each pause of a dialog's wait runs onPause,
// which stands in for the worker.
class RequestDialogs : public ::testing::Test {
protected:
    RequestDialogs()
    {
        doc = std::make_unique<CCorvantaDoc>();
        inv = &doc->inverters[0];
        doc->inverterCount = 1;
        previousSleep = Waiter::SetSleepFunction([this](int ms) {
            ++pauses;
            EXPECT_EQ(ms, 100);
            if (onPause)
                onPause();
        });
    }
    ~RequestDialogs() override { Waiter::SetSleepFunction(std::move(previousSleep)); }

    void OpenPF(bool threePhase = false)
    {
        inv->threePhase = threePhase;
        pf.SetInverter(doc.get(), inv);
        pf.SetTitle("Parameter Setting : [M-S]");
        pf.InitDialog();
    }
    // Types texts into the edits of a mode, in order.
    void Type(std::initializer_list<unsigned> ids, std::initializer_list<const char*> texts)
    {
        auto t = texts.begin();
        for (unsigned id : ids)
            pf.TypeText(id, *t++);
    }

    std::unique_ptr<CCorvantaDoc> doc;
    InvRecord* inv = nullptr;
    CInvPFSet pf;
    CInvPLSet pl;
    int pauses = 0;
    std::function<void()> onPause;
    Waiter::SleepFunction previousSleep;
};

constexpr std::initializer_list<unsigned> kLine = {IDC_PF_LINE_P1, IDC_PF_LINE_P2, IDC_PF_LINE_PF1, IDC_PF_LINE_PF2};
constexpr std::initializer_list<unsigned> kControlled = {IDC_PF_CTRL_P1,  IDC_PF_CTRL_P2,  IDC_PF_CTRL_P3,
                                                         IDC_PF_CTRL_P4,  IDC_PF_CTRL_PF1, IDC_PF_CTRL_PF2,
                                                         IDC_PF_CTRL_PF3, IDC_PF_CTRL_PF4};

TEST(InvPFSetLogic, NumberCheck)
{
    for (const char* ok : {"0", "0.95", "12.", ".5", "6553.5"})
        EXPECT_TRUE(CInvPFSet::CheckNumberText(ok)) << ok;
    for (const char* bad : {"", "1.2.3", "-0.95", "+1", "0,95", " 1", "1e3"})
        EXPECT_FALSE(CInvPFSet::CheckNumberText(bad)) << bad;
}

TEST(InvPFSetLogic, ListAndExactValues)
{
    EXPECT_EQ(CInvPFSet::ListHundredths(0), -100);
    EXPECT_EQ(CInvPFSet::ListHundredths(20), -80);
    EXPECT_EQ(CInvPFSet::ListHundredths(21), 80);
    EXPECT_EQ(CInvPFSet::ListHundredths(41), 100);
    // What the frame encoder reads back: value × factor, truncated.
    for (int h : {29, 57, 58, -95, 100, 0})
        EXPECT_EQ(static_cast<int>(std::trunc(CInvPFSet::ExactValue(h, 100) * 100)), h) << h;
    EXPECT_EQ(static_cast<int>(std::trunc(CInvPFSet::ExactValue(65535, 10) * 10)), 65535);
}

TEST_F(RequestDialogs, OpensOnDeactivatedWithOnlyTheChosenModesControlsEnabled)
{
    OpenPF();
    EXPECT_EQ(pf.GetWindowText(), "Parameter Setting : [M-S]");
    EXPECT_EQ(pf.IsDlgButtonChecked(IDC_PF_DEACTIVATED), 1);
    EXPECT_EQ(pf.GetCount(IDC_PF_PF_LIST), 42);
    EXPECT_EQ(pf.GetLBText(IDC_PF_PF_LIST, 0), "-1.00");
    EXPECT_EQ(pf.GetLBText(IDC_PF_PF_LIST, 21), "0.80");
    EXPECT_EQ(pf.GetDlgItemText(IDC_PF_PF_LIST), "1.0");
    EXPECT_FALSE(pf.IsDlgItemEnabled(IDC_PF_PF_LIST));
    pf.Click(IDC_PF_SET_OVER_LINE);
    EXPECT_EQ(pf.IsDlgButtonChecked(IDC_PF_DEACTIVATED), 0);
    EXPECT_TRUE(pf.IsDlgItemEnabled(IDC_PF_LINE_PF2));
    EXPECT_FALSE(pf.IsDlgItemEnabled(IDC_PF_CTRL_P1));
    EXPECT_FALSE(pf.IsDlgItemEnabled(IDC_PF_REACTIVE));
}

TEST_F(RequestDialogs, ChecksOfEachModeRefuseWithTheirMessages)
{
    struct Case {
        unsigned mode;
        bool threePhase;
        std::vector<const char*> texts;  // of the mode's edits in order
        std::string message;             // empty: accepted
    } cases[] = {
        {IDC_PF_SET_OVER_LINE, false, {"0.50", "0.40", "0.95", "1"}, GetLangStr_PPnRange(0)},
        {IDC_PF_SET_OVER_LINE, false, {"0.40", "0.40", "0.95", "1"}, ""},
        {IDC_PF_SET_OVER_LINE, false, {"0.40", "1.01", "0.95", "1"}, GetLangStr_PPnRange(0)},
        {IDC_PF_SET_OVER_LINE, false, {"0.40", "0.5", "0.94", "1"}, GetLangStr_PfRange095(0)},
        {IDC_PF_SET_OVER_LINE, true, {"0.40", "0.5", "0.94", "1"}, ""},
        {IDC_PF_SET_OVER_LINE, true, {"0.40", "0.5", "0.89", "1"}, GetLangStr_PfRange090(0)},
        {IDC_PF_SET_OVER_LINE, false, {"0.40", "0.5", "-0.95", "1"}, GetLangStr_PPnRange(0)},  // number check
        {IDC_PF_SET_OVER_LINE, false, {"0.4.0", "0.5", "0.95", "1"}, GetLangStr_PPnRange(0)},
        {IDC_PF_SET_CONTROLLED, false, {"0.1", "0.2", "0.3", "0.4", "0.96", "0.95", "1", "1"}, GetLangStr_PPnRange(0)},
        {IDC_PF_SET_CONTROLLED, false, {"0.1", "0.2", "0.3", "0.4", "0.95", "0.96", "0.97", "0.98"},
         GetLangStr_Pf3GePf4(0)},
        {IDC_PF_SET_CONTROLLED, false, {"0.1", "0.3", "0.2", "0.4", "0.95", "0.96", "1", "1"}, GetLangStr_PPnRange(0)},
        {IDC_PF_SET_CONTROLLED, false, {"0.1", "0.2", "0.3", "0.4", "0.95", "0.96", "1", "0.99"}, ""},
        {IDC_PF_SET_REACTIVE, false, {"6553.5"}, ""},
        {IDC_PF_SET_REACTIVE, false, {"6553.6"}, GetLangStr_CheckReactivePower(0)},  // × 10 beyond 16 bits
        {IDC_PF_SET_REACTIVE, false, {""}, GetLangStr_CheckReactivePower(0)},
    };
    onPause = [this] { inv->powerFactor.request = kRequestDone; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texts[0]) + " " + c.texts.back());
        OpenPF(c.threePhase);
        pf.Click(c.mode);
        const std::vector<unsigned> ids = c.mode == IDC_PF_SET_REACTIVE ? std::vector<unsigned>{IDC_PF_REACTIVE}
                                          : c.mode == IDC_PF_SET_OVER_LINE ? std::vector<unsigned>(kLine)
                                                                           : std::vector<unsigned>(kControlled);
        for (size_t k = 0; k < ids.size(); ++k)
            pf.TypeText(ids[k], c.texts[k]);
        inv->powerFactor.mode = 99;
        MessageBoxScript boxes;
        pf.Click(IDC_PF_SETTING);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message.empty() ? GetLangStr_PfSetOk(0) : c.message);
        // A refused input requests nothing and leaves the record as it was.
        EXPECT_EQ(inv->powerFactor.mode == 99, !c.message.empty());
    }
}

TEST_F(RequestDialogs, TheChoiceIsWrittenOnlyBySetting)
{
    inv->powerFactor.mode = 4;
    inv->powerFactor.values[0] = 0.5;
    OpenPF();
    pf.Click(IDC_PF_SET_PF);
    pf.Select(IDC_PF_PF_LIST, 2);  // -0.98
    pf.Click(IDC_PF_CANCEL);
    EXPECT_EQ(inv->powerFactor.mode, 4u);  // Cancel changed nothing
    EXPECT_EQ(inv->powerFactor.values[0], 0.5);
    EXPECT_EQ(inv->powerFactor.request, 0u);

    // Choosing "Set PowerFactor" without touching the list sends 1.0.
    OpenPF();
    pf.Click(IDC_PF_SET_PF);
    uint32_t requestSeen = 0;
    onPause = [&] {
        requestSeen = inv->powerFactor.request;
        inv->powerFactor.request = kRequestDone;
    };
    MessageBoxScript boxes;
    pf.Click(IDC_PF_SETTING);
    EXPECT_EQ(requestSeen, uint32_t(kRequestPending));
    EXPECT_EQ(inv->powerFactor.mode, 1u);
    EXPECT_EQ(inv->powerFactor.values[0], 1.0);
    EXPECT_EQ(inv->powerFactor.status, 0u);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PfSetOk(0));
    EXPECT_FALSE(pf.IsEnded());
}

TEST_F(RequestDialogs, PowerFactorWaitIsBoundedAndWithdrawsItsRequest)
{
    struct Case {
        std::function<void()> worker;
        int pauses;
    } cases[] = {
        {[] {}, CInvPFSet::kWaitSteps},  // nobody serves the inverter (a DLU's, say)
        {[this] { inv->powerFactor.status = 3; }, CInvPFSet::kGiveUpSteps},  // the worker gave up
    };
    for (Case& c : cases) {
        OpenPF();
        pauses = 0;
        onPause = c.worker;
        MessageBoxScript boxes;
        pf.Click(IDC_PF_SETTING);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(inv->powerFactor.request, 0u);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PfSetFailed(0));
    }
}

TEST_F(RequestDialogs, PowerLimitRangeAndWait)
{
    pl.SetInverter(doc.get(), inv);
    pl.SetTitle("T");
    for (const char* refused : {"9", "101", "", "abc"}) {
        pl.InitDialog();
        EXPECT_EQ(pl.GetDlgItemText(IDC_PL_PERCENT), "100");
        pl.TypeText(IDC_PL_PERCENT, refused);
        MessageBoxScript boxes;
        pl.Click(IDC_PL_OK);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PlRange(0));
        EXPECT_EQ(inv->powerLimit.request, 0u);
        EXPECT_FALSE(pl.IsEnded());
    }
    // No answer within 30 pauses: withdrawn, failure, the dialog stays.
    pl.InitDialog();
    pl.TypeText(IDC_PL_PERCENT, "10");
    pauses = 0;
    {
        MessageBoxScript boxes;
        pl.PressEnter();
        EXPECT_EQ(pauses, CInvPLSet::kWaitSteps);
        EXPECT_EQ(inv->powerLimit.request, 0u);
        EXPECT_EQ(inv->powerLimit.percent, 10);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PlSetFailed(0));
        EXPECT_FALSE(pl.IsEnded());
    }
    // Answered: success, and the dialog closes.
    pl.TypeText(IDC_PL_PERCENT, "100");
    onPause = [this] { inv->powerLimit.request = kRequestDone; };
    MessageBoxScript boxes;
    pl.Click(IDC_PL_OK);
    EXPECT_EQ(inv->powerLimit.percent, 100);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_PlSetOk(0));
    EXPECT_EQ(pl.GetResult(), IDOK);
}

} // namespace
