// The error history dialog without a window: the events of a small error
// history file listed and exported as CSV, byte for byte; the CSV read back.
#include "dialogs/tools/InvErrLogView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <cstring>
#include <filesystem>

#include "plant/store/ErrorLogTable.h"
#include "plant/DataItems.h"
#include "plant/store/ErrorHistoryFile.h"
#include "res/ResourceIds.h"
#include "tests/plant/store/TableTestFiles.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::MessageBoxScript;
using testing_support::ReadFile;
using testing_support::WriteFile;
using table_test::ErrorFile;
using table_test::Event;

namespace {

// A closed GFCI fault, an open fault, a warning, an event a second after
// the range, and one without a serial.
void MakeErrorFile()
{
    const std::string bytes = ErrorFile({
        Event("S0001", CTime(2026, 3, 2, 8, 0, 5), CTime(2026, 3, 2, 8, 30, 0), 2, 1u << 10, 0),
        Event("S0002", CTime(2026, 3, 3, 23, 59, 59), CTime::Never(), 3, 1u << 16, 2301, 2302, 2303),
        Event("S0001", CTime(2026, 3, 2, 9, 0, 0), CTime::Never(), 4, 0, 10, 11, 12),
        Event("S0003", CTime(2026, 3, 4, 0, 0, 0), CTime::Never(), 2, 1u << 13, 655),
        Event("", CTime(2026, 3, 2, 9, 0, 0), CTime::Never(), 2, 1u << 13, 655),
    });
    fs::create_directories("HistLog");
    WriteFile("HistLog/InvErr.dat", bytes);
}

struct Dialog {
    CInvErrLogView dlg;
    std::vector<std::string> answers;
    explicit Dialog(int language = kLangEnglish)
    {
        dlg.SetLanguage(language);
        dlg.SetFileChooser([this](const CFileChoice::Request&) -> std::optional<std::string> {
            if (answers.empty())
                return std::nullopt;
            std::string a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        dlg.InitDialog();
        dlg.SetDateTime(IDC_EL_FROM, CTime(2026, 3, 2, 12, 0, 0).GetTime());
        dlg.SetDateTime(IDC_EL_TO, CTime(2026, 3, 3, 12, 0, 0).GetTime());
        dlg.Click(IDC_EL_FRESH);
    }
};

} // namespace

TEST(InvErrLogView, ListsTheEventsOfTheRange)
{
    MessageBoxScript boxes;
    MakeErrorFile();
    Dialog d;
    ASSERT_EQ(d.dlg.GetRowCount(), 3);
    auto cell = [&d](int r, int c) { return d.dlg.GetItemText(IDC_EL_LIST, r, c).toStdString(); };
    EXPECT_EQ(cell(0, 0), "S0001");
    EXPECT_EQ(cell(0, 1), "26/03/02 08:00:05");
    EXPECT_EQ(cell(0, 2), "26/03/02 08:30:00");
    EXPECT_EQ(cell(0, 5), "GFCI : 0.000 A");
    EXPECT_EQ(cell(1, 2), "----/--/-- --:--:--");
    EXPECT_EQ(cell(1, 5), "Vac1/2/3 : 230.1/230.2/230.3 V");
    EXPECT_EQ(cell(2, 3), "----");
    EXPECT_EQ(cell(2, 5), "");
    EXPECT_TRUE(boxes.calls.empty());
}

TEST(InvErrLogView, CsvExportIsExactAndReadsBack)
{
    MessageBoxScript boxes;
    MakeErrorFile();
    const std::string csv = CErrorLogTable::ExportCsv(ReadFile("HistLog/InvErr.dat"), CTime(2026, 3, 2, 0, 0, 0),
                                                      CTime(2026, 3, 3, 23, 59, 59), kLangEnglish, ',');
    const std::string expected =
        "Serial No.,Error time,Recovery time,Mode ,Error Message, Error Value\r\n"
        "S0001,26/03/02 08:00:05,26/03/02 08:30:00,Fault,@GFCI@,GFCI : 0.000 A,\r\n"
        "S0002,26/03/03 23:59:59,----/--/-- --:--:--,Permanent Fault,@VAC@,Vac1/2/3 : 230.1/230.2/230.3 V,\r\n"
        "S0001,26/03/02 09:00:00,----/--/-- --:--:--,----,@W4@ ,,\r\n"
        ",26/03/02 09:00:00,----/--/-- --:--:--,Fault,@TEMP@,Temp. : 65.5 ℃,\r\n";
    std::string want = expected;
    auto put = [&want](const std::string& key, const std::string& text) { want.replace(want.find(key), key.size(), text); };
    put("@GFCI@", CErrorLogTable::GetErrorText(1u << 10, kLangEnglish));
    put("@VAC@", CErrorLogTable::GetErrorText(1u << 16, kLangEnglish));
    put("@W4@", GetInvStateText(4));
    put("@TEMP@", CErrorLogTable::GetErrorText(1u << 13, kLangEnglish));
    EXPECT_EQ(csv, want);

    // Through the dialog, then read back.
    Dialog d;
    d.answers = {"InvErr.csv"};
    d.dlg.Click(IDC_EL_EXPORT);
    ASSERT_TRUE(fs::exists("InvErr.csv"));
    d.answers = {"InvErr.csv"};
    d.dlg.Click(IDC_EL_IMPORT);
    // The CSV keeps the event without a serial that the file's list leaves out.
    ASSERT_EQ(d.dlg.GetRowCount(), 4);
    EXPECT_EQ(d.dlg.GetItemText(IDC_EL_LIST, 0, 5).toStdString(), "GFCI : 0.000 A");
    EXPECT_EQ(d.dlg.GetItemText(IDC_EL_LIST, 1, 2).toStdString(), "----/--/-- --:--:--");
    EXPECT_TRUE(boxes.calls.empty());
}

TEST(InvErrLogView, ExportOntoTheErrorFileIsRefused)
{
    MessageBoxScript boxes;
    MakeErrorFile();
    const std::string before = ReadFile("HistLog/InvErr.dat");
    Dialog d;
    d.answers = {"HistLog/InvErr.dat"};
    EXPECT_FALSE(d.dlg.ExportCsv());
    EXPECT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(ReadFile("HistLog/InvErr.dat"), before);
}

TEST(InvErrLogView, WrongMagicIsReportedAndKeepsTheList)
{
    MessageBoxScript boxes;
    MakeErrorFile();
    Dialog d;
    WriteFile("other.dat", std::string(200, 'x'));
    d.answers = {"other.dat"};
    d.dlg.Click(IDC_EL_IMPORT);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), "File imported Error!");
    EXPECT_EQ(d.dlg.GetItemCount(IDC_EL_LIST), 3);
}


