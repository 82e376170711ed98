// The PVOutput, report and SMS test dialogs driven without a window: their
// checks and what they write; the report's time picker also on screen.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QTest>
#include <cstring>
#include <memory>

#include "dialogs/PVOutputSet.h"
#include "dialogs/ReportSet.h"
#include "dialogs/SFTestRslt.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "uikit/Waiter.h"

using platform::FieldText;
using testing_support::MessageBoxScript;

namespace {

const std::string kKey40 = "0123456789abcdef0123456789ABCDEF01234567";

class PVOutput : public ::testing::Test {
protected:
    PVOutput()
    {
        doc = std::make_unique<CCorvantaDoc>();
        doc->pvOutput = {};
        platform::CopyField(doc->pvOutput.url, "http://pvoutput.example/add");
        platform::CopyField(doc->pvOutput.key, kKey40);
        platform::CopyField(doc->pvOutput.sid, "1234");
        doc->pvOutput.statusInterval = 10;
        dlg.SetDocument(doc.get());
        dlg.InitDialog();
    }
    std::unique_ptr<CCorvantaDoc> doc;
    CPVOutputSet dlg;
};

TEST_F(PVOutput, RefusesBadKeysAndSystemIdsWithTheirMessages)
{
    struct Case {
        std::string key, sid;
        const char* message;
    };
    const Case cases[] = {
        {kKey40.substr(0, 39), "1", "API Key is error!"},
        {kKey40.substr(0, 39) + "g", "1", "API Key is error!"},
        {kKey40.substr(0, 20) + " " + kKey40.substr(21), "1", "API Key is error!"},
        {kKey40, "12a", "System Id is error!"},
        {kKey40 + "89abc", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "/" + c.sid);
        dlg.SetDocument(doc.get());
        dlg.InitDialog();
        dlg.TypeText(IDC_PV_KEY, QString::fromStdString(c.key));
        dlg.TypeText(IDC_PV_SID, QString::fromStdString(c.sid));
        MessageBoxScript boxes;
        dlg.Click(IDC_PV_OK);
        if (c.message) {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
            EXPECT_FALSE(dlg.IsEnded());
            EXPECT_EQ(FieldText(doc->pvOutput.sid), "1234");
        } else {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(FieldText(doc->pvOutput.key), kKey40);  // the first 40 characters
            EXPECT_EQ(FieldText(doc->pvOutput.sid), "");
        }
    }
}

TEST_F(PVOutput, OnlyAChosenIntervalCountsAndOkKeepsTheUrl)
{
    dlg.TypeText(IDC_PV_INTERVAL, "7");
    dlg.Click(IDC_PV_ENABLE);
    dlg.Click(IDC_PV_OK);
    EXPECT_EQ(doc->pvOutput.statusInterval, 10u);
    EXPECT_EQ(doc->pvOutput.enable, 1u);
    EXPECT_EQ(FieldText(doc->pvOutput.url), "http://pvoutput.example/add");
    dlg.SetDocument(doc.get());
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PV_INTERVAL), "10");
    dlg.Select(IDC_PV_INTERVAL, 2);
    dlg.Click(IDC_PV_OK);
    EXPECT_EQ(doc->pvOutput.statusInterval, 15u);
}

TEST(PVOutputEmpty, AnEmptyStoredKeyIsRefused)
{
    CPVOutputSet dlg;
    dlg.InitDialog();
    MessageBoxScript boxes;
    dlg.Click(IDC_PV_OK);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "API Key is error!");
    EXPECT_EQ(boxes.calls[0].caption, "");
}

