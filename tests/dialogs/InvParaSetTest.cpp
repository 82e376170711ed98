// The parameter dialog without a window: what it shows, its spins, its
// checks with their messages, and the order and the waits of its writes.
#include "dialogs/InvParaSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/DecimalInput.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "uikit/Waiter.h"

namespace {

using testing_support::MessageBoxScript;
using Pair = std::pair<int, int>;

// The limits of a 230 V, 50 Hz model.
ModelPara Limits()
{
    ModelPara p = {};
    platform::CopyField(p.model, "TX3000");
    const uint16_t min[6] = {1500, 20, 1800, 2450, 4700, 5020};
    const uint16_t max[6] = {4500, 300, 2100, 2800, 4980, 5200};
    const uint16_t def[6] = {1800, 60, 1960, 2640, 4750, 5150};
    for (int r = 0; r < 6; ++r) {
        p.min[r] = min[r];
        p.max[r] = max[r];
        p.def[r] = def[r];
    }
    return p;
}

unsigned Edit(int row) { return CInvParaSet::kRows[row].edit; }

// The dialog on one inverter of a document. The owner queues the write; the
// "worker" of the test takes the queue at each pause of the wait, when it answers.
class ParaSet : public ::testing::Test {
protected:
    ParaSet()
    {
        doc = std::make_unique<CCorvantaDoc>();
        inv = &doc->inverters[0];
        doc->inverterCount = 1;
        doc->currentInverter = inv;
        const uint16_t words[10] = {1550, 60, 0, 0, 2000, 2600, 4800, 5100, 0, 0};
        std::memcpy(inv->paramWords, words, sizeof words);
        dlg.SetParamWords(words);
        dlg.SetDevice(doc.get(), inv);
        dlg.SetModelPara(Limits());
        dlg.SetTitle("Parameter Setting : [TX3000-S1]");
        dlg.SetOwner([this](uintptr_t w, intptr_t l) {
            sent.emplace_back(int(w), int(l));
            doc->QueueParamWrite(inv, uint16_t(w), uint16_t(l));
            return 0L;
        });
        previousSleep = Waiter::SetSleepFunction([this](int ms) {
            ++pauses;
            EXPECT_EQ(ms, CInvParaSet::kWaitStep);
            uint16_t code = 0, value = 0;
            if (answering && doc->PeekParamWrite(inv, &code, &value)) {
                inv->paramWords[code] = value;
                doc->PopParamWrite(inv);
            }
        });
        dlg.InitDialog();
    }
    ~ParaSet() override { Waiter::SetSleepFunction(std::move(previousSleep)); }

    std::string Text(unsigned id) const { return dlg.GetDlgItemText(id).toStdString(); }