// On screen the serial column, the one that names the inverter, shows a
// serial of 16 characters whole in every language.
TEST(InvErrLogView, SerialColumnShowsWholeSerials)
{
    MessageBoxScript boxes;
    const CTime hourAgo = CTime::GetCurrentTime() - 3600;
    fs::create_directories("HistLog");
    WriteFile("HistLog/InvErr.dat", ErrorFile({
                                        Event("SIMDLUINV0000001", hourAgo, CTime::Never(), 2, 1u << 10, 0),
                                        Event("MWMWMWMWMWMWMWMW", hourAgo, CTime::Never(), 2, 1u << 13, 655),
                                    }));
    for (int language : {kLangEnglish, kLangGerman, kLangChinese}) {
        CInvErrLogView dlg;
        dlg.SetLanguage(language);
        dlg.Create();
        QApplication::processEvents();
        auto* list = dlg.GetWindow()->findChild<QTreeView*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex serial = list->model()->index(row, 0);
            EXPECT_EQ(serial.data().toString().size(), 16);
            EXPECT_LE(list->sizeHintForIndex(serial).width(), list->header()->sectionSize(0))
                << serial.data().toString().toStdString() << " in language " << language;
        }
        dlg.DestroyWindow();
    }
    EXPECT_TRUE(boxes.calls.empty());
}
