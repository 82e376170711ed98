// The history export dialog without a window: a history file listed, exported
// as CSV and raw records, the CSV listed again; refused and
// failed exports.
#include "dialogs/tools/FileExp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "plant/store/HistoryFile.h"
#include "plant/store/SensorFile.h"
#include "platform/LittleEndian.h"
#include "res/ResourceIds.h"
#include "tests/plant/store/TableTestFiles.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDir.h"
#include "uikit/DC.h"
#include "uikit/PrintJob.h"

namespace fs = std::filesystem;
using testing_support::MessageBoxScript;
using testing_support::ReadFile;
using testing_support::WriteFile;
using table_test::Record;

namespace {

// A three-phase history file with records every 2 h from 2026-03-01 00:00 for three days.
std::string MakeHistory(const fs::path& path, std::vector<std::string>* recordBytes = nullptr, int size = 84)
{
    std::string bytes = CHistoryFile::Header(size == 84);
    for (int n = 0; n < 36; ++n) {
        uint8_t buf[84] = {};
        CHistoryFile::Encode(Record(CTime(2026, 3, 1, 0, 0, 0) + int64_t(n) * 7200, n), size, buf);
        bytes.append(reinterpret_cast<const char*>(buf), size_t(size));
        if (recordBytes)
            recordBytes->emplace_back(reinterpret_cast<const char*>(buf), size_t(size));
    }
    fs::create_directories(path.parent_path());
    WriteFile(path, bytes);
    return bytes;
}

struct Dialog {
    CFileExp dlg;
    std::vector<std::string> answers;  // paths the file dialogs give, in order

    Dialog()
    {
        dlg.SetFileChooser([this](const CFileChoice::Request&) -> std::optional<std::string> {
            if (answers.empty())
                return std::nullopt;
            std::string a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        dlg.InitDialog();
    }
    void Range(CTime from, CTime to)
    {
        dlg.SetDateTime(IDC_FE_FROM, from.GetTime());
        dlg.SetDateTime(IDC_FE_TO, to.GetTime());
    }
    void Import(const std::string& path)
    {
        answers = {path};
        dlg.Click(IDC_FE_IMPORT);
    }
    void Export(const std::string& path)
    {
        answers = {path};
        dlg.Click(IDC_FE_EXPORT);
    }
    std::vector<std::vector<std::string>> Rows() const
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < dlg.GetItemCount(IDC_FE_LIST); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < CFileExp::kColumnCount; ++c)
                row.push_back(dlg.GetItemText(IDC_FE_LIST, r, c).toStdString());
            out.push_back(row);
        }
        return out;
    }
};

} // namespace

TEST(FileExp, HistoryExportedAsCsvListsTheSameRows)
{
    MessageBoxScript boxes;
    MakeHistory("HistLog/Daily/S1.dat");
    Dialog d;
    d.Range(CTime(2026, 3, 2, 12, 0, 0), CTime(2026, 3, 3, 1, 0, 0));  // the whole of 2 and 3 March
    d.Import("HistLog/Daily/S1.dat");
    const auto fromHistory = d.Rows();
    ASSERT_EQ(fromHistory.size(), 24u);
    EXPECT_EQ(fromHistory[0][0], "26/03/02 00:00:00");
    EXPECT_EQ(d.dlg.GetDlgItemText(IDC_FE_PROGRESS).toStdString(), "Loading .... 24 records OK");
    EXPECT_EQ(fromHistory[0][24], "NA");

    d.Export("out.csv");
    EXPECT_EQ(d.dlg.GetDlgItemText(IDC_FE_PROGRESS).toStdString(), "Save 24 records OK");
    const std::string csv = ReadFile("out.csv");
    ASSERT_EQ(csv.substr(0, 9), "     Time");
    EXPECT_NE(csv.find("\r\n2026/03/02 00:00:00"), std::string::npos);

    d.Import("out.csv");
    EXPECT_EQ(d.Rows(), fromHistory);
    EXPECT_EQ(d.dlg.GetRowCount(), 24);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST(FileExp, RawExportHoldsTheRecordsInRange)
{
    MessageBoxScript boxes;
    std::vector<std::string> records;
    MakeHistory("HistLog/Daily/S1.dat", &records);
    Dialog d;
    d.Range(CTime(2026, 3, 2, 0, 0, 0), CTime(2026, 3, 2, 0, 0, 0));
    d.Import("HistLog/Daily/S1.dat");
    d.Export("raw.DAT");
    std::string expected;
    for (int n = 12; n < 24; ++n)
        expected += records[size_t(n)];
    EXPECT_EQ(ReadFile("raw.DAT"), expected);
}

TEST(FileExp, ExportOntoItsSourceIsRefused)
{
    MessageBoxScript boxes;
    const std::string before = MakeHistory("HistLog/Daily/S1.dat");
    Dialog d;
    d.Import("HistLog/Daily/S1.dat");
    d.Export(fs::absolute("HistLog/Daily/S1.dat").string());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), "Please assign export file name!");
    EXPECT_EQ(ReadFile("HistLog/Daily/S1.dat"), before);
}

