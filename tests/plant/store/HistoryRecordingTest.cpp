#include <gtest/gtest.h>

#include <vector>

#include "plant/CorvantaDoc.h"
#include "tests/plant/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

using namespace store_test;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

CTime T0() { return CTime(2024, 7, 1, 10, 0, 0); }

std::string Header(const char* version)
{
    return std::string("Log File00000000") + version + std::string(44, '0');
}

InvSample FullSample(CTime t)
{
    InvSample s = Sample(t, 1, 7);
    s.temperature = -15;
    s.Vpv = 3800;
    s.Vpv1 = 6000;
    s.Vpv2 = 3100;
    s.Vpv3 = 3200;
    s.Iac = 45;
    s.Vac = 2301;
    s.Fac = 5002;
    s.Pac = 1234;
    s.ETotal = 0x12345678;
    s.hTotal = 0x00010002;
    s.EToday = 70000;
    s.Ipv1 = 5000;
    s.Ipv2 = 22;
    s.Ipv3 = 23;
    return s;
}

TEST(HistoryRecording, FirstSampleWritesEveryPeriodFileByteForByte)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    for (const char* dir : {"HistLog/log", "HistLog/Backup", "HistLog/Yearly/Sensor"})
        EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
    InvRecord* one = AddInverter(*doc, "S1");
    InvRecord* three = AddInverter(*doc, "T3", true);
    InvSample3P block{{11, 12, 13}, {2301, 2302, 2303}, {5001, 5002, 5003}, {401, 402, 403}, {70001, 70002, 70003}};
    ASSERT_EQ(Store(*doc, one, FullSample(T0())), 1u);
    ASSERT_EQ(Store(*doc, three, FullSample(T0()), &block), 1u);

    std::string common(48, '\0');
    auto put = [](std::string& b, size_t at, auto v) { std::memcpy(b.data() + at, &v, sizeof v); };
    put(common, 0, T0().GetTime());
    put(common, 8, int16_t{-15});
    put(common, 10, uint16_t{3800});
    put(common, 12, uint16_t{45});
    put(common, 14, uint16_t{2301});
    put(common, 16, uint16_t{5002});
    put(common, 18, uint16_t{1234});
    put(common, 20, uint32_t{7});
    put(common, 24, uint32_t{0x12345678});
    put(common, 28, uint32_t{0x00010002});
    const uint16_t strings[6] = {6000, 3100, 3200, 5000, 22, 23};
    for (int i = 0; i < 6; ++i)
        put(common, 32 + 2 * i, strings[i]);
    put(common, 44, uint32_t{70000});

    std::string tail(36, '\0');
    const uint16_t words[12] = {11, 12, 13, 2301, 2302, 2303,
                                static_cast<uint16_t>(300000), 682, 736,  // 6000 x 5000 / 100 keeps its low 16 bits
                                401, 402, 403};
    for (int i = 0; i < 12; ++i)
        put(tail, 2 * i, words[i]);
    for (int i = 0; i < 3; ++i)
        put(tail, 24 + 4 * i, uint32_t(70001 + i));
    std::string common3 = common;
    put(common3, 12, uint16_t{11});  // L1 current and voltage in the common part
    put(common3, 14, uint16_t{2301});

    for (const char* period : {"Daily", "Weekly", "Monthly", "Yearly"}) {
        SCOPED_TRACE(period);
        EXPECT_EQ(ReadFile(std::string("HistLog/") + period + "/S1.dat"), Header("1.10") + common);
        EXPECT_EQ(ReadFile(std::string("HistLog/") + period + "/T3.dat"), Header("2.00") + common3 + tail);
    }
}

TEST(HistoryRecording, PeriodsFallDueByTheirIntervals)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    // Every half minute for an hour and a bit; intervals 180 s, 1260 s, 5400 s, 65700 s.
    InvRecord* inv = AddInverter(*doc, "S1");
    for (int i = 0; i <= 150; ++i)
        ASSERT_EQ(Store(*doc, inv, Sample(T0() + 30 * i)), 1u);
    const size_t expected[4] = {26, 4, 1, 1};  // times 0, 180, .., 4500; 0, 1260, 2520, 3780
    const char* names[4] = {"Daily", "Weekly", "Monthly", "Yearly"};
    for (int p = 0; p < 4; ++p) {
        std::string file = ReadFile(std::string("HistLog/") + names[p] + "/S1.dat");
        ASSERT_EQ(file.size(), 64 + 48 * expected[p]) << names[p];
        EXPECT_EQ(At<int64_t>(file, 64 + 48 * (expected[p] - 1)), (T0() + (expected[p] - 1) * (p == 0 ? 180 : 1260)).GetTime());
    }
    EXPECT_EQ(inv->lastHistTime[kPeriodWeekly], T0() + 3780);
    EXPECT_EQ(inv->lastHistIndex[kPeriodWeekly], 126);
}

