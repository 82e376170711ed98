#include <gtest/gtest.h>

#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/store/HistReader.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/SensorFile.h"
#include "plant/store/TraceLog.h"
#include "tests/plant/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

using namespace store_test;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

std::string Header(const char* version)
{
    return std::string("Log File00000000") + version + std::string(44, '0');
}

// Records of the given times, each with its index in the temperature field.
std::string Records(const std::vector<CTime>& times, int size = 48, int firstIndex = 0)
{
    std::string out;
    for (size_t i = 0; i < times.size(); ++i) {
        std::string r(size, '\0');
        int64_t t = times[i].GetTime();
        std::memcpy(r.data(), &t, 8);
        int16_t n = static_cast<int16_t>(firstIndex + i);
        std::memcpy(r.data() + 8, &n, 2);
        out += r;
    }
    return out;
}

std::string Entries(const std::vector<HistIndexEntry>& entries)
{
    std::string out;
    for (const HistIndexEntry& e : entries) {
        char b[16];
        std::memcpy(b, &e.start, 8);
        std::memcpy(b + 8, &e.first, 4);
        std::memcpy(b + 12, &e.count, 4);
        out.append(b, 16);
    }
    return out;
}

std::vector<CTime> Spread(CTime day, int count, int step = 600)
{
    std::vector<CTime> times;
    for (int i = 0; i < count; ++i)
        times.push_back(day + 3600 + int64_t{step} * i);
    return times;
}

int64_t Day(int y, int m, int d) { return CTime(y, m, d, 0, 0, 0).GetTime(); }

// A time in a year near 2^31, as a damaged file may hold.
constexpr int64_t kYear2Pow31 = 67767000000000000;

TEST(HistoryIndex, IsSamePeriodTable)
{
    struct Case {
        int period;
        CTime a, b;
        uint32_t same;
    } cases[] = {
        // Days, across the spring change (a day of 23 hours).
        {0, CTime(2024, 3, 31, 0, 30, 0), CTime(2024, 3, 31, 23, 30, 0), 1},
        {0, CTime(2024, 3, 31, 23, 59, 59), CTime(2024, 4, 1, 0, 0, 0), 0},
        {0, CTime(2024, 3, 31, 12, 0, 0), CTime(2023, 3, 31, 12, 0, 0), 0},
        // Weeks begin on Sunday at local midnight, found by date.
        {1, CTime(2024, 3, 30, 12, 0, 0), CTime(2024, 3, 31, 0, 0, 0), 0},
        {1, CTime(2024, 4, 6, 0, 0, 0), CTime(2024, 3, 31, 0, 0, 0), 1},    // 23-hour Sunday
        {1, CTime(2024, 4, 6, 23, 59, 59), CTime(2024, 3, 31, 0, 30, 0), 1},
        {1, CTime(2024, 11, 2, 0, 0, 0), CTime(2024, 10, 27, 0, 30, 0), 1}, // 25-hour Sunday
        {1, CTime(2024, 10, 26, 23, 0, 0), CTime(2024, 10, 27, 0, 0, 0), 0},
        {1, CTime(2024, 4, 3, 12, 0, 0), CTime(2024, 3, 30, 12, 0, 0), 0},  // an earlier week is another week
        {1, CTime(2024, 12, 31, 12, 0, 0), CTime(2025, 1, 4, 12, 0, 0), 1}, // a week across the new year
        {2, CTime(2024, 2, 1, 0, 0, 0), CTime(2024, 2, 29, 23, 0, 0), 1},
        {2, CTime(2024, 1, 31, 23, 59, 59), CTime(2024, 2, 1, 0, 0, 0), 0},
        {3, CTime(2024, 1, 1, 0, 0, 0), CTime(2024, 12, 31, 23, 59, 59), 1},
        {3, CTime(2024, 12, 31, 23, 59, 59), CTime(2025, 1, 1, 0, 0, 0), 0},
        {4, CTime(2024, 1, 1, 0, 0, 0), CTime(2024, 1, 1, 0, 0, 0), 0},
        // Times of a damaged file: years near 2^31 and the ends of the count.
        {3, CTime(kYear2Pow31), CTime(kYear2Pow31), 0},
        {1, CTime(INT64_MAX), CTime(2024, 1, 1, 0, 0, 0), 0},
        {0, CTime(INT64_MIN), CTime(INT64_MIN), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSamePeriod(c.period, c.a, c.b), c.same) << c.period << " " << c.a.GetTime() << " " << c.b.GetTime();
}

class HistoryIndexFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* d : {"HistLog", "HistLog/Daily", "HistLog/Weekly", "HistLog/Daily/Sensor"})
            std::filesystem::create_directory(d);
    }
    const std::filesystem::path daily = "HistLog/Daily/S1.dat";
    const std::filesystem::path dailyIdx = "HistLog/Daily/S1.idx";
};

