#include "plant/CorvantaDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <memory>
#include <thread>

#include "plant/WorkerRuntime.h"
#include "platform/Text.h"
#include "tests/support/TempDir.h"

using testing_support::ReadFile;

namespace {

void SetSerial(InvRecord& inv, const char* serial, const char* alias = "")
{
    std::memset(inv.serial, 0, sizeof inv.serial);
    std::memcpy(inv.serial, serial, std::min<size_t>(std::strlen(serial), 16));
    platform::CopyField(inv.alias, alias);
}

TEST(CorvantaDoc, EmptyFolderGivesDefaultsAndWritesOnlyDataAndReport)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(doc->comChannelCount, 16);
    EXPECT_EQ(doc->tcpLinkCount, 0);
    EXPECT_EQ(doc->groupCount, 0);
    EXPECT_EQ(doc->recordingOn, 1u);
    EXPECT_EQ(doc->insideRecordWindow, 1u);
    EXPECT_EQ(doc->inverters[0].lastFaultMode, 0xFFFF);
    EXPECT_EQ(doc->inverters[511].lastFaultMode, 0xFFFF);
    EXPECT_EQ(doc->inverters[511].lastStateDrawn, -1);
    EXPECT_EQ(doc->recordSettings.requestInterval, 30u);
    EXPECT_EQ(doc->recordSettings.startTime.GetHour(), 5);
    EXPECT_EQ(doc->recordSettings.stopTime.GetHour(), 19);
    EXPECT_EQ(doc->recordSettings.yearlyInterval, 65700u);
    EXPECT_EQ(doc->pvOutput.statusInterval, 10u);
    EXPECT_EQ(doc->language, 0);
    EXPECT_GE(doc->reportBuffer.capacity(), static_cast<size_t>(kReportBufferSize));
    EXPECT_EQ(g_strAppDir, std::filesystem::current_path().string() + "/");

    EXPECT_EQ(ReadFile("Melrix.ini"),
              "[Data Setting]\nRequest Interval=30\nRecord Mode=0\nStart Rectime=05:00\n"
              "Stop Rectime=19:00\nDaily Log Interval=180\nWeekly Log Interval=1260\n"
              "Monthly Log Interval=5400\nYearly Log Interval=65700\n"
              "[Report Setting]\nRoutine=1\nWarn=1\nFail=1\nMail Sendtime=19:00\nSEND_SMS=0\n"
              "SEND_FAX=0\nSMS_Center=\nPhone_No=\nFax=\nSMTP Server=\nUserName=\nPassword=\n"
              "SMS_COMM=1\nFAX_COMM=1\n");
}

TEST(CorvantaDoc, ManualRecordingWindowDecidesTheFlag)
{
    testing_support::WriteFile("Melrix.ini",
                               "[Data Setting]\nRecord Mode=1\nStart Rectime=00:00\nStop Rectime=00:00\n");
    auto doc = std::make_unique<CCorvantaDoc>();
    CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(doc->insideRecordWindow, now.GetHour() == 0 && now.GetMinute() == 0 ? 1u : 0u);
}

TEST(CorvantaDoc, LookupsBySerialAndAlias)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(doc->FindOrAddDevice(nullptr), nullptr);
    InvRecord* a = doc->FindOrAddDevice("S1");
    SetSerial(*a, "S1", "S2");         // alias equals the next one's serial
    InvRecord* b = doc->FindOrAddDevice("S2");
    SetSerial(*b, "S2");
    InvRecord* c = doc->FindOrAddDevice("0123456789ABCDEF");
    SetSerial(*c, "0123456789ABCDEF"); // full 16 bytes, no terminator
    EXPECT_EQ(doc->inverterCount, 3);

    EXPECT_EQ(doc->FindOrAddDevice("S2"), b);
    EXPECT_EQ(doc->FindDevice("S2"), a);  // lower index wins
    EXPECT_EQ(doc->FindDeviceBySerial("S2"), b);
    EXPECT_EQ(doc->FindDeviceBySerial("s2"), nullptr); // case counts
    EXPECT_EQ(doc->FindDeviceBySerial("0123456789ABCDEF"), c);
    EXPECT_EQ(doc->FindDeviceBySerial("0123456789ABCDE"), nullptr);
    EXPECT_EQ(doc->FindDevice(nullptr), nullptr);
    EXPECT_EQ(doc->FindDevice(""), nullptr); // empty key never matches an alias

    InvRecord* blank = doc->FindOrAddDevice("");
    EXPECT_EQ(doc->FindDevice(""), blank);   // but matches an empty serial

    DluRecord& dlu = doc->dlus[0];
    dlu.inverters[0] = b;
    dlu.inverterCount = 1;
    EXPECT_EQ(doc->FindDluOfDevice("S2"), nullptr); // DLU count still 0
    doc->dluCount = 1;
    EXPECT_EQ(doc->FindDluOfDevice("S2"), &dlu);
    EXPECT_EQ(doc->FindDluOfDevice("S1"), nullptr);
    EXPECT_EQ(doc->FindDluOfDevice(nullptr), nullptr);
}