TEST(HistoryRecording, RecordingWindowTable)
{
    struct Case {
        uint32_t mode;
        int startHour, startMinute, stopHour, stopMinute;
        int hour, minute;
        uint32_t inside;
    } cases[] = {
        {1, 5, 0, 19, 0, 19, 0, 1},  {1, 5, 0, 19, 0, 19, 1, 0}, {1, 5, 0, 19, 0, 5, 0, 1},
        {1, 5, 0, 19, 0, 4, 59, 0},  {1, 20, 0, 4, 0, 23, 0, 0}, {1, 20, 0, 4, 0, 2, 0, 0},
        {0, 20, 0, 4, 0, 12, 0, 1},  {7, 5, 0, 19, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        RecordSettings s{};
        s.recordMode = c.mode;
        s.startTime = CTime(2024, 1, 1, c.startHour, c.startMinute, 0);
        s.stopTime = CTime(2024, 1, 1, c.stopHour, c.stopMinute, 0);
        EXPECT_EQ(CSampleRecorder::RecordWindowFlag(s, CTime(2024, 6, 1, c.hour, c.minute, 30)), c.inside)
            << c.mode << " " << c.startHour << "-" << c.stopHour << " at " << c.hour << ":" << c.minute;
    }

    // Outside the window nothing is written and the flag follows.
    auto doc = std::make_unique<CCorvantaDoc>();
    CTime now = CTime::GetCurrentTime();
    doc->recordSettings.recordMode = 1;
    // One minute an hour ahead never holds now, whatever the time of day.
    doc->recordSettings.startTime = now + 3600;
    doc->recordSettings.stopTime = now + 3660;
    InvRecord* inv = AddInverter(*doc, "S1");
    EXPECT_FALSE(doc->WriteHistory(T0(), inv));
    EXPECT_EQ(doc->insideRecordWindow, 0u);
    EXPECT_FALSE(std::filesystem::exists("HistLog/Daily/S1.dat"));
}

TEST(HistoryRecording, SampleTimesFrom2000To2100AreRecorded)
{
    struct Case {
        CTime t;
        bool recorded;
    } cases[] = {
        {CTime(1999, 12, 31, 23, 59, 59), false},
        {CTime(2000, 1, 1, 0, 0, 0), true},
        {CTime(2025, 1, 1, 0, 0, 1), true},
        {CTime(2100, 1, 1, 0, 0, 0), true},
        {CTime(2100, 1, 1, 0, 0, 1), false},
    };
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = AddInverter(*doc, "S1");
    size_t records = 0;
    for (const Case& c : cases) {
        for (CTime& last : inv->lastHistTime)
            last = CTime(0);
        ASSERT_EQ(Store(*doc, inv, Sample(c.t)), 1u);
        records += c.recorded;
        EXPECT_EQ(ReadFile("HistLog/Daily/S1.dat").size(), records ? 64 + 48 * records : 0) << c.t.GetTime();
        EXPECT_EQ(inv->lastHistTime[kPeriodDaily], c.t);  // set whether recorded or not
    }
}

TEST(HistoryRecording, TimesFarOutsideAnyCalendarDoNotStopRecording)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = AddInverter(*doc, "S1");
    ASSERT_EQ(Store(*doc, inv, Sample(T0())), 1u);
    for (int64_t hostile : {int64_t{1} << 62, INT64_MIN})  // a DLU that sends 2^62, then the most negative value
        ASSERT_EQ(Store(*doc, inv, Sample(CTime(hostile))), 1u);
    // Nothing of them is written, and the next sample of the clock is.
    ASSERT_EQ(Store(*doc, inv, Sample(T0() + 30)), 1u);
    for (const char* period : {"Daily", "Weekly", "Monthly", "Yearly"}) {
        std::string file = ReadFile(std::string("HistLog/") + period + "/S1.dat");
        ASSERT_EQ(file.size(), 64u + 2 * 48) << period;
        EXPECT_EQ(At<int64_t>(file, 64 + 48), (T0() + 30).GetTime()) << period;
    }
}

TEST(HistoryRecording, AFailedAppendIsTracedOnceWithItsReason)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = AddInverter(*doc, "S1");
    std::filesystem::create_directory("HistLog/Daily/S1.dat");  // cannot be opened as a file
    WriteFile("HistLog/Weekly/S1.dat", "someone else's file");
    for (int i = 0; i < 3; ++i) {
        for (CTime& last : inv->lastHistTime)
            last = CTime(0);
        ASSERT_EQ(Store(*doc, inv, Sample(T0() + 30 * i)), 1u);
    }
    std::string log = ReadFile("corvanta.log");
    EXPECT_EQ(Count(log, "HistLog/Daily/S1.dat cannot be opened (Is a directory): history records of S1 not recorded\n"),
              1u) << log;
    EXPECT_EQ(Count(log, "HistLog/Weekly/S1.dat is not a history file: history records of S1 not recorded\n"), 1u)
        << log;
    EXPECT_EQ(Count(log, "not recorded"), 2u) << log;

    // Once the file works again, a new failure is traced again.
    std::filesystem::remove("HistLog/Daily/S1.dat");
    inv->lastHistTime[kPeriodDaily] = CTime(0);
    ASSERT_EQ(Store(*doc, inv, Sample(T0() + 300)), 1u);
    std::filesystem::remove("HistLog/Daily/S1.dat");
    std::filesystem::create_directory("HistLog/Daily/S1.dat");
    inv->lastHistTime[kPeriodDaily] = CTime(0);
    ASSERT_EQ(Store(*doc, inv, Sample(T0() + 330)), 1u);
    EXPECT_EQ(Count(ReadFile("corvanta.log"), "HistLog/Daily/S1.dat cannot be opened"), 2u);
}

