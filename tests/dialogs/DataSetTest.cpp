// The record settings dialog driven without a window: a table of what the
// user types, the message each refusal gives and what OK writes back.
#include "dialogs/DataSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"

namespace {

using testing_support::MessageBoxScript;

// 1290 s weekly is 21.5 minutes and 5400 s monthly 1.5 hours: shown cut, kept whole.
RecordSettings Stored()
{
    RecordSettings s{};
    s.requestInterval = 20;
    s.recordMode = 0;
    s.startTime = CTime(2026, 6, 1, 6, 30, 0);
    s.stopTime = CTime(2026, 6, 1, 19, 45, 0);
    s.dailyInterval = 300;
    s.weeklyInterval = 1290;
    s.monthlyInterval = 5400;
    s.yearlyInterval = 65700;
    return s;
}

std::string Describe(const RecordSettings& s)
{
    return platform::Format("%u,%u,%u,%u,%u,%u", s.requestInterval, s.recordMode, s.dailyInterval, s.weeklyInterval,
                            s.monthlyInterval, s.yearlyInterval);
}

std::string Edits(const CDataSet& dlg)
{
    std::string out;
    for (unsigned id : {IDC_RD_REQUEST, IDC_RD_DAILY, IDC_RD_WEEKLY, IDC_RD_MONTHLY, IDC_RD_YEARLY})
        out += (out.empty() ? "" : ",") + dlg.GetDlgItemText(id).toStdString();
    return out;
}

// One user step: "req=X", "day=X", "week=X", "month=X", "year=X", "auto",
// "manual", "default", "ok", "cancel".
void Do(CDataSet& dlg, const std::string& step)
{
    const size_t eq = step.find('=');
    const std::string verb = step.substr(0, eq);
    const QString arg = eq == std::string::npos ? QString() : QString::fromStdString(step.substr(eq + 1));
    if (verb == "req") dlg.TypeText(IDC_RD_REQUEST, arg);
    else if (verb == "day") dlg.TypeText(IDC_RD_DAILY, arg);
    else if (verb == "week") dlg.TypeText(IDC_RD_WEEKLY, arg);
    else if (verb == "month") dlg.TypeText(IDC_RD_MONTHLY, arg);
    else if (verb == "year") dlg.TypeText(IDC_RD_YEARLY, arg);
    else if (verb == "auto") dlg.Click(IDC_RD_AUTO);
    else if (verb == "manual") dlg.Click(IDC_RD_MANUAL);
    else if (verb == "default") dlg.Click(IDC_RD_DEFAULT);
    else if (verb == "ok") dlg.Click(IDC_RD_OK);
    else if (verb == "cancel") dlg.Click(IDC_RD_CANCEL);
    else ADD_FAILURE() << "unknown step " << step;
}

struct Case {
    const char* what;
    int language;
    std::vector<std::string> steps;
    std::string message;  // "caption|text" of the one box, "" for none
    std::string saved;    // the caller's block afterwards; "-" when untouched
    int result;           // IDOK, IDCANCEL, or 0 while still open
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

const char* const kUntouched = "-";
const std::string kAsStored = "20,0,300,1290,5400,65700";

const Case kCases[] = {
    {"a plain OK keeps every stored second", kLangEnglish, {"ok"}, "", kAsStored, IDOK},
    {"cancel writes nothing", kLangEnglish, {"req=25", "cancel"}, "", kUntouched, IDCANCEL},
    {"request 5 is refused", kLangEnglish, {"req=5", "ok"},
     "TARX|Request time interval must between 10-30 seconds!", kUntouched, 0},
    {"request 31 is refused in Chinese", kLangChinese, {"req=31", "ok"}, "TARX|请求间隔时间必须在10秒与30秒之间",
     kUntouched, 0},
    {"request refused in German", kLangGerman, {"req=9", "ok"},
     "TARX|Das gewünschte Zeitintervall muss zwischen 10 und 30 Sek. liegen!", kUntouched, 0},
    {"request refused in French", kLangFrench, {"req=abc", "ok"},
     "TARX|L'intervalle doit être entre 10 et 30 secondes", kUntouched, 0},
    {"leading digits count", kLangEnglish, {"req=12s", "ok"}, "", "12,0,300,1290,5400,65700", IDOK},
    {"daily 9 is refused", kLangEnglish, {"day=9", "ok"}, "|Daily sampling time must > 10 seconds", kUntouched, 0},
    {"daily 86400 is refused", kLangEnglish, {"day=86400", "ok"}, "TARX|Please enter the appropriate 'Daily' data",
     kUntouched, 0},
    {"daily beyond its field is refused", kLangEnglish, {"day=65536", "ok"},
     "TARX|Please enter the appropriate 'Daily' data", kUntouched, 0},
    {"daily 65535 fits", kLangEnglish, {"day=65535", "ok"}, "", "20,0,65535,1290,5400,65700", IDOK},
    {"weekly 10080 minutes is refused", kLangEnglish, {"week=10080", "ok"},
     "TARX|Please enter the appropriate 'Weekly' data", kUntouched, 0},
    {"weekly beyond its field is refused", kLangEnglish, {"week=1093", "ok"},
     "TARX|Please enter the appropriate 'Weekly' data", kUntouched, 0},
    {"weekly 1092 minutes fits", kLangEnglish, {"week=1092", "ok"}, "", "20,0,300,65520,5400,65700", IDOK},
    {"weekly 0 is refused in Chinese", kLangChinese, {"week=0", "ok"}, "TARX|请输入正确的周数据", kUntouched, 0},
    {"monthly 19 hours does not fit its field", kLangEnglish, {"month=19", "ok"},
     "TARX|Please enter the appropriate 'Monthly' data", kUntouched, 0},
    {"monthly 720 is refused in Chinese", kLangChinese, {"month=720", "ok"}, "TARX|请输入正确的月数据", kUntouched, 0},
    {"monthly 2 hours is stored in seconds", kLangEnglish, {"month=2", "ok"}, "", "20,0,300,1290,7200,65700", IDOK},
    {"yearly 8760 is refused", kLangEnglish, {"year=8760", "ok"}, "TARX|Please enter the appropriate 'Yearly' data",
     kUntouched, 0},
    {"yearly 8759 is accepted", kLangEnglish, {"year=8759", "ok"}, "", "20,0,300,1290,5400,31532400", IDOK},
    {"yearly -1 is refused in Chinese", kLangChinese, {"year=-1", "ok"}, "TARX|请输入正确的年数据", kUntouched, 0},
    {"default, then OK", kLangEnglish, {"default", "ok"}, "", "30,0,180,1260,5400,65700", IDOK},
    {"manual is stored", kLangEnglish, {"manual", "ok"}, "", "20,1,300,1290,5400,65700", IDOK},
    {"a refusal is mended and OK given again", kLangEnglish, {"month=0", "ok", "month=3", "ok"},
     "TARX|Please enter the appropriate 'Monthly' data", "20,0,300,1290,10800,65700", IDOK},
};

class DataSetCase : public ::testing::TestWithParam<Case> {};

TEST_P(DataSetCase, Run)
{
    const Case& c = GetParam();
    RecordSettings target = Stored();
    CDataSet dlg;
    dlg.SetSettings(target, &target, c.language);
    MessageBoxScript boxes;
    dlg.InitDialog();
    for (const std::string& step : c.steps)
        Do(dlg, step);
    std::string shown;
    for (const MessageBoxCall& call : boxes.calls)
        shown += (shown.empty() ? "" : " / ") + (call.caption + "|" + call.text).toStdString();
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(Describe(target), c.saved == kUntouched ? kAsStored : c.saved);
    EXPECT_EQ(dlg.IsEnded() ? dlg.GetResult() : 0, c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, DataSetCase, ::testing::ValuesIn(kCases));

TEST(DataSet, ShowsTheStoredBlockAndDefaults)
{
    RecordSettings target = Stored();
    target.recordMode = 1;
    CDataSet dlg;
    dlg.SetSettings(target, &target, kLangEnglish);
    dlg.InitDialog();
    EXPECT_EQ(Edits(dlg), "20,300,21,1,18");
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_RD_FROM));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RD_MANUAL), 1);
    EXPECT_EQ(dlg.GetDateTime(IDC_RD_FROM), target.startTime.GetTime());

    // Default leaves Manual as it was and puts 05:00 and 20:00 on the pickers' own dates.
    dlg.Click(IDC_RD_DEFAULT);
    EXPECT_EQ(Edits(dlg), "30,180,21,1,18");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RD_MANUAL), 1);
    EXPECT_EQ(dlg.GetDateTime(IDC_RD_FROM), CTime(2026, 6, 1, 5, 0, 0).GetTime());
    EXPECT_EQ(dlg.GetDateTime(IDC_RD_TO), CTime(2026, 6, 1, 20, 0, 0).GetTime());

    // Auto disables the pickers and keeps their times.
    dlg.Click(IDC_RD_AUTO);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_RD_FROM));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_RD_TO));
    EXPECT_EQ(dlg.GetDateTime(IDC_RD_TO), CTime(2026, 6, 1, 20, 0, 0).GetTime());
}