TEST_F(HistoryIndexFiles, DailyRunsFastPathAndNewPeriods)
{
    std::vector<CTime> times = Spread(CTime(2024, 3, 30, 0, 0, 0), 40);
    for (CTime t : Spread(CTime(2024, 3, 31, 0, 0, 0), 35, 480))  // the 23-hour day
        times.push_back(t);
    for (CTime t : Spread(CTime(2024, 4, 1, 0, 0, 0), 25))
        times.push_back(t);
    WriteFile(daily, Header("1.10") + Records(times));
    RebuildHistoryIndex(kPeriodDaily, daily);
    EXPECT_EQ(ReadFile(dailyIdx),
              Entries({{Day(2024, 3, 30), 0, 40}, {Day(2024, 3, 31), 40, 35}, {Day(2024, 4, 1), 75, 25}}));

    // One more record of the same day rewrites the last entry only.
    WriteFile(daily, ReadFile(daily) + Records({CTime(2024, 4, 1, 20, 0, 0)}));
    RebuildHistoryIndex(kPeriodDaily, daily);
    EXPECT_EQ(ReadFile(dailyIdx),
              Entries({{Day(2024, 3, 30), 0, 40}, {Day(2024, 3, 31), 40, 35}, {Day(2024, 4, 1), 75, 26}}));

    // Records of the old day appended with those of a new day: the old entry
    // is completed, the new one follows.
    WriteFile(daily, ReadFile(daily)
                         + Records({CTime(2024, 4, 1, 21, 0, 0), CTime(2024, 4, 2, 8, 0, 0),
                                    CTime(2024, 4, 2, 9, 0, 0), CTime(2024, 4, 4, 9, 0, 0)}));
    RebuildHistoryIndex(kPeriodDaily, daily);
    EXPECT_EQ(ReadFile(dailyIdx), Entries({{Day(2024, 3, 30), 0, 40},
                                           {Day(2024, 3, 31), 40, 35},
                                           {Day(2024, 4, 1), 75, 27},
                                           {Day(2024, 4, 2), 102, 2},
                                           {Day(2024, 4, 4), 104, 1}}));
}

TEST_F(HistoryIndexFiles, WeeklyAndThreePhaseAndDamagedIndexes)
{
    // Saturday to Monday: the Sunday begins a new week. "2.00" records are 84 bytes.
    const std::filesystem::path weekly = "HistLog/Weekly/T3.dat";
    WriteFile(weekly, Header("2.00")
                          + Records({CTime(2024, 3, 30, 10, 0, 0), CTime(2024, 3, 30, 11, 0, 0),
                                     CTime(2024, 3, 31, 10, 0, 0), CTime(2024, 4, 1, 10, 0, 0)},
                                    84));
    RebuildHistoryIndex(kPeriodWeekly, weekly);
    EXPECT_EQ(ReadFile("HistLog/Weekly/T3.idx"), Entries({{Day(2024, 3, 30), 0, 2}, {Day(2024, 3, 31), 2, 2}}));

    // Indexes that do not fit their data are built anew.
    WriteFile(daily, Header("1.10") + Records(Spread(CTime(2024, 5, 1, 0, 0, 0), 3)));
    const std::string fresh = Entries({{Day(2024, 5, 1), 0, 3}});
    for (const std::string& bad : {Entries({{Day(2024, 5, 1), 0, 500}}), Entries({{Day(2024, 5, 1), 7, 0}}),
                                   fresh.substr(0, 12), std::string()}) {
        WriteFile(dailyIdx, bad);
        RebuildHistoryIndex(kPeriodDaily, daily);
        EXPECT_EQ(ReadFile(dailyIdx), fresh);
    }
    // A file of no records gets no index; an old one stays.
    WriteFile(daily, Header("1.10") + "partial");
    WriteFile(dailyIdx, "old");
    RebuildHistoryIndex(kPeriodDaily, daily);
    EXPECT_EQ(ReadFile(dailyIdx), "old");
}