    std::unique_ptr<CCorvantaDoc> doc;
    InvRecord* inv = nullptr;
    CInvParaSet dlg;
    std::vector<Pair> sent;
    bool answering = true;
    int pauses = 0;
    Waiter::SleepFunction previousSleep;
};

TEST(DecimalInput, ReadsExactDecimalsAndCutsTowardZero)
{
    struct Case {
        const char* text;
        int decimals;
        int64_t value;
    } cases[] = {
        {"64.10", 2, 6410}, {"59.29", 2, 5929}, {"0.57", 2, 57},   {"230.0", 1, 2300}, {" 145.07", 1, 1450},
        {"230.0", 0, 230},  {"49.999", 2, 4999}, {"-1.5", 1, -15}, {"12abc", 1, 120},  {"abc", 1, 0},
        {"", 2, 0},         {".5", 1, 5},       {"1.2.3", 2, 120}, {"65556", 0, 65556},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadScaledDecimal(c.text, c.decimals), c.value) << c.text;
    EXPECT_GT(ReadScaledDecimal("99999999999999999999999", 2), 0xFFFF);
}

TEST_F(ParaSet, ShowsWordsAndLimitsInTheirFormats)
{
    EXPECT_EQ(dlg.GetWindowText(), "Parameter Setting : [TX3000-S1]");
    EXPECT_EQ(Text(Edit(0)), "155.0");
    EXPECT_EQ(Text(Edit(1)), " 60");
    EXPECT_EQ(Text(Edit(5)), " 51.00");
    EXPECT_EQ(Text(CInvParaSet::kRows[0].min), "150.0 V");
    EXPECT_EQ(Text(CInvParaSet::kRows[1].max), "300 Sec");
    EXPECT_EQ(Text(CInvParaSet::kRows[4].def), " 47.50 Hz");
}

TEST_F(ParaSet, SpinsStepAndClamp)
{
    struct Step {
        int row;
        const char* before;
        int delta;
        const char* after;
        int word;
    } steps[] = {
        {2, "230.0", -1, "231", 2310},     // Vac-min: whole volts, word in tenths
        {1, "355", -1, "360", 360},        // T-start: steps of 10 s, up to 360
        {1, "360", -1, "360", 360},
        {1, "25", +1, " 20", 20},
        {3, "301", -1, "300", 3000},
        {0, "139.0", -1, "140.0", 1400},   // Vpv-start from 140.0 V ...
        {0, "450.0", -1, "450.0", 4500},   // ... up to the model's maximum
        {4, "65.00", -1, " 65.00", 6500},  // Fac-min clamped while the inverter's word is at most 66.00 Hz
        {5, "44.99", +1, " 45.00", 4500},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before);
        dlg.SetDlgItemText(Edit(s.row), s.before);
        dlg.Spin(CInvParaSet::kRows[s.row].spin, s.delta);
        EXPECT_EQ(Text(Edit(s.row)), s.after);
        EXPECT_EQ(dlg.GetParamWords()[CInvParaSet::kRows[s.row].code], s.word);
    }
    // An inverter set beyond 66.00 Hz leaves its spin free.
    inv->paramWords[7] = 6601;
    dlg.SetDlgItemText(Edit(5), "66.20");
    dlg.Spin(CInvParaSet::kRows[5].spin, -1);
    EXPECT_EQ(Text(Edit(5)), " 66.21");
    inv->paramWords[6] = 6700;
    dlg.SetDlgItemText(Edit(4), "66.00");
    dlg.Spin(CInvParaSet::kRows[4].spin, -1);
    EXPECT_EQ(Text(Edit(4)), " 66.01");
}

