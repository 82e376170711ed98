// The real-time graph selection and the history graph setting, run through
// their logic without a window: lists, limits and what OK writes.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "graphs/GraphInvSet.h"
#include "graphs/GraphSettings.h"
#include "graphs/HistSet.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/Wnd.h"

namespace {

QStringList Strings(const CDialog& dlg, unsigned id)
{
    QStringList out;
    for (int i = 0; i < dlg.GetCount(id); ++i)
        out << dlg.GetLBText(id, i);
    return out;
}

struct Slots {
    GraphInverter s[kGraphSlots];
    Slots()
    {
        for (GraphInverter& slot : s) {
            slot = {};
            slot.channel1 = slot.channel2 = -1;
        }
    }
    void Use(int n, const char* serial, int c1, int c2)
    {
        platform::CopyField(s[n].serial, serial);
        s[n].channel1 = c1;
        s[n].channel2 = c2;
    }
};

class GraphInvSetTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> serials)
    {
        dlg.SetInverters(std::move(serials));
        dlg.SetSlots(working.s, target.s);
        dlg.InitDialog();
    }
    Slots working, target;
    CGraphInvSet dlg;
};

TEST_F(GraphInvSetTest, OpensWithSortedInvertersAndNothingChosen)
{
    Open({"S3", "S1", "S2"});
    EXPECT_EQ(Strings(dlg, IDC_GIS_INV_AVAILABLE), QStringList({"S1", "S2", "S3"}));
    EXPECT_EQ(dlg.GetCount(IDC_GIS_INV_SELECTED), 0);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GIS_INV_REMOVE));
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GIS_INV_ADD));
    EXPECT_EQ(dlg.CurrentSlot(), -1);
    EXPECT_EQ(dlg.GetCount(IDC_GIS_CHN_AVAILABLE), 0);
}

TEST_F(GraphInvSetTest, AddedInverterGetsPacAndEToday)
{
    Open({"S2", "S1"});
    dlg.Select(IDC_GIS_INV_AVAILABLE, 1);  // S2
    dlg.Click(IDC_GIS_INV_ADD);
    EXPECT_EQ(std::string(dlg.Slot(0).serial), "S2");
    EXPECT_EQ(dlg.Slot(0).channel1, 4);
    EXPECT_EQ(dlg.Slot(0).channel2, 7);
    EXPECT_EQ(dlg.CurrentSlot(), 0);
    EXPECT_EQ(Strings(dlg, IDC_GIS_INV_AVAILABLE), QStringList({"S1"}));
    EXPECT_EQ(Strings(dlg, IDC_GIS_CHN_SELECTED), QStringList({"Pac", "E-Today"}));
    const QStringList offered = Strings(dlg, IDC_GIS_CHN_AVAILABLE);
    EXPECT_EQ(offered.size(), 25);
    for (const char* absent : {"Pac", "E-Today", "Alarm", "Mode", "Error"})
        EXPECT_FALSE(offered.contains(absent)) << absent;
    EXPECT_EQ(offered.front(), "Temp-inv");
    EXPECT_EQ(offered.back(), "RAD2");
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GIS_CHN_ADD));  // two chosen
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GIS_CHN_REMOVE));
}

TEST_F(GraphInvSetTest, AddIsDisabledWhenThreeAreChosenOrThePlantHasNoMore)
{
    Open({"A", "B", "C", "D"});
    for (int n = 0; n < 3; ++n) {
        dlg.Select(IDC_GIS_INV_AVAILABLE, 0);
        dlg.Click(IDC_GIS_INV_ADD);
    }
    EXPECT_EQ(Strings(dlg, IDC_GIS_INV_SELECTED), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GIS_INV_ADD));

    CGraphInvSet small;
    Slots none;
    small.SetInverters({"ONLY", "TWO"});
    small.SetSlots(none.s, nullptr);
    small.InitDialog();
    small.Select(IDC_GIS_INV_AVAILABLE, 0);
    small.Click(IDC_GIS_INV_ADD);
    EXPECT_TRUE(small.IsDlgItemEnabled(IDC_GIS_INV_ADD));
    small.Select(IDC_GIS_INV_AVAILABLE, 0);
    small.Click(IDC_GIS_INV_ADD);
    EXPECT_FALSE(small.IsDlgItemEnabled(IDC_GIS_INV_ADD));
}