TEST(DataSet, SpinStaysWithinTenToThirty)
{
    RecordSettings target = Stored();
    CDataSet dlg;
    dlg.SetSettings(target, &target, kLangEnglish);
    dlg.InitDialog();
    const struct {
        const char* typed;
        int delta;  // -1 up, +1 down
        const char* shown;
    } steps[] = {{"29", -1, "30"}, {"30", -1, "30"}, {"11", +1, "10"}, {"10", +1, "10"}, {"5", -1, "10"}, {"x", -1, "10"}};
    for (const auto& s : steps) {
        dlg.TypeText(IDC_RD_REQUEST, s.typed);
        dlg.Spin(IDC_RD_REQUEST_SPIN, s.delta);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_RD_REQUEST).toStdString(), s.shown) << s.typed << " " << s.delta;
    }
}

TEST(DataSet, OkStoresThePickedTimes)
{
    RecordSettings target = Stored();
    CDataSet dlg;
    dlg.SetSettings(target, &target, kLangEnglish);
    dlg.InitDialog();
    dlg.Click(IDC_RD_MANUAL);
    const int64_t from = CTime(2026, 6, 2, 7, 15, 0).GetTime(), to = CTime(2026, 6, 2, 18, 0, 0).GetTime();
    dlg.PickDateTime(IDC_RD_FROM, from);
    dlg.PickDateTime(IDC_RD_TO, to);
    dlg.PressEnter();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(target.startTime.GetTime(), from);
    EXPECT_EQ(target.stopTime.GetTime(), to);
    EXPECT_EQ(target.recordMode, 1u);
}

} // namespace

