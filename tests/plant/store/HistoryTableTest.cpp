// The history export table without a window: history files listed by year,
// bad CSV lines skipped, sensor samples paired with records, value texts, and
// an export made in pieces.
#include "plant/store/HistoryTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plant/store/HistoryFile.h"
#include "plant/store/SensorFile.h"
#include "tests/plant/store/TableTestFiles.h"

using table_test::Record;

TEST(HistoryTable, HistoryFilesOfEveryYearFrom1980AreListed)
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

TEST(HistoryTable, MalformedCsvLinesAreSkipped)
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

TEST(HistoryTable, FirstSensorSampleNotEarlierPairsWithARecord)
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

// The texts are made without printf now; they must stay those of the
// printf patterns the files have always had, over every sign and size.
TEST(HistoryTable, FieldValueTextsMatchTheirPrintfPatternsOverTheWholeRange)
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
TEST(HistoryTable, ExportInPiecesIsTheSameAsWhole)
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
