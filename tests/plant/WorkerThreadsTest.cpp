#include "plant/WorkerThreads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "tests/support/WaitFor.h"

namespace {

// Collects the trace lines of a CWorkerThreads.
struct TraceLines {
    std::mutex lock;
    std::vector<std::string> lines;

    CWorkerThreads::TraceSink Sink()
    {
        return [this](const std::string& line) {
            std::lock_guard guard(lock);
            lines.push_back(line);
        };
    }
    std::vector<std::string> Take()
    {
        std::lock_guard guard(lock);
        return lines;
    }
};

TEST(WorkerThreads, AnEscapingExceptionEndsItsThreadWithOneTraceLine)
{
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* line;
    } cases[] = {
        {"history upkeep", [] { throw std::runtime_error("disk gone"); }, "history upkeep ended: disk gone\n"},
        {"PVOutput uploader", [] { throw 42; }, "PVOutput uploader ended: unknown exception\n"},
        {"spare worker", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        TraceLines trace;
        CWorkerThreads workers(trace.Sink());
        // A neighbour that runs on until it is told to stop is not disturbed.
        platform::Event stop;
        bool neighbourRan = false;
        workers.Start("neighbour", [&] {
            stop.Wait(10000);
            neighbourRan = true;
        });
        EXPECT_NE(workers.Start(c.name, c.body), 0u);
        stop.Set();
        workers.JoinAll();
        EXPECT_TRUE(neighbourRan);
        EXPECT_EQ(workers.Count(), 0);
        if (c.line)
            EXPECT_EQ(trace.Take(), std::vector<std::string>{c.line}) << c.name;
        else
            EXPECT_TRUE(trace.Take().empty()) << c.name;
    }
}

TEST(WorkerThreads, EachThreadCarriesItsNameCutToFifteenBytes)
{
    TraceLines trace;
    CWorkerThreads workers(trace.Sink());
    std::string names[2];
    for (int k = 0; k < 2; ++k) {
        workers.Start(k == 0 ? "TCP worker 3" : "PVOutput uploader", [&names, k] {
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            names[k] = name;
        });
    }
    workers.JoinAll();
    EXPECT_EQ(names[0], "TCP worker 3");
    EXPECT_EQ(names[1], "PVOutput upload");
}

TEST(WorkerThreads, JoinWaitsForOneThreadAndEndedThreadsDoNotPileUp)
{
    TraceLines trace;
    CWorkerThreads workers(trace.Sink());
    platform::Event stopA, stopB;
    bool aEnded = false;
    const CWorkerThreads::Id a = workers.Start("A", [&] {
        stopA.Wait(10000);
        aEnded = true;
    });
    const CWorkerThreads::Id b = workers.Start("B", [&] { stopB.Wait(10000); });
    EXPECT_NE(a, b);
    stopA.Set();
    workers.Join(a);
    EXPECT_TRUE(aEnded);
    EXPECT_EQ(workers.Count(), 1);  // B runs on
    workers.Join(a);                // joined already: at once
    workers.Join(0);

    // Short-lived threads are joined by a later start.
    for (int i = 0; i < 20; ++i)
        workers.Join(workers.Start("short", [] {}));
    for (int i = 0; i < 20; ++i)
        workers.Start("short", [] {});
    testing_support::WaitFor([&] { return workers.Count() <= 2; }, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        workers.Start("probe", [] {});
    });
    EXPECT_LE(workers.Count(), 2);  // B and the latest probe
    stopB.Set();
}

// The closing joins every thread while another caller joins one of them
// and a worker starts more: each waits for its own and nobody joins twice.
TEST(WorkerThreads, ConcurrentJoinsAndStarts)
{
    TraceLines trace;
    CWorkerThreads workers(trace.Sink());
    platform::Event stop;
    std::vector<CWorkerThreads::Id> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(workers.Start("worker", [&stop, i] {
            stop.Wait(10000);
            if (i % 2)
                throw std::runtime_error("odd");
        }));
    std::thread starter([&] {
        for (int i = 0; i < 20; ++i)
            workers.Start("late", [] {});
    });
    std::thread joiner([&] {
        for (CWorkerThreads::Id id : ids)
            workers.Join(id);
    });
    stop.Set();
    starter.join();
    workers.JoinAll();
    joiner.join();
    EXPECT_EQ(workers.Count(), 0);
    EXPECT_EQ(trace.Take().size(), 4u);
}

} // namespace