TEST(FileExp, FailedWriteIsReportedAndLeavesNoFile)
{
    MessageBoxScript boxes;
    MakeHistory("HistLog/Daily/S1.dat");
    fs::create_directories("nowhere.csv");  // a folder where the file should go
    Dialog d;
    d.Import("HistLog/Daily/S1.dat");
    d.Export("nowhere.csv");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.toStdString().find("fail"), std::string::npos);
    EXPECT_EQ(d.dlg.GetDlgItemText(IDC_FE_PROGRESS).toStdString(), "Ready");
    EXPECT_TRUE(fs::is_directory("nowhere.csv"));
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST(FileExp, ExportReadsOnlyHistoryFiles)
{
    MessageBoxScript boxes;
    WriteFile("notes.dat", "just some text, long enough to pass for records if nobody looked at the header");
    Dialog d;
    d.dlg.SetImportFileName("notes.dat");
    d.Export("out.csv");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_FALSE(fs::exists("out.csv"));
}

// Export after a CSV import said "File format incorrect!!" and left "Saving ..."
// for good: it says what can be exported, and the line reads idle again.
TEST(FileExp, ExportAfterACsvImportSaysWhatCanBeExported)
{
    MakeHistory("HistLog/Daily/S1.dat");
    const struct {
        int language;
        const char* message;
        const char* idle;
    } cases[] = {
        {kLangEnglish, "Only history data files (*.dat) can be exported. Please import a history data file first.",
         "Ready"},
        {kLangGerman, "Nur Verlaufsdateien (*.dat) können exportiert werden. Bitte importieren Sie zuerst eine "
                      "Verlaufsdatei.",
         "Bereit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        MessageBoxScript boxes;
        Dialog d;
        d.Range(CTime(2026, 3, 1, 0, 0, 0), CTime(2026, 3, 3, 0, 0, 0));
        d.Import("HistLog/Daily/S1.dat");
        d.Export("list.csv");
        d.Import("list.csv");
        ASSERT_EQ(d.dlg.GetRowCount(), 36);
        d.dlg.SetLanguage(c.language);  // a German CSV is read year first, so it lists nothing
        d.Export("again.csv");
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
        EXPECT_EQ(d.dlg.GetDlgItemText(IDC_FE_PROGRESS).toStdString(), c.idle);
        EXPECT_FALSE(fs::exists("again.csv"));
        EXPECT_EQ(d.Rows().size(), 36u);  // the list stays as it was
    }
}

// A history file refused after "Loading ..." was shown leaves the line idle too.
TEST(FileExp, LoadRefusedAfterItStartedLeavesTheLineIdle)
{
    MessageBoxScript boxes;
    std::string bytes = CHistoryFile::Header(true);
    uint8_t buf[84] = {};
    CHistoryFile::Encode(Record(CTime(1975, 3, 1, 0, 0, 0), 0), 84, buf);
    bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
    WriteFile("early.dat", bytes);
    Dialog d;
    d.Import("early.dat");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), "File format error !!");
    EXPECT_EQ(d.dlg.GetDlgItemText(IDC_FE_PROGRESS).toStdString(), "Ready");
}

TEST(FileExp, FieldValueTexts)
{
    struct Case {
        int code;
        int32_t value;
        const char* text;
    } cases[] = {
        {0, 253, " 25.3"}, {0, -5, " -0.5"}, {0, -15, " -1.5"}, {32, -9999, "NA"}, {1, 3501, "350.1"},
        {8, 123456, " 12345.6"}, {13, 1234, "    12.34"}, {11, 1000, "  1000"}, {67, 4998, " 49.98"},
        {34, -9999, "NA"}, {34, 800, "   800"}, {99, 1, "      "}, {300, 1, "      "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileExp::FormatFieldValue(c.code, c.value), c.text) << c.code << " " << c.value;
}

TEST(FileExp, PrintBreaksPagesInLogicalUnits)
{
    MessageBoxScript boxes;
    MakeHistory("HistLog/Daily/S1.dat");
    Dialog d;
    d.Range(CTime(2026, 3, 1, 0, 0, 0), CTime(2026, 3, 3, 0, 0, 0));
    d.Import("HistLog/Daily/S1.dat");
    ASSERT_EQ(d.dlg.GetRowCount(), 36);
    // 36 rows fit one page; the page has the grey rules below the titles and each row.
    const QImage page = PrintJob::RenderPage(QSize(960, 1335), 0, [&](CDC& dc, int n) { return d.dlg.PrintPage(&dc, n); });
    // A rule is a row mostly grey from side to side; no text row is.
    int rules = 0;
    bool inRule = false;
    for (int y = 0; y < page.height(); ++y) {
        int greyPixels = 0;
        for (int x = 6; x < 950; ++x) {
            const QColor c = page.pixelColor(x, y);
            greyPixels += std::abs(c.red() - 160) < 40 && c.red() == c.green() && c.green() == c.blue();
        }
        const bool grey = greyPixels > 600;
        rules += grey && !inRule;
        inRule = grey;
    }
    EXPECT_EQ(rules, 37);
    EXPECT_EQ(CListPrint::PageCount(36), 1);
    EXPECT_EQ(CListPrint::PageCount(CListPrint::RowsPerPage() + 1), 2);
}
