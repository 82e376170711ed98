#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryMaint.h"
#include "tests/plant/store/LoopbackHttp.h"
#include "tests/plant/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

using namespace store_test;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

TEST(HistoryUpkeepThreads, RecordersReadersAndUpkeepShareTheFiles)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.maintenancePeriod = 1;
    doc->recordSettings.dailyInterval = 0;
    doc->recordSettings.weeklyInterval = 0;
    doc->recordSettings.monthlyInterval = 0;
    doc->recordSettings.yearlyInterval = 0;
    constexpr int kThreads = 4, kPerThread = 2, kSamples = 150;
    std::vector<InvRecord*> invs;
    for (int i = 0; i < kThreads * kPerThread; ++i)
        invs.push_back(AddInverter(*doc, ("S" + std::to_string(i)).c_str(), i % 2 == 1));
    doc->Runtime().StartStoreWorkers();
    doc->Runtime().StartStoreWorkers();  // a second start adds no upkeep worker

    std::atomic<bool> done{false};
    std::thread reader([&] {
        HistRecord peak;
        while (!done)
            doc->GetDailyPeak(invs[0], &peak);
    });
    std::vector<std::thread> recorders;
    const CTime t0(2024, 6, 1, 8, 0, 0);
    for (int w = 0; w < kThreads; ++w) {
        recorders.emplace_back([&, w] {
            InvSample3P block{};
            for (int i = 0; i < kSamples; ++i)
                for (int k = 0; k < kPerThread; ++k)
                    Store(*doc, invs[w * kPerThread + k], Sample(t0 + 600 * i), &block);
        });
    }
    for (auto& t : recorders)
        t.join();
    done = true;
    reader.join();
    doc->OnCloseDocument();

    for (int i = 0; i < kThreads * kPerThread; ++i) {
        SCOPED_TRACE(i);
        const int size = i % 2 == 1 ? 84 : 48;
        const auto path = CHistoryFile::DataPath(std::filesystem::current_path(), kPeriodDaily, SerialBytesOfText("S" + std::to_string(i)));
        std::string data = ReadFile(path);
        ASSERT_EQ(data.size(), 64u + size_t{kSamples} * size);
        for (int r = 0; r < kSamples; ++r)
            ASSERT_EQ(At<int64_t>(data, 64 + size_t(r) * size), (t0 + 600 * r).GetTime());
        RebuildHistoryIndex(kPeriodDaily, path);
        std::vector<HistIndexEntry> entries;
        ASSERT_TRUE(CHistoryIndex::Read(CRecordFile::IndexPath(path), &entries));
        int32_t next = 0;
        for (const HistIndexEntry& e : entries) {
            EXPECT_EQ(e.first, next);
            next += e.count;
        }
        EXPECT_EQ(next, kSamples);
    }
}

class PVOutputThreads : public ::testing::Test {
protected:
    void SetUp() override { setenv("no_proxy", "127.0.0.1", 1); }

    static void Configure(const LoopbackHttp& server, const char* interval)
    {
        WriteFile("Melrix.ini", "[PVOutput]\npvoutputurl=" + server.Url("/service/r2/addstatus.jsp")
                                    + "\npvoutputkey=a b&c\npvoutputsid=12/3\nenable=1\nStatusInterval=" + interval
                                    + "\n");
    }

    static InvSample UploadSample(CTime t, uint16_t pac)
    {
        InvSample s = Sample(t);
        s.temperature = -15;
        s.EToday = 1234;
        s.Pac = pac;
        s.Vac = 2305;
        return s;
    }
};

TEST_F(PVOutputThreads, UploaderStartsWithTheDocumentAndSendsEveryInverter)
{
    LoopbackHttp server("Added Status");
    Configure(server, "1");
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    doc->timing.pvOutputUnit = 5;
    Store(*doc, AddInverter(*doc, "A"), UploadSample(CTime(2024, 3, 5, 9, 5, 59), 1500));
    AddInverter(*doc, "none yet");
    Store(*doc, AddInverter(*doc, "B"), UploadSample(CTime(2024, 12, 24, 18, 30, 0), 2));
    doc->Runtime().StartStoreWorkers();
    std::vector<std::string> lines = server.WaitRequests(4, 10000);
    doc->OnCloseDocument();

    ASSERT_GE(lines.size(), 4u);
    const std::string tail = "&v5=-1&v6=230&key=a%20b%26c&sid=12%2F3 HTTP/1.1";
    EXPECT_EQ(lines[0], "GET /service/r2/addstatus.jsp?d=20240305&t=09:05&v1=12340&v2=1500" + tail);
    EXPECT_EQ(lines[1], "GET /service/r2/addstatus.jsp?d=20241224&t=18:30&v1=12340&v2=2" + tail);
    EXPECT_EQ(lines[2], lines[0]);  // the same newest sample again
    const std::string log = ReadFile("corvanta.log");
    EXPECT_NE(log.find(" PVOutput Message:Added Status"), std::string::npos);
    EXPECT_EQ(log.find("Added Status\n"), std::string::npos);  // no line end of its own
}

TEST_F(PVOutputThreads, LongRepliesAreCutAndClosingStopsAPendingRequest)
{
    LoopbackHttp chatty(std::string(5000, 'x') + "END");
    Configure(chatty, "1");
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    InvRecord* inv = AddInverter(*doc, "A");
    Store(*doc, inv, UploadSample(CTime(2024, 3, 5, 9, 5, 0), 1));
    EXPECT_TRUE(doc->PVOutputSend("20240305", "09:05", -1, 1, 12340, 230));
    const std::string log = ReadFile("corvanta.log");
    const size_t at = log.find("PVOutput Message:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.substr(at), "PVOutput Message:" + std::string(1023, 'x'));

    // A server that never answers: closing the document ends the request.
    LoopbackHttp silent("");
    platform::CopyField(doc->pvOutput.url, silent.Url("/s"));
    doc->timing.pvOutputUnit = 1;
    doc->StartPVOutputThread();
    doc->StartPVOutputThread();  // replaces the running uploader
    ASSERT_FALSE(silent.WaitRequests(1, 10000).empty());
    auto start = std::chrono::steady_clock::now();
    doc->OnCloseDocument();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

} // namespace
