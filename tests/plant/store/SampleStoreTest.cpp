#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "tests/plant/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

using namespace store_test;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Built after the test main has pinned the time zone.
CTime T0() { return CTime(2024, 3, 15, 12, 0, 0); }
const char* const kErrFile = "HistLog/InvErr.dat";

ino_t Inode(const char* path)
{
    struct stat st {};
    ::stat(path, &st);
    return st.st_ino;
}

struct Step {
    uint16_t mode;
    uint16_t warning;
    uint32_t bits;
    bool offline = false;  // the worker marks the inverter offline before this sample
};

struct Event {
    bool warning;
    uint16_t code;
    uint32_t bits;
    bool closed;
};

TEST(SampleStore, FaultAndWarningEventsInInvErr)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"fault opens at the first 2, closes at the second 1",
         {{1, 0, 0}, {2, 0, 0x40}, {2, 0, 0x41}, {1, 0, 0}},
         {{false, 2, 0x40, true}}},
        {"a change of fault mode closes the open event first",
         {{2, 0, 1}, {3, 0, 2}, {1, 0, 0}},
         {{false, 2, 1, true}, {false, 3, 2, true}}},
        {"the same warning code coming back opens nothing",
         {{1, 4, 0}, {1, 4, 0}, {1, 0, 0}, {1, 4, 0}},
         {{true, 4, 0, false}}},
        {"each change of warning code opens an event",
         {{1, 4, 0}, {1, 5, 0}, {1, 4, 0}, {1, 11, 0}},
         {{true, 4, 0, false}, {true, 5, 0, false}, {true, 4, 0, false}}},
        {"fault before warning in one sample",
         {{2, 3, 8}, {1, 3, 0}},
         {{false, 2, 8, true}, {true, 3, 0, false}}},
        {"a fault left open by an offline spell is closed when the next opens",
         {{2, 0, 1}, {2, 0, 1, true}, {2, 0, 1}},
         {{false, 2, 1, true}, {false, 2, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(kErrFile);
        auto doc = std::make_unique<CCorvantaDoc>();
        doc->recordingOn = 0;
        InvRecord* inv = AddInverter(*doc, "INV-0123456789AB");  // 16 characters, no terminator
        const int64_t before = CTime::GetCurrentTime().GetTime();
        CTime t = T0();
        for (const Step& s : c.steps) {
            if (s.offline)
                inv->lastFaultMode = 0;
            t = t + 30;
            ASSERT_EQ(Store(*doc, inv, Sample(t, s.mode, s.warning, s.bits)), 1u);
        }
        const int64_t after = CTime::GetCurrentTime().GetTime();

        std::string file = ReadFile(kErrFile);
        ASSERT_EQ(file.size(), 64 + 48 * c.events.size());
        EXPECT_EQ(file.substr(0, 64), "Error History0001.10" + std::string(44, '0'));
        for (size_t k = 0; k < c.events.size(); ++k) {
            SCOPED_TRACE(k);
            const Event& e = c.events[k];
            const size_t r = 64 + 48 * k;
            EXPECT_EQ(file.substr(r, 16), "INV-0123456789AB");
            EXPECT_GE(At<int64_t>(file, r + 16), before);
            EXPECT_LE(At<int64_t>(file, r + 16), after);
            if (e.closed) {
                EXPECT_GE(At<int64_t>(file, r + 24), At<int64_t>(file, r + 16));
                EXPECT_LE(At<int64_t>(file, r + 24), after);
            } else {
                EXPECT_EQ(At<int64_t>(file, r + 24), CTime(1980, 1, 1, 0, 0, 0).GetTime());
            }
            EXPECT_EQ(At<uint16_t>(file, r + 32), e.code);
            EXPECT_EQ(At<uint16_t>(file, r + 34), 0);
            EXPECT_EQ(At<uint32_t>(file, r + 36), e.bits);
            EXPECT_EQ(At<uint16_t>(file, r + 40), e.warning ? 10 : 0);
            EXPECT_EQ(At<uint16_t>(file, r + 42), e.warning ? 11 : 0);
            EXPECT_EQ(At<uint16_t>(file, r + 44), e.warning ? 12 : 0);
            EXPECT_EQ(At<uint16_t>(file, r + 46), 0);
        }
        // The open fault carries the mode of the newest sample.
        EXPECT_EQ(inv->openFault.code, c.steps.back().mode);
    }
}

TEST(SampleStore, ForeignOrTornInvErrIsNotWrittenAndTheFaultTriesAgain)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    InvRecord* inv = AddInverter(*doc, "A1");
    // Short ones too: only a prefix of our own header is taken for a header cut short.
    const std::string foreign[] = {"not an error history", "Error History0001.11",
                                   std::string("\0\0x", 3)};
    for (size_t k = 0; k < std::size(foreign); ++k) {
        const std::string& content = foreign[k];
        WriteFile(kErrFile, content);
        CTime t = T0() + static_cast<int64_t>(k);
        EXPECT_EQ(Store(*doc, inv, Sample(t, 2, 0, 1)), 1u);
        EXPECT_EQ(ReadFile(kErrFile), content);
        EXPECT_EQ(inv->lastFaultMode, 0xFFFF);
    }
    std::string log = ReadFile("corvanta.log");
    EXPECT_NE(log.find("HistLog/InvErr.dat has a foreign header: event of A1 not recorded\n"), std::string::npos);

    std::filesystem::remove(kErrFile);
    EXPECT_EQ(Store(*doc, inv, Sample(T0() + 600, 2, 0, 1)), 1u);
    EXPECT_EQ(ReadFile(kErrFile).size(), 64u + 48u);
    EXPECT_EQ(inv->faultRecordNo, 0);
    EXPECT_EQ(inv->lastFaultMode, 2);
}

