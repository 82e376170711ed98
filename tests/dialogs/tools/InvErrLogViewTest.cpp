// The error history dialog without a window: the events of a small error
// history file listed and exported as CSV, byte for byte; the CSV read back.
#include "dialogs/tools/InvErrLogView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "dialogs/tools/ErrorLogTable.h"
#include "lang/LangText.h"
#include "plant/DataItems.h"
#include "plant/store/ErrorHistoryFile.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "platform/Text.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::MessageBoxScript;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

InvErrRecord Event(const char* serial, CTime start, CTime end, uint16_t code, uint32_t bits, uint16_t v1 = 0,
                   uint16_t v2 = 0, uint16_t v3 = 0)
{
    InvErrRecord r{};
    std::memcpy(r.serial, serial, strnlen(serial, sizeof r.serial)); // may fill all 16 bytes
    r.start = start.GetTime();
    r.end = end.GetTime();
    r.code = code;
    r.errorBits = bits;
    r.value1 = v1, r.value2 = v2, r.value3 = v3;
    return r;
}

// An error history file of the events.
std::string ErrorFile(const std::vector<InvErrRecord>& events)
{
    std::string bytes = CErrorHistoryFile::Header();
    for (const InvErrRecord& e : events) {
        uint8_t buf[48];
        CErrorHistoryFile::Encode(e, buf);
        bytes.append(reinterpret_cast<const char*>(buf), 48);
    }
    return bytes;
}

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

// A field holding the separator, a quote or a line break goes in quotes and
// reads back as it was; the other fields are written as they always were.
TEST(InvErrLogView, CsvFieldsHoldingTheSeparatorOrQuotesReadBack)
{
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    for (char sep : {',', ';'}) {
        const std::string serialWithSeparator = std::string("A") + sep + "17";
        const std::string bytes = ErrorFile({
            // "Fac,Zac,Vac differs for M-S" holds the comma.
            Event(serialWithSeparator.c_str(), CTime(2026, 3, 2, 8, 0, 5), CTime(2026, 3, 2, 8, 30, 0), 2, 1u << 20),
            Event("Q\"7", CTime(2026, 3, 2, 9, 0, 0), CTime::Never(), 3, 1u << 10, 12),
            Event("S0005", CTime(2026, 3, 2, 10, 0, 0), CTime::Never(), 3, 1u << 16, 2301),
        });
        const std::string csv = CErrorLogTable::ExportCsv(bytes, from, to, kLangEnglish, sep);
        CTextTable listed(CErrorLogTable::kColumns), readBack(CErrorLogTable::kColumns);
        ASSERT_EQ(CErrorLogTable::LoadErrorFile(bytes, from, to, kLangEnglish, &listed), CErrorLogTable::Result::Ok);
        CErrorLogTable::LoadCsv(csv, from, to, sep, platform::Codepage::Windows1252, &readBack);
        ASSERT_EQ(listed.RowCount(), 3u);
        ASSERT_EQ(readBack.RowCount(), 3u) << csv;
        for (std::size_t r = 0; r < 3; ++r)
            for (int c = 0; c < CErrorLogTable::kColumns; ++c)
                EXPECT_EQ(readBack.Cell(r, c), listed.Cell(r, c)) << sep << " row " << r << " column " << c;
        EXPECT_EQ(readBack.Cell(0, 0), serialWithSeparator);
        EXPECT_EQ(readBack.Cell(1, 0), "Q\"7");
        if (sep == ',') {
            EXPECT_NE(std::string(readBack.Cell(0, 4)).find("Fac,Zac,Vac differs for M-S"), std::string::npos);
        }
        // Quoted only where needed.
        EXPECT_NE(csv.find("\r\nS0005" + std::string(1, sep) + "26/03/02 10:00:00" + sep), std::string::npos) << csv;
        EXPECT_NE(csv.find("\r\n\"Q\"\"7\"" + std::string(1, sep)), std::string::npos) << csv;
    }
}

// A file whose serials an older version wrote as the device sent them
// (Windows-1252) lists and exports them as text, so that the CSV reads back
// as UTF-8 and its other texts stay whole.
TEST(InvErrLogView, SerialsWrittenAsTheDeviceSentThemAreReadAsText)
{
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    const std::string bytes = ErrorFile({
        Event("INV\xE9" "01", CTime(2026, 3, 2, 8, 0, 5), CTime(2026, 3, 2, 8, 30, 0), 2, 1u << 10),
    });
    CTextTable listed(CErrorLogTable::kColumns), readBack(CErrorLogTable::kColumns);
    ASSERT_EQ(CErrorLogTable::LoadErrorFile(bytes, from, to, kLangFrench, &listed), CErrorLogTable::Result::Ok);
    ASSERT_EQ(listed.RowCount(), 1u);
    EXPECT_EQ(listed.Cell(0, 0), "INV\xC3\xA9" "01");
    EXPECT_EQ(listed.Cell(0, 3), GetInvModeText(2, kLangFrench)); // "D\xC3\xA9" "faut"
    const std::string csv = CErrorLogTable::ExportCsv(bytes, from, to, kLangFrench, ';');
    EXPECT_TRUE(platform::IsValidUtf8(csv));
    CErrorLogTable::LoadCsv(csv, from, to, ';', platform::Codepage::Windows1252, &readBack);
    ASSERT_EQ(readBack.RowCount(), 1u);
    for (int c = 0; c < CErrorLogTable::kColumns; ++c)
        EXPECT_EQ(readBack.Cell(0, c), listed.Cell(0, c)) << "column " << c;
}

TEST(InvErrLogView, CsvReadsQuotedLineBreaksAndUnquotedQuotesAsWritten)
{
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    const std::string csv = "Serial No.,Error time,Recovery time,Mode ,Error Message, Error Value\r\n"
                            "\"two\r\nlines\",26/03/02 08:00:05,x,\"a \"\"b\"\"\",msg,v,\r\n"
                            "ab\"c,26/03/02 08:00:05,y,m,\"unclosed\r\n";
    CTextTable rows(CErrorLogTable::kColumns);
    CErrorLogTable::LoadCsv(csv, from, to, ',', platform::Codepage::Windows1252, &rows);
    ASSERT_EQ(rows.RowCount(), 2u);
    EXPECT_EQ(rows.Cell(0, 0), "two\r\nlines");
    EXPECT_EQ(rows.Cell(0, 3), "a \"b\"");
    EXPECT_EQ(rows.Cell(0, 5), "v");
    // A quote inside a field that does not begin with one is a character like any other.
    EXPECT_EQ(rows.Cell(1, 0), "ab\"c");
    // A quote never closed runs to the end of the file.
    EXPECT_EQ(rows.Cell(1, 4), "unclosed\r\n");
}