TEST(HistoryRecording, FileNamesAndExistingFilesKeepTheirShape)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    // An unsafe serial is escaped in the file name only.
    InvRecord* odd = AddInverter(*doc, "A/B\x01..");
    ASSERT_EQ(Store(*doc, odd, Sample(T0())), 1u);
    EXPECT_EQ(ReadFile("HistLog/Daily/A§2FB§01...dat").size(), 64u + 48u);
    EXPECT_EQ(odd->serial[1], '/');

    // A three-phase inverter whose file says "1.10" gets 48-byte records, and
    // a partial record at the end is overwritten by the next.
    WriteFile("HistLog/Daily/T3.dat", Header("1.10") + std::string(48, 'a') + std::string(20, 'b'));
    WriteFile("HistLog/Weekly/T3.dat", "Log File000");  // a header cut short is completed
    WriteFile("HistLog/Monthly/T3.dat", "someone else's file");
    InvRecord* three = AddInverter(*doc, "T3", true);
    InvSample3P block{};
    ASSERT_EQ(Store(*doc, three, Sample(T0()), &block), 1u);
    std::string daily = ReadFile("HistLog/Daily/T3.dat");
    ASSERT_EQ(daily.size(), 64u + 96u);
    EXPECT_EQ(daily.substr(64, 48), std::string(48, 'a'));
    EXPECT_EQ(At<int64_t>(daily, 112), T0().GetTime());
    EXPECT_EQ(ReadFile("HistLog/Weekly/T3.dat").size(), 64u + 84u);
    EXPECT_EQ(ReadFile("HistLog/Weekly/T3.dat").substr(0, 64), Header("2.00"));
    EXPECT_EQ(ReadFile("HistLog/Monthly/T3.dat"), "someone else's file");
}

// Devices whose serial bytes differ keep files of their own, named from
// those bytes; a serial of plain characters keeps the name it always had.
TEST(HistoryRecording, EveryDeviceHasFilesOfItsOwn)
{
    struct Case {
        std::string sent;  // the serial's bytes as the device sent them
        std::string name;  // of its history file
    };
    const Case cases[] = {
        {"SN-0001", "SN-0001"},
        {"A_B0001", "A_B0001"},
        {"A/B0001", "A§2FB0001"},
        {"A%2FB0001", "A%2FB0001"},
        {"A\\2FB0001", "A§5C2FB0001"},
        {"A§2FB0001", "A§C2§A72FB0001"},
        {"PAD01   ", "PAD01"},  // padding is not part of the serial
        {"X\xE9" "0001", "X§E90001"},  // Windows-1252 ...
        {"X\xC3\xA9" "0001", "X§C3§A90001"},  // ... and UTF-8 of one text
        {"SN\xC3\xA9", "SN§C3§A9"},
        {"SN\xC3\xBC", "SN§C3§BC"},
    };
    auto doc = std::make_unique<CCorvantaDoc>();
    for (const Case& c : cases) {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        CPlantStore::PrepareNewDevice(inv);
        NormalizeSerial(inv.serial, c.sent.data(), c.sent.size());
        DeviceSerial(inv.deviceSerial, c.sent.data(), c.sent.size());
        ASSERT_EQ(Store(*doc, &inv, Sample(T0())), 1u);
    }
    for (const Case& c : cases)
        EXPECT_EQ(ReadFile("HistLog/Daily/" + c.name + ".dat").size(), 64u + 48u) << c.name;
}

// Two DLUs whose serials read alike keep sensor files of their own.
TEST(HistoryRecording, EveryDluHasSensorFilesOfItsOwn)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    const std::string sent[] = {"D\xE9", "D\xC3\xA9"};
    for (int d = 0; d < 2; ++d) {
        DluRecord& dlu = doc->dlus[d];
        NormalizeSerial(dlu.serial, sent[d].data(), sent[d].size());
        DeviceSerial(dlu.deviceSerial, sent[d].data(), sent[d].size());
        SensorSample sample{T0(), 1, 2, 3, 4};
        doc->StoreSensorSample(&dlu, &sample);
    }
    const std::string one = ReadFile("HistLog/Daily/Sensor/D§E9.dat");
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(ReadFile("HistLog/Daily/Sensor/D§C3§A9.dat"), one);
}

} // namespace