TEST_F(GraphInvSetTest, RemovingSlotZeroKeepsSlotOneInPlace)
{
    working.Use(0, "FIRST", 4, 7);
    working.Use(1, "SECOND", 1, -1);
    Open({"FIRST", "SECOND", "THIRD"});
    EXPECT_EQ(dlg.CurrentSlot(), 0);
    dlg.Select(IDC_GIS_INV_SELECTED, 0);
    dlg.Click(IDC_GIS_INV_REMOVE);
    EXPECT_EQ(std::string(dlg.Slot(0).serial), "");
    EXPECT_EQ(dlg.Slot(0).channel1, -1);
    EXPECT_EQ(std::string(dlg.Slot(1).serial), "SECOND");
    EXPECT_EQ(dlg.CurrentSlot(), 1);
    EXPECT_EQ(Strings(dlg, IDC_GIS_CHN_SELECTED), QStringList({"Iac"}));
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GIS_CHN_ADD));
    EXPECT_EQ(Strings(dlg, IDC_GIS_INV_AVAILABLE), QStringList({"FIRST", "THIRD"}));
    dlg.PressEnter();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(std::string(target.s[0].serial), "");
    EXPECT_EQ(std::string(target.s[1].serial), "SECOND");
}

TEST_F(GraphInvSetTest, ChannelsAddAndRemoveByName)
{
    working.Use(0, "INV", 4, -1);
    Open({"INV"});
    const int vpv1 = int(Strings(dlg, IDC_GIS_CHN_AVAILABLE).indexOf("Vpv1"));
    dlg.Select(IDC_GIS_CHN_AVAILABLE, vpv1);
    dlg.Click(IDC_GIS_CHN_ADD);
    EXPECT_EQ(dlg.Slot(0).channel2, 11);
    dlg.Select(IDC_GIS_CHN_SELECTED, 0);  // Pac
    dlg.Click(IDC_GIS_CHN_REMOVE);
    EXPECT_EQ(dlg.Slot(0).channel1, -1);
    EXPECT_EQ(dlg.Slot(0).channel2, 11);
    dlg.Select(IDC_GIS_CHN_SELECTED, 0);
    dlg.Click(IDC_GIS_CHN_REMOVE);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GIS_CHN_REMOVE));
    // Cancel leaves the caller's slots alone.
    dlg.PressEscape();
    EXPECT_EQ(std::string(target.s[0].serial), "");
}

TEST_F(GraphInvSetTest, ChannelOutsideTheTableReadsAsNone)
{
    working.Use(0, "INV", 30, -2);
    Open({"INV"});
    EXPECT_EQ(dlg.Slot(0).channel1, -1);
    EXPECT_EQ(dlg.Slot(0).channel2, -1);
    EXPECT_EQ(dlg.GetCount(IDC_GIS_CHN_SELECTED), 0);
}

TEST_F(GraphInvSetTest, SerialIsKeptToSixteenCharacters)
{
    Open({"ABCDEFGHIJKLMNOPQRST"});
    dlg.Select(IDC_GIS_INV_AVAILABLE, 0);
    dlg.Click(IDC_GIS_INV_ADD);
    EXPECT_EQ(std::string(dlg.Slot(0).serial), "ABCDEFGHIJKLMNOP");
}

// ---- History graph setting ----

GraphSettings Record(int first, int second, int scale = 0)
{
    GraphSettings g = DefaultGraphSettings(CTime(1750000000));
    g.firstItem = first;
    g.secondItem = second;
    g.scale = scale;
    return g;
}

TEST(HistSet, OpensWithTheFirstMatchOfEachCode)
{
    const struct {
        int code;
        int index;
    } cases[] = {{65, 1}, {66, 2}, {11, 4}, {129, 19}, {35, 27}, {12, -1}, {999, -1}};
    for (const auto& c : cases) {
        GraphSettings g = Record(c.code, c.code);
        CHistSet dlg;
        dlg.SetSettings(&g);
        dlg.InitDialog();
        EXPECT_EQ(dlg.GetCurSel(IDC_HS_ITEM1), c.index) << c.code;
        EXPECT_EQ(dlg.GetCount(IDC_HS_ITEM1), 28);
    }
}