TEST(SampleStore, AnInvErrWhoseHeaderWasLostIsSetAsideAndANewOneBegun)
{
    const std::string header = "Error History0001.10" + std::string(44, '0');
    const std::string older = "B2" + std::string(46, '\0');
    for (const std::string& lost : {std::string(3, '\0'), std::string(64, '\0'), std::string(64, '\0') + older}) {
        SCOPED_TRACE(lost.size());
        std::filesystem::remove("corvanta.log");
        std::filesystem::remove(std::string(kErrFile) + ".noheader");
        auto doc = std::make_unique<CCorvantaDoc>();
        doc->recordingOn = 0;
        InvRecord* inv = AddInverter(*doc, "A1");
        WriteFile(kErrFile, lost);
        EXPECT_EQ(Store(*doc, inv, Sample(T0(), 2, 0, 1)), 1u);
        const std::string file = ReadFile(kErrFile);
        ASSERT_EQ(file.size(), 64u + 48u);
        EXPECT_EQ(file.substr(0, 64), header);
        EXPECT_EQ(file.substr(64, 2), "A1");
        EXPECT_EQ(inv->faultRecordNo, 0);
        EXPECT_EQ(ReadFile(std::string(kErrFile) + ".noheader"), lost);  // every byte kept
        EXPECT_NE(ReadFile("corvanta.log").find("HistLog/InvErr.dat had lost its header: kept as InvErr.dat.noheader"),
                  std::string::npos)
            << ReadFile("corvanta.log");
    }
}

TEST(SampleStore, AFaultClosesOnlyTheRecordItOpened)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    InvRecord* inv = AddInverter(*doc, "A1");
    EXPECT_EQ(Store(*doc, inv, Sample(T0(), 2, 0, 1)), 1u);
    ASSERT_EQ(inv->faultRecordNo, 0);
    // The file began anew since (say it was set aside): record 0 is another
    // event of the same inverter, opened at another time.
    std::string other = ReadFile(kErrFile);
    const int64_t start = inv->openFault.start - 3600;
    std::memcpy(other.data() + 64 + 16, &start, 8);
    WriteFile(kErrFile, other);

    EXPECT_EQ(Store(*doc, inv, Sample(T0() + 30, 1)), 1u);
    EXPECT_EQ(ReadFile(kErrFile), other);
    EXPECT_NE(ReadFile("corvanta.log").find("HistLog/InvErr.dat has no record 0 of A1: fault not closed"),
              std::string::npos);
}

TEST(SampleStore, AnInvErrThatCannotBeUsedIsTracedWithTheSystemsReason)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    InvRecord* inv = AddInverter(*doc, "A1");
    std::filesystem::create_directory(kErrFile);  // a folder in its place
    EXPECT_EQ(Store(*doc, inv, Sample(T0(), 2, 0, 1)), 1u);
    EXPECT_NE(ReadFile("corvanta.log").find("HistLog/InvErr.dat cannot be opened (Is a directory): event of A1 not recorded\n"),
              std::string::npos)
        << ReadFile("corvanta.log");
}

TEST(SampleStore, InvErrCutInsideItsHeaderIsCompletedByTheNextEvent)
{
    const std::string header = "Error History0001.10" + std::string(44, '0');
    for (size_t cut : {size_t{1}, size_t{19}, size_t{20}, size_t{63}}) {
        SCOPED_TRACE(cut);
        auto doc = std::make_unique<CCorvantaDoc>();
        doc->recordingOn = 0;
        InvRecord* inv = AddInverter(*doc, "A1");
        WriteFile(kErrFile, header.substr(0, cut));
        EXPECT_EQ(Store(*doc, inv, Sample(T0(), 2, 0, 1)), 1u);
        std::string file = ReadFile(kErrFile);
        ASSERT_EQ(file.size(), 64u + 48u);
        EXPECT_EQ(file.substr(0, 64), header);
        EXPECT_EQ(file.substr(64, 2), "A1");
        EXPECT_EQ(inv->faultRecordNo, 0);
        EXPECT_EQ(inv->lastFaultMode, 2);
        // The event goes on as any other: a warning follows it, and leaving the fault closes it.
        EXPECT_EQ(Store(*doc, inv, Sample(T0() + 30, 1, 5)), 1u);
        file = ReadFile(kErrFile);
        ASSERT_EQ(file.size(), 64u + 2 * 48u);
        EXPECT_NE(At<int64_t>(file, 64 + 24), CTime(1980, 1, 1, 0, 0, 0).GetTime());
        EXPECT_EQ(At<uint16_t>(file, 64 + 48 + 32), 5);
    }
}

