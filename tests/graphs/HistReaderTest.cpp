// The history graphs' readers against small history and index files: the
// range of a period found or missing, counts from a damaged file checked,
// a backup index rebuilt, and the group graph's period of an entry.
#include <gtest/gtest.h>

#include "plant/store/HistReader.h"
#include "graphs/InvGraphView.h"
#include "graphs/InvGrpGraphView.h"
#include "plant/store/SensorFile.h"
#include "tests/graphs/HistGraphFixture.h"

using namespace histgraph_test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSerial = "A1234567";

// Ten daily entries, 1 to 10 June 2025, of 30 records each, from 08:00 every 10 minutes.
std::vector<CTime> TenDays()
{
    std::vector<CTime> times;
    for (int day = 1; day <= 10; ++day)
        for (CTime t : Every(CTime(2025, 6, day, 8, 0, 0), 600, 30))
            times.push_back(t);
    return times;
}

class Readers : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = host.doc->RootDir();
        data = CHistoryFile::DataPath(root, kPeriodDaily, SerialBytesOfText(kSerial));
        index = CRecordFile::IndexPath(data);
        host.view->SetDevice(kSerial);
    }
    void WriteDays()
    {
        const auto times = TenDays();
        WriteRecords(root, data, times);
        ASSERT_TRUE(CHistoryIndex::Write(index, IndexOf(kPeriodDaily, times)));
    }
    void Dates(int fromDay, int toDay)
    {
        host.view->Settings().start = CTime(2025, 6, fromDay, 13, 0, 0);
        host.view->Settings().end = CTime(2025, 6, toDay, 13, 0, 0);
    }
    ViewHost<CInvGraphView> host;
    fs::path root, data, index;
};

TEST_F(Readers, RangeOfThePeriodFoundOrMissing)
{
    WriteDays();
    const struct {
        int from, to;
        int first, last;
    } cases[] = {
        {3, 10, 2, 9},   // the entries of 3 to 10 June; opens on the 10th
        {11, 12, 0, 9},  // nothing at or after the start: the whole index
        {1, 4, 0, 3},    // the range reaches the entry of the end day
    };
    for (const auto& c : cases) {
        Dates(c.from, c.to);
        ASSERT_TRUE(host.view->FindIndexRange());
        EXPECT_EQ(host.view->FirstEntry(), c.first) << c.from;
        EXPECT_EQ(host.view->LastEntry(), c.last) << c.from;
        EXPECT_EQ(host.view->CurrentEntry(), c.last) << c.from;
    }
    host.view->SetCurrentEntry(-1);
    Dates(3, 10);
    ASSERT_TRUE(host.view->LoadPeriodData());
    ASSERT_EQ(host.view->RecordCount(), 30);
    EXPECT_EQ(host.view->Records()[0].time, CTime(2025, 6, 10, 8, 0, 0));
    EXPECT_EQ(host.view->Records()[0].Pac, 100 + 270);
    // Prev steps back day by day down to the range's first entry.
    for (int day = 9; day >= 3; --day) {
        host.view->OnPrev();
        EXPECT_EQ(host.view->Records()[0].time, CTime(2025, 6, day, 8, 0, 0));
    }
    host.view->OnPrev();
    EXPECT_EQ(host.view->CurrentEntry(), 2);
    host.view->OnNext();
    EXPECT_EQ(host.view->Records()[0].time, CTime(2025, 6, 4, 8, 0, 0));
    // The same entry again brings nothing new; a count of 0 forces the load.
    EXPECT_FALSE(host.view->LoadPeriodData());
    host.view->SetRecordCount(0);
    EXPECT_TRUE(host.view->LoadPeriodData());
}

TEST_F(Readers, NoIndexNoDevice)
{
    EXPECT_FALSE(host.view->FindIndexRange());
    EXPECT_FALSE(host.view->LoadPeriodData());
    WriteDays();
    host.view->SetDevice("");
    EXPECT_FALSE(host.view->LoadPeriodData());
}