TEST(CorvantaDoc, FullInverterTableRefusesANewSerial)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    for (int i = 0; i < kMaxInverters; ++i) {
        InvRecord* inv = doc->FindOrAddDevice(std::to_string(i).c_str());
        ASSERT_NE(inv, nullptr);
        SetSerial(*inv, std::to_string(i).c_str());
    }
    EXPECT_EQ(doc->FindOrAddDevice("new"), nullptr);
    EXPECT_EQ(doc->inverterCount, 512);
    EXPECT_STREQ(doc->inverters[0].serial, "0");
    EXPECT_NE(ReadFile("corvanta.log").find("new refused\n"), std::string::npos);
    EXPECT_EQ(doc->FindOrAddDevice("7"), &doc->inverters[7]);
}

TEST(CorvantaDoc, ComPortConfiguredAndFrameRecords)
{
    testing_support::WriteFile("Melrix.ini", "[Com2]\nport no=5\n");
    auto doc = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(doc->IsComPortConfigured(5), 1u);
    EXPECT_EQ(doc->IsComPortConfigured(0), 0u); // unused entries hold 0
    EXPECT_EQ(doc->IsComPortConfigured(2), 0u);

    platform::CopyField(doc->extraFrames[0].title, "Graph");
    platform::CopyField(doc->extraFrames[1].title, "Help");
    platform::CopyField(doc->extraFrames[2].title, "Help");
    doc->extraFrames[2].open = 1;
    EXPECT_TRUE(doc->CanCloseFrame("Help"));
    EXPECT_STREQ(doc->extraFrames[1].title, "");
    EXPECT_STREQ(doc->extraFrames[2].title, "Help"); // only the first match
    EXPECT_EQ(doc->extraFrames[2].open, 1);
}

TEST(CorvantaDoc, CloseSetsTheThreeEventsAndConstructionResetsThem)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    EXPECT_FALSE(doc->Runtime().TcpStopEvent().IsSet());
    doc->OnCloseDocument();
    EXPECT_TRUE(platform::NamedEvent("Corvanta_Event").IsSet());
    EXPECT_TRUE(platform::NamedEvent("Corvanta_ComPortEvent").IsSet());
    EXPECT_TRUE(platform::NamedEvent("Corvanta_PVOutputEvent").IsSet());
    doc.reset();
    doc = std::make_unique<CCorvantaDoc>();
    EXPECT_FALSE(doc->Runtime().ComStopEvent().IsSet());
    doc->StartSmsThread(&doc->inverters[0]);
    doc->StartSmsThread(nullptr);
}

TEST(CorvantaDoc, TraceLineFormat)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->TraceLog("login : A B 3\n");
    doc->TraceLog("no end");
    doc->TraceLog("x\n");
    std::string log = ReadFile("corvanta.log");
    // "MM/DD hh:mm:ss text"; a text without "\n" runs on into the next line.
    ASSERT_EQ(log.size(), 15 + 14 + 15 + 6 + 15 + 2u);
    EXPECT_EQ(log[2], '/');
    EXPECT_EQ(log[5], ' ');
    EXPECT_EQ(log[8], ':');
    EXPECT_EQ(log.substr(14, 15), " login : A B 3\n");
    CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(std::stoi(log.substr(0, 2)), now.GetMonth());
    EXPECT_EQ(log.substr(29 + 14, 7), " no end");
    EXPECT_EQ(log.substr(29 + 21 + 14, 3), " x\n");
}

// A worker registers inverters (under the lock, as the workers do) while the
// user interface saves every device section.
TEST(CorvantaDocThreads, SavingDeviceSettingsWhileAWorkerAddsInverters)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    std::thread worker([&] {
        for (int i = 0; i < 40; ++i) {
            auto lock = doc->Lock();
            InvRecord* inv = doc->FindOrAddDevice(std::to_string(i).c_str());
            SetSerial(*inv, std::to_string(i).c_str(), "A");
            platform::CopyField(inv->model, "M");
            inv->overviewChannelCount = 1;
        }
    });
    for (int i = 0; i < 20; ++i)
        doc->SaveAllDeviceSettings();
    worker.join();
    doc->SaveAllDeviceSettings();
    EXPECT_EQ(platform::IniFile("Melrix.ini").GetString("M-39", "Alias Name"), "A");
}

// A worker whose body throws ends with one trace line; the others run on
// until the close stops and joins them.
TEST(CorvantaDocThreads, AWorkerThatThrowsIsTracedOnceAndTheCloseJoinsTheRest)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    std::atomic<bool> stopped{false};
    doc->Runtime().StartWorker("TCP worker 2", [&] {
        while (!doc->Runtime().TcpStopEvent().Wait(5)) {
        }
        stopped = true;
    });
    doc->Runtime().StartWorker("history upkeep", [] { throw std::runtime_error("no space left"); });
    doc->StartSmsThread(nullptr);
    doc->OnCloseDocument();
    EXPECT_TRUE(stopped);
    const std::string log = ReadFile("corvanta.log");
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.substr(14), " history upkeep ended: no space left\n");
}

TEST(CorvantaDocThreads, SmsSnapshotWhileAWorkerChangesTheRecord)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* inv = doc->FindOrAddDevice("S1");
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            auto lock = doc->Lock();
            inv->sampleCount = i;
        }
    });
    for (int i = 0; i < 20; ++i)
        doc->StartSmsThread(inv);
    worker.join();
}

TEST(CorvantaDocThreads, ComPortLookupWhileTheTableIsEdited)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            doc->IsComPortConfigured(3);
    });
    for (uint32_t i = 0; i < 200; ++i) {
        auto lock = doc->Lock();
        doc->comChannels[0].portNo = i % 5;
    }
    worker.join();
}

} // namespace