TEST_F(HistoryIndexFiles, EveryEntryIsCheckedAndAWrongOneRebuildsTheIndex)
{
    std::vector<CTime> times = Spread(CTime(2024, 3, 30, 0, 0, 0), 4);
    for (CTime t : Spread(CTime(2024, 4, 1, 0, 0, 0), 3))
        times.push_back(t);
    WriteFile(daily, Header("1.10") + Records(times));
    const std::string fresh = Entries({{Day(2024, 3, 30), 0, 4}, {Day(2024, 4, 1), 4, 3}});
    const int64_t d1 = Day(2024, 3, 30), d2 = Day(2024, 4, 1);
    struct Case {
        const char* name;
        std::vector<HistIndexEntry> entries;
    } cases[] = {
        {"a gap before the last", {{d1, 0, 2}, {d2, 4, 3}}},
        {"an overlap", {{d1, 0, 5}, {d2, 4, 3}}},
        {"an empty entry in the middle", {{d1, 0, 4}, {d1, 4, 0}, {d2, 4, 3}}},
        {"a negative count", {{d1, 0, 6}, {d1, 6, -2}, {d2, 4, 3}}},
        {"the first not at record 0", {{d1, 1, 3}, {d2, 4, 3}}},
        {"a start outside any calendar", {{kYear2Pow31, 0, 4}, {d2, 4, 3}}},
        {"a last entry of no records", {{d1, 0, 4}, {d2, 7, 0}}},
        {"a lone last entry of no records", {{d1, 7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dailyIdx, Entries(c.entries));
        RebuildHistoryIndex(kPeriodDaily, daily);
        EXPECT_EQ(ReadFile(dailyIdx), fresh);
    }
}

TEST_F(HistoryIndexFiles, RepairCutsAPartialRecordOnly)
{
    struct Case {
        std::string content;
        size_t after;
    } cases[] = {
        {Header("1.10") + std::string(480 + 20, 'r'), 544},
        {Header("1.10") + std::string(480, 'r'), 544},
        {Header("2.00") + std::string(168 + 83, 'r'), 64 + 168},
        {Header("2.00") + std::string(40, 'r'), 64},
        {Header("1.10").substr(0, 30), 30},               // shorter than its header
        {Header("3.00") + std::string(50, 'r'), 114},     // a version we do not know
    };
    for (const Case& c : cases) {
        WriteFile(daily, c.content);
        RepairHistoryFile(daily);
        EXPECT_EQ(ReadFile(daily), c.content.substr(0, c.after));
    }
    for (const auto& e : std::filesystem::directory_iterator("HistLog/Daily"))
        EXPECT_TRUE(e.path() == daily || e.is_directory()) << e.path();
}

TEST_F(HistoryIndexFiles, RecordsDatedOutside2000To2100AreRemovedByTheRepair)
{
    const std::vector<CTime> good = Spread(CTime(2024, 5, 1, 0, 0, 0), 4);
    const std::string tail = Records({good[3]}, 48, 3);
    struct Case {
        const char* name;
        std::string records;
        std::string index;  // before the pass
    } cases[] = {
        {"in the middle", Records({good[0], good[1]}) + Records({CTime(kYear2Pow31)}, 48, 9) + Records({good[2]}, 48, 2)
                              + tail, ""},
        {"the newest, on the fast path", Records({good[0], good[1], good[2]})
                                             + Records({CTime(INT64_MIN)}, 48, 9) + tail.substr(0, 20),
         Entries({{Day(2024, 5, 1), 0, 3}})},
        {"before 2000 and after 2100", Records({CTime(1999, 12, 31, 23, 59, 59), good[0]}, 48, 8)
                                          .substr(0, 48) + Records({good[0], good[1], good[2]})
                                          + Records({CTime(2100, 1, 1, 0, 0, 1)}, 48, 9),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("corvanta.log");
        WriteFile(daily, Header("1.10") + c.records);
        WriteFile(dailyIdx, c.index);
        MaintainHistoryPeriod(kPeriodDaily, std::filesystem::current_path());
        std::string data = ReadFile(daily);
        ASSERT_EQ((data.size() - 64) % 48, 0u);
        const size_t n = (data.size() - 64) / 48;
        ASSERT_GE(n, 3u);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(At<int16_t>(data, 64 + 48 * i + 8), static_cast<int16_t>(i)) << i;  // the good ones, in order
        EXPECT_EQ(ReadFile(dailyIdx), Entries({{Day(2024, 5, 1), 0, static_cast<int32_t>(n)}}));
        EXPECT_NE(ReadFile("corvanta.log").find("HistLog/Daily/S1.dat held "), std::string::npos);
    }
}

// A backup file's index is built anew by the graphs with the upkeep's repair:
// the records after one dated outside the record range stay reachable.
TEST_F(HistoryIndexFiles, ABackupIndexIsBuiltAnewWithTheUpkeepsRepair)
{
    const std::filesystem::path root = std::filesystem::current_path();
    const std::filesystem::path backup = "HistLog/Backup/B1/Daily/A1.dat";
    std::filesystem::create_directories(backup.parent_path());
    const std::vector<CTime> day1 = Spread(CTime(2024, 5, 1, 0, 0, 0), 2);
    const std::vector<CTime> day2 = Spread(CTime(2024, 5, 2, 0, 0, 0), 2);
    WriteFile(backup, Header("1.10") + Records(day1) + Records({CTime(kYear2Pow31)}, 48, 9) + Records(day2, 48, 2)
                          + std::string(20, 'r'));
    const std::filesystem::path index = CRecordFile::IndexPath(backup);
    WriteFile(index, Entries({{Day(2024, 5, 1), 0, 5}}));
    ASSERT_TRUE(CHistReader::RebuildIndex(root, kPeriodDaily, backup));
    const std::string data = ReadFile(backup);
    ASSERT_EQ(data.size(), 64u + 4 * 48);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(At<int16_t>(data, 64 + 48 * i + 8), static_cast<int16_t>(i)) << i;
    EXPECT_EQ(ReadFile(index), Entries({{Day(2024, 5, 1), 0, 2}, {Day(2024, 5, 2), 2, 2}}));
    const std::string log = ReadFile("corvanta.log");
    EXPECT_NE(log.find("A1.dat ended in a partial record: 20 bytes cut"), std::string::npos) << log;
    EXPECT_NE(log.find("A1.dat held 1 records dated outside"), std::string::npos) << log;

    // Built from the first record, as before: an index the upkeep's fast path
    // left (a week dated at its newest record's midnight) is not read.
    const std::filesystem::path weekly = "HistLog/Backup/B1/Weekly/A2.dat";
    std::filesystem::create_directories(weekly.parent_path());
    WriteFile(weekly, Header("1.10") + Records({CTime(2024, 4, 29, 10, 0, 0), CTime(2024, 4, 30, 10, 0, 0)}));
    WriteFile(CRecordFile::IndexPath(weekly), Entries({{Day(2024, 4, 30), 0, 2}}));
    ASSERT_TRUE(CHistReader::RebuildIndex(root, kPeriodWeekly, weekly));
    EXPECT_EQ(ReadFile(CRecordFile::IndexPath(weekly)), Entries({{Day(2024, 4, 29), 0, 2}}));

    // A file that is not a history file of ours is left as it is, without an index.
    const std::filesystem::path foreign = "HistLog/Backup/B1/Daily/notes.dat";
    const std::string text = std::string(64, 'x') + Records(day1) + "tail";
    WriteFile(foreign, text);
    EXPECT_FALSE(CHistReader::RebuildIndex(root, kPeriodDaily, foreign));
    EXPECT_EQ(ReadFile(foreign), text);
    EXPECT_FALSE(std::filesystem::exists(CRecordFile::IndexPath(foreign)));
}

TEST_F(HistoryIndexFiles, UpkeepPassAndStartUpCleanUp)
{
    WriteFile(daily, Header("1.10") + Records(Spread(CTime(2024, 5, 1, 0, 0, 0), 3)) + "torn");
    WriteFile("HistLog/Daily/S1.dat.tmp", "left by a crash");
    WriteFile("HistLog/Daily/Sensor/D1.idx", "sensor index");
    MaintainHistoryPeriod(kPeriodDaily, std::filesystem::current_path());
    EXPECT_EQ(ReadFile(daily).size(), 64u + 3 * 48);
    EXPECT_EQ(ReadFile(dailyIdx), Entries({{Day(2024, 5, 1), 0, 3}}));
    EXPECT_FALSE(std::filesystem::exists("HistLog/Daily/S1.dat.tmp"));

    WriteFile("HistLog/Weekly/S1.idx", "x");
    auto doc = std::make_unique<CCorvantaDoc>();  // deletes every history index
    EXPECT_FALSE(std::filesystem::exists(dailyIdx));
    EXPECT_FALSE(std::filesystem::exists("HistLog/Weekly/S1.idx"));
    EXPECT_EQ(ReadFile("HistLog/Daily/Sensor/D1.idx"), "sensor index");
}

// A power cut can leave a data file of zero bytes where its header (and
// records) belonged: it is set aside under a name no reader takes for a data
// file, and recording goes on in a new one.
TEST_F(HistoryIndexFiles, AFileWhoseHeaderWasLostIsSetAsideByTheNextAppend)
{
    const std::string record = Records({CTime(2024, 5, 1, 10, 0, 0)});
    const std::string sensor = "HistLog/Daily/Sensor/D1.dat";
    struct Case {
        const char* name;
        std::string path, content;
        std::string taken;  // an older file already set aside
        std::string aside;  // the name it gets
    } cases[] = {
        {"544 zero bytes", daily.string(), std::string(544, '\0'), "", "S1.dat.noheader"},
        {"zero header, whole records after it", daily.string(), std::string(64, '\0') + record + record, "",
         "S1.dat.noheader"},
        {"shorter than a header", daily.string(), std::string(30, '\0'), "", "S1.dat.noheader"},
        {"a second time", daily.string(), std::string(112, '\0'), "S1.dat.noheader", "S1.dat.noheader2"},
        {"sensor file", sensor, std::string(42, '\0'), "", "D1.dat.noheader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = c.path;
        const std::filesystem::path folder = path.parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                std::filesystem::remove(entry.path());
        std::filesystem::remove("corvanta.log");
        WriteFile(path, c.content);
        WriteFile(CRecordFile::IndexPath(path), Entries({{Day(2024, 5, 1), 0, 9}}));
        if (!c.taken.empty())
            WriteFile(folder / c.taken, "older");
        const bool isSensor = c.path == sensor;
        std::string why;
        if (isSensor) {
            const SensorSample s{CTime(2024, 5, 1, 10, 0, 0), 1, 2, 3, 4};
            EXPECT_EQ(CSensorFile::Append(std::filesystem::current_path(), path, s, &why), 0) << why;
            EXPECT_EQ(ReadFile(path).substr(0, 10), "SenDataV11");
            EXPECT_EQ(ReadFile(path).size(), 10u + 16u);
        } else {
            HistRecord r{};
            r.time = CTime(2024, 5, 1, 10, 0, 0);
            EXPECT_TRUE(CHistoryFile::Append(std::filesystem::current_path(), path, false, r, &why)) << why;
            EXPECT_EQ(ReadFile(path), Header("1.10") + record.substr(0, 8) + std::string(40, '\0'));
        }
        EXPECT_EQ(ReadFile(folder / c.aside), c.content);
        if (!c.taken.empty()) {
            EXPECT_EQ(ReadFile(folder / c.taken), "older");
        }
        EXPECT_FALSE(std::filesystem::exists(CRecordFile::IndexPath(path)));  // it described the lost file
        const std::string line = CTraceLog::FileName(std::filesystem::current_path(), path)
                                 + " had lost its header: kept as " + c.aside + ", a new file begins\n";
        EXPECT_EQ(Count(ReadFile("corvanta.log"), line), 1u) << ReadFile("corvanta.log");
    }
}

TEST_F(HistoryIndexFiles, TheUpkeepSetsAsideAFileWhoseHeaderWasLost)
{
    const std::string lost = std::string(64, '\0') + Records(Spread(CTime(2024, 5, 1, 0, 0, 0), 10));
    WriteFile(daily, lost);
    WriteFile(dailyIdx, Entries({{Day(2024, 5, 1), 0, 10}}));
    WriteFile("HistLog/Weekly/S1.dat", "someone else's file");  // not ours: left alone
    for (int p : {kPeriodDaily, kPeriodWeekly})
        MaintainHistoryPeriod(p, std::filesystem::current_path());
    EXPECT_FALSE(std::filesystem::exists(daily));
    EXPECT_FALSE(std::filesystem::exists(dailyIdx));
    EXPECT_EQ(ReadFile("HistLog/Daily/S1.dat.noheader"), lost);
    EXPECT_EQ(ReadFile("HistLog/Weekly/S1.dat"), "someone else's file");
    EXPECT_EQ(Count(ReadFile("corvanta.log"),
                    "HistLog/Daily/S1.dat had lost its header: kept as S1.dat.noheader, a new file begins\n"),
              1u);
    // Later passes take the file set aside for no data file.
    MaintainHistoryPeriod(kPeriodDaily, std::filesystem::current_path());
    EXPECT_EQ(ReadFile("HistLog/Daily/S1.dat.noheader"), lost);
    EXPECT_FALSE(std::filesystem::exists("HistLog/Daily/S1.dat.noheader.idx"));

    // Recording goes on in a new file, indexed as any other.
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = AddInverter(*doc, "S1");
    ASSERT_EQ(Store(*doc, inv, Sample(CTime(2024, 5, 2, 10, 0, 0))), 1u);
    EXPECT_EQ(ReadFile(daily).size(), 64u + 48u);
    MaintainHistoryPeriod(kPeriodDaily, std::filesystem::current_path());
    EXPECT_EQ(ReadFile(dailyIdx), Entries({{Day(2024, 5, 2), 0, 1}}));
}

TEST_F(HistoryIndexFiles, ASensorFileTagCutShortIsCompletedAndAForeignFileLeftAlone)
{
    const SensorSample s{CTime(2024, 5, 1, 10, 0, 0), 1, 2, 3, 4};
    const std::filesystem::path path = "HistLog/Daily/Sensor/D1.dat";
    struct Case {
        std::string content;
        int32_t index;  // -1: refused
    } cases[] = {{"S", 0}, {"SenDataV1", 0}, {"SenDataV11", 0}, {"someone else's", -1}, {"SenDataV12", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteFile(path, c.content);
        EXPECT_EQ(CSensorFile::Append(std::filesystem::current_path(), path, s), c.index);
        if (c.index < 0) {
            EXPECT_EQ(ReadFile(path), c.content);
            continue;
        }
        const std::string file = ReadFile(path);
        ASSERT_EQ(file.size(), 10u + 16u);
        EXPECT_EQ(file.substr(0, 10), "SenDataV11");
        EXPECT_EQ(CSensorFile::Decode(reinterpret_cast<const uint8_t*>(file.data()) + 10).time, s.time);
    }
}

TEST_F(HistoryIndexFiles, IndexAndSensorWritesThatFailAreTracedOnce)
{
    WriteFile(daily, Header("1.10") + Records(Spread(CTime(2024, 5, 1, 0, 0, 0), 3)));
    std::filesystem::create_directory("HistLog/Daily/S1.idx.tmp");  // the index cannot be replaced
    for (int pass = 0; pass < 2; ++pass)
        MaintainHistoryPeriod(kPeriodDaily, std::filesystem::current_path());
    EXPECT_EQ(Count(ReadFile("corvanta.log"), "HistLog/Daily/S1.idx not written: cannot be written (Is a directory)\n"),
              1u);

    auto doc = std::make_unique<CCorvantaDoc>();
    DluRecord& dlu = doc->dlus[0];
    platform::CopyField(dlu.serial, "D9");
    std::filesystem::create_directory("HistLog/Daily/Sensor/D9.dat");
    for (int i = 0; i < 2; ++i) {
        SensorSample s{CTime(2024, 5, 1, 10, 0, 0) + 600 * i, 1, 2, 3, 4};
        doc->StoreSensorSample(&dlu, &s);
    }
    const std::string log = ReadFile("corvanta.log");
    const std::string line = "HistLog/Daily/Sensor/D9.dat cannot be opened (Is a directory): sensor records of D9 not recorded\n";
    EXPECT_EQ(Count(log, line), 1u) << log;
}

TEST_F(HistoryIndexFiles, ARepairThatCannotBeWrittenIsTracedWithTheSystemsReason)
{
    const std::string torn = Header("1.10") + Records(Spread(CTime(2024, 5, 1, 0, 0, 0), 2)) + "torn";
    WriteFile(daily, torn);
    std::filesystem::create_directory("HistLog/Daily/S1.dat.tmp");  // the rewrite cannot be made
    MaintainHistoryPeriod(kPeriodDaily, std::filesystem::current_path());
    EXPECT_EQ(ReadFile(daily), torn);
    EXPECT_EQ(Count(ReadFile("corvanta.log"),
                    "HistLog/Daily/S1.dat is damaged and cannot be rewritten (Is a directory)\n"),
              1u)
        << ReadFile("corvanta.log");
}

TEST_F(HistoryIndexFiles, SensorIndexAndWriter)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    auto sample = [](CTime t, int16_t v) { return SensorSample{t, v, -9999, v, static_cast<int16_t>(-v)}; };
    std::string file = "SenDataV11";
    for (CTime t : {CTime(2024, 5, 1, 10, 0, 0), CTime(2024, 5, 1, 11, 0, 0), CTime(2024, 5, 2, 9, 0, 0)}) {
        char r[16];
        SensorSample s = sample(t, 5);
        std::memcpy(r, &s, 16);
        file.append(r, 16);
    }
    WriteFile("HistLog/Daily/Sensor/D1.dat", file + "part");
    doc->RebuildSensorIndex(kPeriodDaily, "HistLog/Daily/Sensor/D1.dat");
    EXPECT_EQ(ReadFile("HistLog/Daily/Sensor/D1.idx"), Entries({{Day(2024, 5, 1), 0, 2}, {Day(2024, 5, 2), 2, 1}}));
    // An appended record is indexed only after every entry before it fits.
    std::string more;
    {
        char r[16];
        SensorSample s = sample(CTime(2024, 5, 2, 10, 0, 0), 6);
        std::memcpy(r, &s, 16);
        more.assign(r, 16);
    }
    WriteFile("HistLog/Daily/Sensor/D1.dat", file + more);
    WriteFile("HistLog/Daily/Sensor/D1.idx", Entries({{Day(2024, 5, 1), 0, 5}, {Day(2024, 5, 2), 2, 1}}));
    doc->UpdateSensorIndex(kPeriodDaily, "HistLog/Daily/Sensor/D1.dat", 3);
    EXPECT_EQ(ReadFile("HistLog/Daily/Sensor/D1.idx"), Entries({{Day(2024, 5, 1), 0, 2}, {Day(2024, 5, 2), 2, 2}}));
    WriteFile("HistLog/Daily/Sensor/D2.dat", "SenDataV11");
    doc->RebuildSensorIndex(kPeriodDaily, "HistLog/Daily/Sensor/D2.dat");
    EXPECT_EQ(ReadFile("HistLog/Daily/Sensor/D2.idx"), "");

    // The writer: one daily record per 180 s with the means since the last one.
    DluRecord& dlu = doc->dlus[0];
    platform::CopyField(dlu.serial, "D9");
    const CTime t0(2024, 5, 1, 10, 0, 0);
    const int16_t values[] = {10, 20, 31, 40, 50, 60, 70};  // every 60 s
    for (int i = 0; i < 8; ++i) {
        SensorSample s = i < 7 ? sample(t0 + 60 * i, values[i]) : sample(t0 + 360, 99);  // the last replaces the newest
        doc->StoreSensorSample(&dlu, &s);
    }
    std::string data = ReadFile("HistLog/Daily/Sensor/D9.dat");
    ASSERT_EQ(data.size(), 10u + 3 * 16);
    EXPECT_EQ(data.substr(0, 10), "SenDataV11");
    auto rec = [&](int i) { return CSensorFile::Decode(reinterpret_cast<const uint8_t*>(data.data()) + 10 + 16 * i); };
    EXPECT_EQ(rec(0).time, t0);
    EXPECT_EQ(rec(0).irradiance1, 10);
    EXPECT_EQ(rec(1).time, t0 + 180);
    EXPECT_EQ(rec(1).irradiance1, (20 + 31 + 40) / 3);
    EXPECT_EQ(rec(1).irradiance2, -9999);
    EXPECT_EQ(rec(1).temperature2, -(20 + 31 + 40) / 3);
    EXPECT_EQ(rec(2).time, t0 + 360);
    EXPECT_EQ(rec(2).irradiance1, (50 + 60 + 70) / 3);
    EXPECT_EQ(dlu.sensorCount, 7);
    EXPECT_EQ(dlu.sensors[6].irradiance1, 99);
    EXPECT_EQ(ReadFile("HistLog/Daily/Sensor/D9.idx"), Entries({{Day(2024, 5, 1), 0, 3}}));
}

TEST_F(HistoryIndexFiles, DailyPeakOfToday)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = AddInverter(*doc, "S1");
    HistRecord peak;
    doc->GetDailyPeak(inv, &peak);
    EXPECT_EQ(peak.time, CTime(0));

    InvSample s = Sample(CTime(2024, 5, 1, 12, 0, 0));
    s.Pac = 777;
    ASSERT_EQ(Store(*doc, inv, s), 1u);
    std::filesystem::remove(dailyIdx);
    doc->GetDailyPeak(inv, &peak);  // no index: the newest sample
    EXPECT_EQ(peak.Pac, 777);

    const CTime today = CHistoryIndex::Midnight(CTime::GetCurrentTime());
    HistRecord records[3] = {};
    const int16_t temps[3] = {-50, 120, 30};
    const uint16_t pac[3] = {100, 90, 300};
    const uint32_t eToday[3] = {5, 9, 7};
    std::string bytes;
    for (int i = 0; i < 3; ++i) {
        records[i].time = today + i;
        records[i].temperature = temps[i];
        records[i].Pac = pac[i];
        records[i].EToday = eToday[i];
        records[i].Vpv = static_cast<uint16_t>(1000 - i);
        std::string r(48, '\0');
        CHistoryFile::Encode(records[i], 48, reinterpret_cast<uint8_t*>(r.data()));
        bytes += r;
    }
    WriteFile(daily, Header("1.10") + Records({CTime(2024, 5, 1, 12, 0, 0)}) + bytes);
    RebuildHistoryIndex(kPeriodDaily, daily);
    doc->GetDailyPeak(inv, &peak);
    EXPECT_EQ(peak.time, today);
    EXPECT_EQ(peak.temperature, 120);
    EXPECT_EQ(peak.Pac, 300);
    EXPECT_EQ(peak.EToday, 9u);
    EXPECT_EQ(peak.Vpv, 1000);  // the first record's
}

} // namespace