TEST_F(Readers, CountsFromTheFileAreChecked)
{
    const auto times = Every(CTime(2025, 6, 1, 8, 0, 0), 60, 5);
    WriteRecords(root, data, times);
    // Half a record at the end, as a writer cut short leaves it.
    {
        platform::BinaryFile f(data, platform::BinaryFile::kReadWrite);
        const char junk[20] = {};
        ASSERT_TRUE(f.WriteAt(f.Size(), junk, sizeof junk));
    }
    const struct {
        HistIndexEntry entry;
        int loaded;
    } cases[] = {
        {{times[0].GetTime(), 0, 10}, 5},          // more than the file holds
        {{times[0].GetTime(), 3, 4}, 2},           // runs past the end
        {{times[0].GetTime(), 0, -7}, 0},          // negative
        {{times[0].GetTime(), 9, 2}, 0},           // starts beyond the end
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CHistoryIndex::Write(index, {c.entry}));
        host.view->SetCurrentEntry(0);
        host.view->SetRecordCount(-1);
        host.view->LoadPeriodData();
        EXPECT_EQ(host.view->RecordCount(), c.loaded) << c.entry.first << " " << c.entry.count;
    }
    // A header that is not a history file's is refused.
    testing_support::WriteFile(data, std::string(64, 'x') + std::string(48 * 3, '\0'));
    ASSERT_TRUE(CHistoryIndex::Write(index, {{times[0].GetTime(), 0, 3}}));
    host.view->SetRecordCount(0);
    EXPECT_FALSE(host.view->LoadPeriodData());
    EXPECT_EQ(host.view->RecordCount(), 0);
}

// Times a damaged file may hold: far outside any calendar, or just outside
// the record range (built after the test main has pinned the time zone).
std::vector<CTime> Damaged()
{
    return {CTime(int64_t{1} << 62), CTime(INT64_MIN), CTime(INT64_MAX),
            CTime(67767976233532800),  // the first second of year 2^31
            CTime(1999, 12, 31, 23, 59, 59), CTime(2100, 1, 1, 0, 0, 1)};
}

TEST_F(Readers, RecordsDatedOutsideTheRecordRangeNeverReachAGraph)
{
    // Good records of one day with the damaged ones among them.
    const std::vector<CTime> damaged = Damaged();
    const auto good = Every(CTime(2025, 6, 1, 8, 0, 0), 600, int(damaged.size()) + 1);
    std::vector<CTime> times;
    for (size_t k = 0; k < good.size(); ++k) {
        times.push_back(good[k]);
        if (k < damaged.size())
            times.push_back(damaged[k]);
    }
    WriteRecords(root, data, times);
    ASSERT_TRUE(CHistoryIndex::Write(index, {{CTime(2025, 6, 1, 0, 0, 0).GetTime(), 0, int32_t(times.size())}}));
    std::vector<HistRecord> records;
    ASSERT_EQ(CHistReader::LoadRecords(root, data, 0, int32_t(times.size()), &records), int(good.size()));
    for (size_t k = 0; k < good.size(); ++k) {
        EXPECT_EQ(records[k].time, good[k]) << k;
        EXPECT_EQ(records[k].Pac, 100 + 2 * k) << k;  // the records as written, in order
    }

    // The view loads and draws them on its every scale.
    host.view->SetCurrentEntry(0);
    for (int scale = kPeriodDaily; scale <= kPeriodYearly; ++scale) {
        host.view->Settings().scale = scale;
        if (scale != kPeriodDaily)
            fs::copy_file(data, CHistoryFile::DataPath(root, scale, SerialBytesOfText(kSerial)));
        ASSERT_TRUE(CHistoryIndex::Write(CRecordFile::IndexPath(CHistoryFile::DataPath(root, scale, SerialBytesOfText(kSerial))),
                                         {{CTime(2025, 6, 1, 0, 0, 0).GetTime(), 0, int32_t(times.size())}}));
        host.view->SetRecordCount(0);
        ASSERT_TRUE(host.view->LoadPeriodData());
        EXPECT_EQ(host.view->RecordCount(), int(good.size()));
        host.view->SetRecordCount(0);
        host.view->Reload(true);
    }

    // A sensor file the same.
    const fs::path sensor = CSensorFile::Path(root, kPeriodDaily, SerialBytesOfText("D1"));
    fs::create_directories(sensor.parent_path());
    for (size_t k = 0; k < times.size(); ++k)
        ASSERT_EQ(CSensorFile::Append(root, sensor, {times[k], int16_t(k), 0, 0, 0}), int32_t(k));
    std::vector<SensorSample> samples;
    ASSERT_EQ(CHistReader::LoadSensors(root, sensor, 0, int32_t(times.size()), &samples), int(good.size()));
    for (size_t k = 0; k < good.size(); ++k) {
        EXPECT_EQ(samples[k].time, good[k]) << k;
        EXPECT_EQ(samples[k].irradiance1, int16_t(2 * k)) << k;
    }
}