namespace {

using testing_support::ClickButton;
using testing_support::WhenModal;

// The run from the document: OK puts the block into the document and
// [Data Setting]; Cancel leaves both.
TEST(DataSet, RunWritesTheDocumentAndSavesTheBlock)
{
    auto owner = std::make_unique<CCorvantaDoc>();
    CCorvantaDoc& doc = *owner;
    doc.recordSettings = Stored();
    WhenModal([](QWidget* modal) {
        ClickButton(modal, IDC_RD_DEFAULT);
        ClickButton(modal, IDC_RD_OK);
    });
    EXPECT_EQ(CDataSet::Run(doc, nullptr), IDOK);
    EXPECT_EQ(Describe(doc.recordSettings), "30,0,180,1260,5400,65700");
    EXPECT_EQ(doc.Profile().GetString("Data Setting", "Weekly Log Interval", "?"), "1260");

    WhenModal([](QWidget* modal) { ClickButton(modal, IDC_RD_CANCEL); });
    doc.recordSettings.dailyInterval = 77;
    EXPECT_EQ(CDataSet::Run(doc, nullptr), IDCANCEL);
    EXPECT_EQ(doc.recordSettings.dailyInterval, 77u);
    EXPECT_EQ(doc.Profile().GetString("Data Setting", "Daily Log Interval", "?"), "180");
}

} // namespace