TEST(SampleStore, TornInvErrIsCutBackToWholeRecordsAndTheEventAppended)
{
    const std::string header = "Error History0001.10" + std::string(44, '0');
    const std::string older = "B2" + std::string(46, '\0');
    struct Case {
        std::string content;
        int32_t number;  // of the event appended
    } cases[] = {
        {header + std::string(47, 'x'), 0},
        {header + older + std::string(20, 'x'), 1},
        {header + older + older + std::string(1, 'x'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.size());
        std::filesystem::remove("corvanta.log");
        auto doc = std::make_unique<CCorvantaDoc>();
        doc->recordingOn = 0;
        InvRecord* inv = AddInverter(*doc, "A1");
        WriteFile(kErrFile, c.content);
        const ino_t inode = Inode(kErrFile);  // cut in place, not replaced
        EXPECT_EQ(Store(*doc, inv, Sample(T0(), 2, 0, 1)), 1u);
        const std::string file = ReadFile(kErrFile);
        ASSERT_EQ(file.size(), 64u + 48u * (c.number + 1));
        EXPECT_EQ(file.substr(0, 64 + 48 * c.number), c.content.substr(0, 64 + 48 * c.number));
        EXPECT_EQ(file.substr(64 + 48 * c.number, 2), "A1");
        EXPECT_EQ(inv->faultRecordNo, c.number);
        EXPECT_EQ(inv->lastFaultMode, 2);
        EXPECT_EQ(Inode(kErrFile), inode);
        const size_t partial = c.content.size() - 64 - 48 * c.number;
        EXPECT_NE(ReadFile("corvanta.log")
                      .find("HistLog/InvErr.dat ended in a partial record: " + std::to_string(partial) + " bytes cut\n"),
                  std::string::npos);
    }
}

TEST(SampleStore, AFaultThatWasNotRecordedClosesNoOlderEvent)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    InvRecord* inv = AddInverter(*doc, "A1");
    // InvErr.dat already holds a closed event of the same inverter as record 0.
    std::string old = "Error History0001.10" + std::string(44, '0') + "A1" + std::string(14, '\0');
    for (int64_t v : {int64_t{1000}, int64_t{2000}})
        old.append(reinterpret_cast<const char*>(&v), 8);
    old += std::string(16, '\0');
    WriteFile(kErrFile, old);

    // The file cannot grow (a full disk): the fault is not recorded.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = saved;
    full.rlim_cur = old.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const uint32_t stored = Store(*doc, inv, Sample(T0(), 2, 0, 1));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(stored, 1u);
    ASSERT_EQ(ReadFile(kErrFile), old);

    // Leaving the fault must not close the older event in its place.
    EXPECT_EQ(Store(*doc, inv, Sample(T0() + 30, 1)), 1u);
    EXPECT_EQ(ReadFile(kErrFile), old);
    EXPECT_EQ(ReadFile("corvanta.log").find("fault not closed"), std::string::npos);
}

TEST(SampleStore, RingDropsRepeatsAndKeepsTheNewest600)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->recordingOn = 0;
    InvRecord* inv = AddInverter(*doc, "T3", true);
    InvSample3P block{};
    for (int i = 0; i < 601; ++i) {
        block.Pac[2] = static_cast<uint16_t>(i);
        ASSERT_EQ(Store(*doc, inv, Sample(T0() + 30 * i), &block), 1u);
    }
    EXPECT_EQ(inv->sampleCount, 600);
    EXPECT_EQ(inv->writeIndex, 1);
    EXPECT_EQ(inv->samples[0].time, T0() + 30 * 600);
    EXPECT_EQ(inv->samples3P[0].Pac[2], 600);
    EXPECT_EQ(inv->samples[1].time, T0() + 30);

    InvSample repeat = Sample(T0() + 30 * 600, 2, 5);
    EXPECT_EQ(doc->StoreSample(inv, &repeat, &block), 0u);
    EXPECT_EQ(inv->writeIndex, 1);
    EXPECT_EQ(inv->lastFaultMode, 0xFFFF);
    EXPECT_FALSE(std::filesystem::exists(kErrFile));
}

} // namespace