TEST_F(Readers, AnIndexEntryDatedOutsideTheRecordRangeEndsTheEntries)
{
    WriteDays();
    std::vector<HistIndexEntry> entries = IndexOf(kPeriodDaily, TenDays());
    for (CTime damaged : Damaged()) {
        SCOPED_TRACE(damaged.GetTime());
        std::vector<HistIndexEntry> written = entries;
        written[3].start = damaged.GetTime();
        ASSERT_TRUE(CHistoryIndex::Write(index, written));
        std::vector<HistIndexEntry> read;
        ASSERT_TRUE(CHistReader::ReadEntries(root, index, &read));
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[2].start, entries[2].start);
        HistIndexEntry entry{};
        EXPECT_FALSE(CHistReader::ReadEntry(root, index, 3, &entry));
        ASSERT_TRUE(CHistReader::ReadEntry(root, index, 4, &entry));  // numbers stay those of the file
        EXPECT_EQ(entry.start, entries[4].start);
        // The view finds its range among the entries before it.
        Dates(1, 10);
        ASSERT_TRUE(host.view->FindIndexRange());
        EXPECT_EQ(host.view->LastEntry(), 2);
    }
}

TEST_F(Readers, LoadIsCutAtTheBuffer)
{
    const auto times = Every(CTime(2025, 6, 1, 0, 0, 0), 7, 12000);
    WriteRecords(root, data, times, true);
    std::vector<HistRecord> records;
    EXPECT_EQ(CHistReader::LoadRecords(root, data, 0, 12000, &records), CHistReader::kMaxRecords);
    EXPECT_EQ(records.back().PacL[1], 77);  // the three-phase part of a "2.00" record
}