TEST(HistSet, OkWritesTheChoiceAndKeepsACodeWithoutSelection)
{
    GraphSettings g = Record(999, 65, 2);
    CHistSet dlg;
    dlg.SetSettings(&g);
    dlg.InitDialog();
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_HS_MONTHLY), 1);
    EXPECT_EQ(dlg.GetDateTime(IDC_HS_FROM), g.start.GetTime());
    dlg.Select(IDC_HS_ITEM2, 15);  // Ppv1
    dlg.PressEnter();
    EXPECT_EQ(g.firstItem, 999);
    EXPECT_EQ(g.secondItem, 49);
    EXPECT_EQ(g.scale, 2);
}

TEST(HistSet, GroupGraphDisablesTheSecondListButOkStillWritesIt)
{
    GraphSettings g = Record(11, 1);
    CHistSet dlg;
    dlg.SetSettings(&g);
    dlg.EnableSecondItem(false);
    dlg.InitDialog();
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_HS_ITEM2));
    g.secondItem = 0;  // the caller's record is written on OK only
    dlg.PressEnter();
    EXPECT_EQ(g.secondItem, 1);
}

TEST(HistSet, PeriodMovesTheFromDate)
{
    GraphSettings g = Record(11, 1);
    CHistSet dlg;
    dlg.SetSettings(&g);
    dlg.InitDialog();
    dlg.Click(IDC_HS_YEARLY);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_HS_DAILY), 0);
    EXPECT_EQ(dlg.GetDateTime(IDC_HS_FROM), g.end.GetTime() - 1095 * 86400);  // a yearly graph spans three years
    dlg.PressEscape();
    EXPECT_EQ(g.scale, 0);  // cancel writes nothing
}

TEST(HistSet, BackupListsHoldAnyNumberOfFoldersAndFilesInTheirOwnCase)
{
    namespace fs = std::filesystem;
    const fs::path backup = fs::current_path() / "HistLog" / "Backup";
    std::vector<std::string> folders;
    for (int n = 0; n < 45; ++n)
        folders.push_back(platform::Format("Backup-of-a-long-name-%02d", n));
    for (const std::string& f : folders)
        fs::create_directories(backup / f / "Daily");
    fs::create_directories(backup / ".hidden");
    const fs::path daily = backup / folders[0] / "Daily";
    for (const char* name : {"Inv-b.DAT", "inv-A.dat", "SENSOR.dat", "Sensor.DAT", "notes.txt", "x.dat.bak"})
        std::ofstream(daily / name) << "x";
    fs::create_directories(backup / folders[0] / "Weekly");
    std::ofstream(backup / folders[0] / "Weekly" / "W1.Dat") << "x";

    GraphSettings g = Record(11, 1);
    CHistSet dlg(nullptr, true);
    dlg.SetSettings(&g);
    dlg.InitDialog();
    EXPECT_EQ(dlg.BackupFolders(), folders);
    EXPECT_EQ(dlg.GetCount(IDC_HS_BACKUP_FOLDER), 45);
    EXPECT_EQ(dlg.GetCurSel(IDC_HS_BACKUP_FOLDER), 0);
    EXPECT_EQ(Strings(dlg, IDC_HS_BACKUP_FILE), QStringList({"Inv-b", "inv-A"}));
    EXPECT_EQ(dlg.GetCurSel(IDC_HS_BACKUP_FILE), 0);
    dlg.Click(IDC_HS_WEEKLY);
    EXPECT_EQ(Strings(dlg, IDC_HS_BACKUP_FILE), QStringList({"W1"}));
    dlg.PressEnter();
    EXPECT_EQ(dlg.GetBackupFileName(), "HistLog/Backup/" + folders[0] + "/Weekly/W1");
}

