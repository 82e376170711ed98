// The history export dialog without a window: a history file listed, exported
// as CSV and raw records, the CSV listed again; bad CSV lines; refused and
// failed exports.
#include "dialogs/tools/FileExp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "plant/store/HistoryTable.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/SensorFile.h"
#include "platform/LittleEndian.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDir.h"
#include "uikit/DC.h"
#include "uikit/PrintJob.h"

namespace fs = std::filesystem;
using testing_support::MessageBoxScript;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

HistRecord Record(CTime t, int n)
{
    HistRecord r{};
    r.time = t;
    r.temperature = int16_t(n % 3 == 0 ? -5 - n : 250 + n);  // some below zero
    r.Iac = uint16_t(10 * n + 3);
    r.Vac = uint16_t(2300 + n);
    r.Fac = uint16_t(4998 + n);
    r.Pac = uint16_t(1000 + n);
    r.ETotal = uint32_t(123456 + n);
    r.EToday = uint32_t(1234 + n);
    r.hTotal = uint32_t(5000 + n);
    r.Vpv1 = uint16_t(3500 + n), r.Vpv2 = uint16_t(3400 + n), r.Vpv3 = 0;
    r.Ipv1 = uint16_t(50 + n), r.Ipv2 = uint16_t(40 + n), r.Ipv3 = 0;
    r.IacL[0] = r.Iac, r.IacL[1] = uint16_t(20 + n), r.IacL[2] = uint16_t(30 + n);
    r.VacL[0] = r.Vac, r.VacL[1] = uint16_t(2310 + n), r.VacL[2] = uint16_t(2320 + n);
    return r;
}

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

TEST(FileExp, HistoryFilesOfEveryYearFrom1980AreListed)
{
    const CTime from(1980, 1, 1, 0, 0, 0), to(2099, 12, 31, 23, 59, 59);
    struct Case {
        int year;
        bool listed;
    } cases[] = {{1980, true}, {1999, true}, {2021, true}, {2030, true}, {1979, false}};
    for (const Case& c : cases) {
        std::string bytes = CHistoryFile::Header(false);
        uint8_t buf[48] = {};
        CHistoryFile::Encode(Record(CTime(c.year, 6, 1, 12, 0, 0), 1), 48, buf);
        bytes.append(reinterpret_cast<const char*>(buf), 48);
        std::vector<CHistoryTable::Row> rows;
        const auto result = CHistoryTable::LoadHistory(bytes, from, to, &rows);
        EXPECT_EQ(result == CHistoryTable::Result::Ok, c.listed) << c.year;
    }
    // Shorter than its header: no records, and no complaint.
    std::vector<CHistoryTable::Row> rows;
    EXPECT_EQ(CHistoryTable::LoadHistory(CHistoryFile::Header(true).substr(0, 30), from, to, &rows),
              CHistoryTable::Result::Ok);
    EXPECT_TRUE(rows.empty());
    // The oldest layout counts its header as the first record, which has no valid time.
    EXPECT_EQ(CHistoryTable::LoadHistory(std::string("Log File00000000") + "1.00" + std::string(60, '0'), from, to, &rows),
              CHistoryTable::Result::BadYear);
}

TEST(FileExp, MalformedCsvLinesAreSkipped)
{
    const char sep = ',';
    const std::string good = "2026/03/02 10:00:00, 25.0,  1.3";
    const std::string cases[] = {
        "2026/13/02 10:00:00,1",              // month 13
        "2026/02/30 10:00:00,1",              // no such day
        "20x6/03/02 10:00:00,1",              // not a date
        "2026/03/02 10:00:00," + std::string(300, '7'),  // too long
        "2026/03/02 10:00:00" + std::string(40, ','),    // too many fields
        "",
        ",,,",
        "2026/03/",
    };
    std::string file = "     Time         ,Temp\r\n" + good + "\r\n";
    for (const std::string& bad : cases)
        file += bad + "\r\n";
    file += good;  // last line without its end
    std::vector<CHistoryTable::Row> rows;
    ASSERT_EQ(CHistoryTable::LoadCsv(file, CTime(2026, 3, 1, 0, 0, 0), CTime(2026, 3, 3, 0, 0, 0), sep,
                                     platform::Codepage::Windows1252, &rows),
              CHistoryTable::Result::Ok);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        EXPECT_EQ(row[0], "26/03/02 10:00:00");
        EXPECT_EQ(row[1], " 25.0");
        EXPECT_EQ(row[2], "  1.3");
        EXPECT_EQ(row[3], "NA");
        EXPECT_EQ(row[27], "NA");
    }
    EXPECT_EQ(CHistoryTable::LoadCsv("Time,x\n" + good, CTime(0), CTime(4102444800), sep,
                                     platform::Codepage::Windows1252, &rows),
              CHistoryTable::Result::BadFormat);
}