TEST(ReportSet, WarningAndFailureExcludeEachOtherAndOkWritesTheBlock)
{
    ReportConfig stored{};
    platform::CopyField(stored.email[0], "a@b.c");
    platform::CopyField(stored.smtpServer, "smtp.b.c");
    platform::CopyField(stored.fax, "555");
    platform::CopyField(stored.phoneNo, "0800");
    stored.sendSms = 1;
    stored.smsComPort = 3;
    stored.mailSendTime = CTime(2005, 5, 25, 7, 30, 0);
    ReportConfig target = stored;
    CReportSet dlg;
    dlg.SetConfig(stored, &target);
    dlg.InitDialog();
    EXPECT_EQ(CTime(dlg.GetDateTime(IDC_RS_TIME)).GetHour(), 7);
    EXPECT_EQ(CTime(dlg.GetDateTime(IDC_RS_TIME)).GetMinute(), 30);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_RS_EMAIL));
    EXPECT_EQ(dlg.GetCurSel(IDC_RS_SMS_PORT), 2);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_RS_TIME));
    dlg.Click(IDC_RS_WARNING);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_RS_FAILURE));
    dlg.Click(IDC_RS_WARNING);
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_RS_FAILURE));
    dlg.Click(IDC_RS_FAILURE);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_RS_WARNING));
    dlg.Click(IDC_RS_EMAIL);  // off
    dlg.Click(IDC_RS_ROUTINE);
    dlg.PickDateTime(IDC_RS_TIME, CTime(2031, 1, 2, 18, 5, 42).GetTime());
    dlg.Click(IDC_RS_OK);
    EXPECT_EQ(target.fail, 1u);
    EXPECT_EQ(target.routine, 1u);
    EXPECT_EQ(FieldText(target.email[0]), "");
    EXPECT_EQ(FieldText(target.smtpServer), "smtp.b.c");
    EXPECT_EQ(FieldText(target.fax), "");
    EXPECT_EQ(target.smsComPort, 3u);
    EXPECT_EQ(FieldText(target.phoneNo), "0800");
    EXPECT_EQ(target.mailSendTime.GetHour(), 18);
    EXPECT_EQ(target.mailSendTime.GetMinute(), 5);
    // Only the clock is taken: the day and the zero seconds stay.
    EXPECT_EQ(target.mailSendTime.GetTime(), CTime(2005, 5, 25, 18, 5, 0).GetTime());
}

// The picker shows the stored clock as "HH:mm", and a change of the clock by
// the user reaches the block.
TEST(ReportSet, TimePickerShowsAndTakesTheClock)
{
    ReportConfig stored{};
    stored.routine = 1;
    stored.mailSendTime = CTime(2005, 5, 25, 7, 30, 0);
    ReportConfig target = stored;
    CReportSet dlg;
    dlg.SetConfig(stored, &target);
    ASSERT_TRUE(dlg.Create());
    auto* picker = dlg.GetWindow()->findChild<QDateTimeEdit*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(), "07:30");
    EXPECT_TRUE(picker->isEnabled());
    picker->setTime(QTime(21, 45));
    EXPECT_EQ(picker->text(), "21:45");
    QTest::qWait(0);
    dlg.Click(IDC_RS_OK);
    EXPECT_EQ(target.mailSendTime.GetTime(), CTime(2005, 5, 25, 21, 45, 0).GetTime());
    dlg.DestroyWindow();
}

TEST(SFTestRslt, CountsTheTimeFollowsTheStatusAndCancelMarksIt)
{
    int8_t status = 0;
    char text[32] = "Modem found\r\n";
    CSFTestRslt dlg;
    dlg.SetStatus(&status, text);
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetLog(), "SMS Test Begin!!\r\n");
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_ST_OK));
    dlg.Tick();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ST_TIME), "00:01");
    status = 100;
    dlg.Tick();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ST_TIME), "00:02");
    EXPECT_EQ(dlg.GetLog(), "SMS Test Begin!!\r\nModem found\r\n");
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_ST_OK));
    int slept = 0;
    auto previous = Waiter::SetSleepFunction([&](int ms) { slept += ms; });
    dlg.Click(IDC_ST_CANCEL);
    Waiter::SetSleepFunction(previous);
    EXPECT_EQ(status, 'c');
    EXPECT_EQ(slept, 2000);
    EXPECT_TRUE(dlg.GetLog().endsWith("Cancel by user ...\r\n"));
    EXPECT_EQ(dlg.GetResult(), int(IDCANCEL));
}

} // namespace