TEST_F(ParaSet, ChecksRefuseWithTheirMessagesAndSendNothing)
{
    struct Case {
        int row;
        const char* text;
        const char* message;
    } cases[] = {
        {2, "260.0", "Failure : incorrect values (Maximum <= Minimum)"},  // before the range of Vac-min
        {4, "51.00", "Failure : incorrect values (Maximum <= Minimum)"},
        {0, "100.0", "Vpv-Start (V) : must between 150.0 V - 450.0 V!"},
        {1, "abc", "T-Start (Sec) : must between  20 Sec - 300 Sec!"},
        // Checked before the cut to 16 bits: 65556 would otherwise be 20.
        {1, "65556", "T-Start (Sec) : must between  20 Sec - 300 Sec!"},
        {5, "52.01", "Fac-Max (Hz) : must between  50.20 Hz -  52.00 Hz!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dlg.InitDialog();
        MessageBoxScript boxes;
        dlg.SetDlgItemText(Edit(c.row), c.text);
        dlg.Click(IDC_PS_SETTING);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
        EXPECT_EQ(boxes.calls[0].caption, "");
        EXPECT_EQ(Text(Edit(c.row)), c.text);  // the user's text stays
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(CInvParaSet::MinMaxFailureText(5), "失败：值不正确(最大值<=最小值)");
    EXPECT_EQ(CInvParaSet::MinMaxFailureText(4), "Failure : incorrect values (Maximum <= Minimum)");
}

TEST_F(ParaSet, SendsChangedValuesInTheirOrderAndWaitsForEach)
{
    MessageBoxScript boxes;
    const char* texts[6] = {"200.0", "100", "190.0", "270.0", "49.00", "51.00"};  // Fac-max unchanged
    for (int r = 0; r < 6; ++r)
        dlg.SetDlgItemText(Edit(r), texts[r]);
    dlg.Click(IDC_PS_SETTING);
    EXPECT_EQ(sent, (std::vector<Pair>{{6, 4900}, {1, 100}, {5, 2700}, {4, 1900}, {0, 2000}}));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Setting OK");
    EXPECT_EQ(dlg.GetParamWords()[1], 100);
    EXPECT_FALSE(dlg.IsEnded());  // the dialog stays open

    // Nothing changed: nothing sent, OK at once.
    sent.clear();
    boxes.calls.clear();
    dlg.Click(IDC_PS_SETTING);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Setting OK");
}

TEST_F(ParaSet, AnUnconfirmedWriteFailsAfterItsWaitAndIsWithdrawn)
{
    MessageBoxScript boxes;
    answering = false;
    dlg.SetDlgItemText(Edit(5), "51.50");
    dlg.SetDlgItemText(Edit(4), "49.00");
    dlg.Click(IDC_PS_SETTING);
    EXPECT_EQ(sent, (std::vector<Pair>{{7, 5150}}));  // the rest is not sent
    EXPECT_EQ(pauses, CInvParaSet::kWaitSteps);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Setting Fail!");
    EXPECT_EQ(inv->writeQueue.count, 0);  // the worker will not send it later
    EXPECT_EQ(dlg.GetParamWords()[7], 5100);
}

TEST_F(ParaSet, DefaultShowsTheModelsDefaultsAndSendsNothing)
{
    dlg.Click(IDC_PS_DEFAULT);
    EXPECT_EQ(Text(Edit(0)), "180.0");
    EXPECT_EQ(Text(Edit(3)), "264.0");
    EXPECT_EQ(Text(Edit(4)), " 47.50");
    EXPECT_EQ(dlg.GetParamWords()[7], 5150);
    EXPECT_TRUE(sent.empty());
    dlg.Click(IDC_PS_CANCEL);
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

} // namespace

namespace {

// The queue a timed-out write is taken back from: the newest matching entry
// goes, the others keep their order, also across the ring's end.
TEST(ParamWriteWithdraw, TakesTheNewestMatchAndKeepsTheOrder)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = &doc->inverters[0];
    auto drain = [&] {
        std::vector<Pair> out;
        uint16_t code = 0, value = 0;
        while (doc->PeekParamWrite(inv, &code, &value)) {
            out.emplace_back(code, value);
            doc->PopParamWrite(inv);
        }
        return out;
    };
    // Move the ring's start near its end first.
    for (int k = 0; k < 8; ++k)
        doc->QueueParamWrite(inv, 9, 9);
    drain();
    for (auto [c, v] : std::vector<Pair>{{1, 10}, {2, 20}, {1, 10}, {3, 30}, {4, 40}})
        doc->QueueParamWrite(inv, uint16_t(c), uint16_t(v));
    EXPECT_EQ(doc->WithdrawParamWrite(inv, 1, 10), 1u);
    EXPECT_EQ(doc->WithdrawParamWrite(inv, 5, 50), 0u);
    EXPECT_EQ(doc->WithdrawParamWrite(inv, 1, 11), 0u);
    EXPECT_EQ(inv->writeQueue.count, 4);
    doc->QueueParamWrite(inv, 6, 60);  // the put index follows
    EXPECT_EQ(drain(), (std::vector<Pair>{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {6, 60}}));
    EXPECT_EQ(doc->WithdrawParamWrite(inv, 6, 60), 0u);
    EXPECT_EQ(doc->WithdrawParamWrite(nullptr, 6, 60), 0u);
}

} // namespace

#include <QLineEdit>
#include <QTest>

#include "uikit/Wnd.h"

namespace {

// On screen every parameter edit takes what the user types, decimal point included.
TEST_F(ParaSet, EditsOnScreenTakeDecimals)
{
    dlg.Create(nullptr);
    for (int r = 0; r < 6; ++r) {
        QLineEdit* edit = nullptr;
        for (QLineEdit* e : dlg.GetWindow()->findChildren<QLineEdit*>())
            if (CWnd::GetDlgCtrlID(e) == CInvParaSet::kRows[r].edit)
                edit = e;
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, "160.5");
        EXPECT_EQ(Text(CInvParaSet::kRows[r].edit), "160.5") << r;
    }
    dlg.DestroyWindow();
}

} // namespace