TEST(FileExp, FirstSensorSampleNotEarlierPairsWithARecord)
{
    std::string hist = CHistoryFile::Header(false);
    for (int minute : {0, 3, 6}) {
        uint8_t buf[48] = {};
        CHistoryFile::Encode(Record(CTime(2026, 3, 2, 10, minute, 0), 1), 48, buf);
        hist.append(reinterpret_cast<const char*>(buf), 48);
    }
    std::string sensor(CSensorFile::kMagic);
    for (int minute : {0, 5, 10}) {
        uint8_t buf[16] = {};
        CSensorFile::Encode(SensorSample{CTime(2026, 3, 2, 10, minute, 0), int16_t(100 + minute), 0,
                                         int16_t(minute), -9999},
                            buf);
        sensor.append(reinterpret_cast<const char*>(buf), 16);
    }
    std::string out;
    int count = 0;
    ASSERT_EQ(CHistoryTable::Export(hist, sensor, CTime(2026, 3, 2, 0, 0, 0), CTime(2026, 3, 2, 23, 59, 59), false,
                                    false, ',', &out, &count),
              CHistoryTable::Result::Ok);
    EXPECT_EQ(count, 3);
    auto tail = [&out](const std::string& time) {
        const size_t at = out.find(time);
        const size_t end = out.find("\r\n", at);
        const std::string line = out.substr(at, end - at);
        size_t cut = line.size();
        for (int k = 0; k < 4; ++k)
            cut = line.rfind(',', cut - 1);
        return line.substr(cut + 1);
    };
    EXPECT_EQ(tail("10:00:00"), "  0.5,NA,   105,     0");
    EXPECT_EQ(tail("10:03:00"), "NA,NA,NA,NA");
    EXPECT_EQ(tail("10:06:00"), "  1.0,NA,   110,     0");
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

// The texts are made without printf now; they must stay those of the
// printf patterns the files have always had, over every sign and size.
TEST(FileExp, FieldValueTextsMatchTheirPrintfPatternsOverTheWholeRange)
{
    auto reference = [](int code, int32_t value) -> std::string {
        const long long v = value;
        char b[64];
        switch (code) {
        case 32: case 33:
            if (value == -9999)
                return "NA";
            [[fallthrough]];
        case 0:
            if (v > -10 && v < 0)
                std::snprintf(b, sizeof b, "%3s.%1d", "-0", int(-v % 10));
            else
                std::snprintf(b, sizeof b, "%3lld.%1lld", v / 10, std::llabs(v % 10));
            return b;
        case 1: case 66: case 194: std::snprintf(b, sizeof b, "%3lld.%1lld", v / 10, v % 10); return b;
        case 8: case 200: std::snprintf(b, sizeof b, "%6lld.%1lld", v / 10, v % 10); return b;
        case 11: case 74: std::snprintf(b, sizeof b, "%6d", value); return b;
        case 13: std::snprintf(b, sizeof b, "%6lld.%1lld%1lld", v / 100, v / 10 % 10, v % 10); return b;
        case 34:
            if (value == -9999)
                return "NA";
            std::snprintf(b, sizeof b, "%6d", value);
            return b;
        case 67: case 195: std::snprintf(b, sizeof b, "%3lld.%02lld", v / 100, v % 100); return b;
        default: return "      ";
        }
    };
    std::vector<int32_t> values = {0, 1, -1, 9, -9, 10, -10, 99, -99, 100, -100, 101, -101, 999, -999, 1000,
                                   -9999, 65535, 123456789, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    for (int32_t v = -1234; v <= 1234; v += 7)
        values.push_back(v);
    for (int code : {0, 1, 8, 11, 13, 32, 34, 66, 67, 74, 194, 195, 200, 201, 5000})
        for (int32_t v : values)
            EXPECT_EQ(CHistoryTable::FormatFieldValue(code, v), reference(code, v)) << code << " " << v;
}

// Export hands its bytes on in pieces; whatever their size, the file is the
// same as made whole, and a refused piece ends it as failed.
TEST(FileExp, ExportInPiecesIsTheSameAsWhole)
{
    std::string hist = CHistoryFile::Header(true);
    for (int n = 0; n < 200; ++n) {
        uint8_t buf[CHistoryFile::kRecordSize3P] = {};
        CHistoryFile::Encode(Record(CTime(2026, 3, 2, 0, 0, 0) + int64_t(n) * 300, n), CHistoryFile::kRecordSize3P,
                             buf);
        hist.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 2, 23, 59, 59);
    for (bool raw : {false, true}) {
        std::string whole;
        int count = 0;
        ASSERT_EQ(CHistoryTable::Export(hist, {}, from, to, raw, false, ';', &whole, &count),
                  CHistoryTable::Result::Ok);
        EXPECT_EQ(count, 200);
        for (std::size_t chunk : {std::size_t(1), std::size_t(100), std::size_t(4096), std::size_t(1) << 20}) {
            std::string pieces;
            int pieceCount = 0, calls = 0;
            ASSERT_EQ(CHistoryTable::Export(
                          hist, {}, from, to, raw, false, ';',
                          [&](std::string_view p) {
                              ++calls;
                              pieces.append(p);
                              return true;
                          },
                          &pieceCount, {}, chunk),
                      CHistoryTable::Result::Ok);
            EXPECT_EQ(pieces, whole) << raw << " " << chunk;
            EXPECT_EQ(pieceCount, 200);
            EXPECT_LE(std::size_t(calls), whole.size() / chunk + 1) << "pieces of at least the chunk's size";
        }
        int failedCount = 0;
        EXPECT_EQ(CHistoryTable::Export(hist, {}, from, to, raw, false, ';', [](std::string_view) { return false; },
                                        &failedCount, {}, 1000),
                  CHistoryTable::Result::WriteFailed);
    }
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