TEST(HistSet, NoBackupFolderLeavesTheListsEmpty)
{
    GraphSettings g = Record(11, 1);
    CHistSet dlg(nullptr, true);
    dlg.SetSettings(&g);
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetCount(IDC_HS_BACKUP_FOLDER), 0);
    EXPECT_EQ(dlg.GetCount(IDC_HS_BACKUP_FILE), 0);
    dlg.PressEnter();
    EXPECT_EQ(dlg.GetBackupFileName(), "");
}

TEST(GraphSettings, DefaultsAndTheHandOverStartEmpty)
{
    const GraphSettings g = DefaultGraphSettings(CTime(1000000));
    EXPECT_EQ(g.firstItem, 11);
    EXPECT_EQ(g.secondItem, 1);
    EXPECT_EQ(g.scale, 0);
    EXPECT_EQ(g.start.GetTime(), 1000000 - 7 * 86400);
    EXPECT_EQ(g_GraphSettings.firstItem, 0);
    EXPECT_EQ(g_szPendingBackup[0], '\0');
}

} // namespace

QWidget* Control(CDialog& dlg, unsigned id)
{
    for (QWidget* w : dlg.GetWindow()->findChildren<QWidget*>())
        if (CWnd::GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

// Each date picker shows the whole date, and the two stay apart inside their frame.
TEST(HistSet, DatePickersShowTheWholeDate)
{
    GraphSettings g = Record(11, 1);
    for (bool backup : {false, true}) {
        CHistSet dlg(nullptr, backup);
        dlg.SetSettings(&g);
        ASSERT_TRUE(dlg.Create());
        QWidget* w = dlg.GetWindow();
        auto* from = qobject_cast<QDateTimeEdit*>(Control(dlg, IDC_HS_FROM));
        auto* to = qobject_cast<QDateTimeEdit*>(Control(dlg, IDC_HS_TO));
        QWidget* frame = Control(dlg, IDC_HS_DATE_FRAME);
        ASSERT_TRUE(from && to && frame);
        for (QDateTimeEdit* picker : {from, to}) {
            EXPECT_GE(picker->width(), picker->sizeHint().width()) << picker->text().toStdString();
            EXPECT_TRUE(frame->geometry().contains(picker->geometry())) << backup;
        }
        EXPECT_LT(from->geometry().right(), to->geometry().left());
        EXPECT_TRUE(w->rect().contains(frame->geometry()));
        dlg.DestroyWindow();
    }
}

// Pictures of the graph dialogs in German and Chinese, for a look by eye:
// only when TARX_DIALOG_SHOTS names a folder (under a real display).
TEST(GraphDialogShots, GermanAndChinese)
{
    const char* folder = std::getenv("TARX_DIALOG_SHOTS");
    if (!folder)
        GTEST_SKIP() << "set TARX_DIALOG_SHOTS to a folder";
    QDir().mkpath(folder);
    const auto shoot = [&](CDialog& dlg, const QString& name) {
        ASSERT_TRUE(dlg.Create());
        dlg.GetWindow()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.GetWindow()));
        EXPECT_TRUE(dlg.GetWindow()->grab().save(QDir(folder).filePath(name + ".png")));
        dlg.DestroyWindow();
    };
    for (const auto& [language, file] : {std::pair{kLangGerman, "lang_ger.ini"}, {kLangChinese, "lang_chn.ini"}}) {
        g_strLangFile = std::string(TARX_SOURCE_DIR) + "/res/Language/" + file;
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(file).mid(5, 3);
        Slots working, target;
        working.Use(0, "SN-A1001", 4, 6);
        CGraphInvSet inverters;
        inverters.SetInverters({"SN-A1001", "SN-A1002"});
        inverters.SetSlots(working.s, target.s);
        inverters.SetLanguage(language);
        shoot(inverters, "GraphInvSet" + suffix);
        for (bool backup : {false, true}) {
            GraphSettings g = Record(11, 1);
            CHistSet hist(nullptr, backup);
            hist.SetSettings(&g);
            hist.SetLanguage(language);
            shoot(hist, (backup ? "HistSetBackup" : "HistSet") + suffix);
        }
    }
    g_strLangFile.clear();
}