TEST_F(Readers, DamagedBackupIndexIsRebuilt)
{
    const fs::path backup = root / "HistLog/Backup/B1/Daily/A123.dat";
    std::vector<CTime> times = Every(CTime(2025, 3, 29, 10, 0, 0), 3600, 3);
    for (CTime t : Every(CTime(2025, 3, 30, 10, 0, 0), 3600, 4))  // the day of the clock change
        times.push_back(t);
    for (CTime t : Every(CTime(2025, 3, 31, 10, 0, 0), 3600, 2))
        times.push_back(t);
    WriteRecords(root, backup, times);
    testing_support::WriteFile(CRecordFile::IndexPath(backup), std::string(37, '\x7f'));
    host.view->SetDevice("");
    host.view->SetBackupName("HistLog\\Backup\\B1\\Daily\\A123");
    host.view->Settings().start = CTime(2025, 3, 28, 0, 0, 0);
    host.view->Settings().end = CTime(2025, 3, 31, 0, 0, 0);
    ASSERT_TRUE(host.view->LoadPeriodData());
    std::vector<HistIndexEntry> entries;
    ASSERT_TRUE(CHistoryIndex::Read(CRecordFile::IndexPath(backup), &entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, 0);
    EXPECT_EQ(entries[1].start, CTime(2025, 3, 30, 0, 0, 0).GetTime());
    EXPECT_EQ(entries[1].count, 4);
    EXPECT_EQ(host.view->CurrentEntry(), 2);
    EXPECT_EQ(host.view->RecordCount(), 2);
    EXPECT_FALSE(fs::exists(root / "A123.idx"));
}

TEST(GroupReader, PeriodOfAnEntry)
{
    ViewHost<CInvGrpGraphView> host;
    CInvGrpGraphView& view = *host.view;
    view.SetPeriodStart(CTime(2025, 6, 11, 0, 0, 0));  // a Wednesday
    const struct {
        int scale;
        CTime entry;
        bool in;
    } cases[] = {
        {0, CTime(2025, 6, 11, 0, 0, 0), true},
        {0, CTime(2025, 6, 12, 0, 0, 0), false},
        {1, CTime(2025, 6, 8, 0, 0, 0), true},    // the Sunday before
        {1, CTime(2025, 6, 14, 23, 0, 0), true},
        {1, CTime(2025, 6, 15, 0, 0, 0), true},   // Sunday to Sunday, both ends in
        {1, CTime(2025, 6, 15, 0, 0, 1), false},
        {1, CTime(2025, 6, 7, 23, 59, 59), false},
        {2, CTime(2025, 6, 30, 0, 0, 0), true},
        {2, CTime(2025, 7, 1, 0, 0, 0), false},
        {3, CTime(2025, 1, 1, 0, 0, 0), true},
        {3, CTime(2024, 12, 31, 0, 0, 0), false},
        {4, CTime(2025, 6, 11, 0, 0, 0), false},
    };
    for (const auto& c : cases) {
        view.Settings().scale = c.scale;
        EXPECT_EQ(view.IsInPeriod(c.entry), c.in) << c.scale << " " << c.entry.GetTime();
    }
    // A damaged time is in no period, and asking does no arithmetic that overflows.
    for (int scale = kPeriodDaily; scale <= kPeriodYearly; ++scale) {
        view.Settings().scale = scale;
        for (CTime damaged : {CTime(67767000000000000), CTime(-67767000000000000), CTime(INT64_MAX)})
            EXPECT_FALSE(view.IsInPeriod(damaged)) << scale << " " << damaged.GetTime();
    }

    // The week keeps the period start's time of day at both ends.
    view.Settings().scale = 1;
    view.SetPeriodStart(CTime(2025, 6, 11, 9, 30, 0));
    EXPECT_FALSE(view.IsInPeriod(CTime(2025, 6, 8, 9, 29, 59)));
    EXPECT_TRUE(view.IsInPeriod(CTime(2025, 6, 8, 9, 30, 0)));
    EXPECT_TRUE(view.IsInPeriod(CTime(2025, 6, 15, 9, 30, 0)));
    EXPECT_FALSE(view.IsInPeriod(CTime(2025, 6, 15, 9, 30, 1)));
}

TEST(GroupReader, MemberEntryOfThePeriod)
{
    ViewHost<CInvGrpGraphView> host;
    const fs::path root = host.doc->RootDir();
    const auto times = TenDays();
    const fs::path data = CHistoryFile::DataPath(root, kPeriodDaily, SerialBytesOfText(kSerial));
    WriteRecords(root, data, times);
    ASSERT_TRUE(CHistoryIndex::Write(CRecordFile::IndexPath(data), IndexOf(kPeriodDaily, times)));
    CInvGrpGraphView::Member member;
    member.found = true;
    member.serial = kSerial;
    member.serialBytes = SerialBytesOfText(kSerial);
    host.view->SetPeriodStart(CTime(2025, 6, 4, 0, 0, 0));
    ASSERT_TRUE(host.view->LoadMemberData(member));
    ASSERT_EQ(host.view->RecordCount(), 30);
    EXPECT_EQ(host.view->Records()[0].time, CTime(2025, 6, 4, 8, 0, 0));
    host.view->SetPeriodStart(CTime(2025, 6, 12, 0, 0, 0));
    EXPECT_FALSE(host.view->LoadMemberData(member));
}

// The graph of an inverter reads the files named by its own serial bytes, not
// those of another inverter whose serial reads alike.
TEST(DeviceHistory, IsReadFromTheFilesOfItsOwnSerialBytes)
{
    const std::string sent[] = {"X\xE9" "0001", "X\xC3\xA9" "0001"};  // Windows-1252, UTF-8
    const char* names[] = {"X§E90001", "X§C3§A90001"};
    for (int current = 0; current < 2; ++current) {
        ViewHost<CInvGraphView> host;
        CCorvantaDoc& doc = *host.doc;
        for (int k = 0; k < 2; ++k) {
            InvRecord& inv = doc.inverters[doc.inverterCount++];
            NormalizeSerial(inv.serial, sent[k].data(), sent[k].size());
            DeviceSerial(inv.deviceSerial, sent[k].data(), sent[k].size());
            const auto times = Every(CTime(2025, 6, 10, 8, 0, 0), 600, 10 + 10 * k);
            const fs::path data = doc.RootDir() / "HistLog" / "Daily" / (std::string(names[k]) + ".dat");
            fs::remove(data);  // written anew for each document
            WriteRecords(doc.RootDir(), data, times);
            ASSERT_TRUE(CHistoryIndex::Write(CRecordFile::IndexPath(data), IndexOf(kPeriodDaily, times)));
        }
        doc.currentInverter = &doc.inverters[current];
        host.view->OnInitialUpdate();
        host.view->Settings().start = CTime(2025, 6, 10, 0, 0, 0);
        host.view->Settings().end = CTime(2025, 6, 10, 13, 0, 0);
        ASSERT_TRUE(host.view->FindIndexRange()) << current;
        host.view->SetCurrentEntry(-1);
        ASSERT_TRUE(host.view->LoadPeriodData()) << current;
        EXPECT_EQ(host.view->RecordCount(), 10 + 10 * current);
    }
}

} // namespace
