#pragma once
// The plant's worker threads: the COM, TCP, upkeep, spare and PVOutput
// workers, the events that stop and wake them, and the protocol objects of
// the buses. Every worker ends on a stop event and is joined here.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "plant/PlantStore.h"
#include "plant/RegistrationSink.h"
#include "plant/SampleSink.h"
#include "plant/WorkerThreads.h"
#include "plant/comm/ComWorker.h"
#include "plant/comm/CommProto.h"
#include "plant/comm/TcpWorker.h"
#include "plant/store/PVOutputUploader.h"
#include "platform/Event.h"

// Names of the three process-wide stop events.
inline constexpr const char* kTcpStopEventName = "Corvanta_Event";
inline constexpr const char* kComStopEventName = "Corvanta_ComPortEvent";
inline constexpr const char* kPVOutputEventName = "Corvanta_PVOutputEvent";

class CWorkerRuntime {
public:
    // Takes the three stop events and clears them.
    CWorkerRuntime(CPlantStore& store, ISampleSink& samples, IRegistrationSink& registrations);
    ~CWorkerRuntime();
    CWorkerRuntime(const CWorkerRuntime&) = delete;
    CWorkerRuntime& operator=(const CWorkerRuntime&) = delete;

    // Sets the three stop events, then joins every worker.
    void Close();

    // Starts a worker thread; every worker ends on one of the stop events and
    // is joined on closing. An exception that escapes body ends the worker
    // with a trace line naming it.
    CWorkerThreads::Id StartWorker(std::string name, std::function<void()> body);
    // COM workers, then TCP workers, then the upkeep, spare and PVOutput
    // workers. Returns at once: the COM and TCP workers' first I/O is spread
    // Timing::workerStartPause apart, each waiting its turn on its own thread.
    void StartPollingThreads();

    // --- RS-485 buses ---
    // The COM worker of a channel; returns when the worker ends. Its port is
    // first opened after startDelayMs.
    uint32_t ComPollLoop(int32_t index, int startDelayMs = 0);
    // Ends the COM worker of a channel and waits for it. Called without the lock.
    void StopComWorker(int32_t index);
    CComWorker::Site ComSite(int32_t index);
    // One protocol object per COM channel index.
    CCommProto comProtos[kMaxComChannels];

    // --- DLU links over TCP ---
    // A worker for each TCP link without one, staggered as StartPollingThreads.
    void StartTcpWorkers();
    // Ends every TCP worker and waits for each; afterwards no link has a
    // worker, so the link list may change and StartTcpWorkers starts anew.
    // Called without the lock.
    void StopTcpWorkers();
    // The worker of a TCP link; returns when the worker ends. It first
    // connects after startDelayMs.
    void TcpPollLoop(int linkIndex, uint32_t address, int startDelayMs = 0);
    CTcpWorker::Site TcpSite(int linkIndex);
    // Ends the idle wait of every DLU worker.
    void WakeDluWorkers();

    // --- History upkeep, spare worker, PVOutput upload ---
    // The history upkeep and spare workers (once per runtime) and the
    // PVOutput uploader when Melrix.ini enables it.
    void StartStoreWorkers();
    // Part of closing: ends the upkeep worker.
    void StopStoreWorkers();
    // The spare worker's work: nothing; the worker only exists.
    void SpareWork();
    // Starts an uploader when upload is enabled and has a URL; a running one ends first.
    void StartPVOutputThread();
    void PVOutputLoop();
    // One status request; its reply goes to the trace log. False when the exchange failed.
    bool PVOutputSend(const std::string& date, const std::string& time, int32_t temperature, int32_t power,
                      int64_t energy, int32_t voltage);

    platform::Event& TcpStopEvent() const { return *m_tcpStopEvent; }
    platform::Event& ComStopEvent() const { return *m_comStopEvent; }
    platform::Event& PVOutputEvent() const { return *m_pvOutputEvent; }

private:
    // A channel's old worker is told to retire and joined before a new one starts.
    void StartComWorker(int32_t index, int startDelayMs);
    void JoinComWorker(int32_t index);
    // How long the worker started now waits before its first I/O: starts
    // follow each other workerStartPause apart, across calls too.
    int NextStartDelay();

    CPlantStore& m_store;
    ISampleSink& m_samples;
    IRegistrationSink& m_registrations;
    platform::Event* m_tcpStopEvent;
    platform::Event* m_comStopEvent;
    platform::Event* m_pvOutputEvent;
    // Set when a request is raised for the DLU workers; a worker with nothing
    // due waits on its own one beside the stop event.
    platform::Event m_tcpWake[kMaxTcpLinks];
    platform::Event m_historyStop;
    std::atomic<bool> m_storeWorkersStarted{false};
    CPVOutputUploader m_uploader;
    CWorkerThreads::Id m_comWorkers[kMaxComChannels] = {};
    CWorkerThreads::Id m_tcpWorkers[kMaxTcpLinks] = {};
    uint32_t m_comRetire[kMaxComChannels] = {};
    // Each COM worker's stop: set with the named stop event, and alone when
    // its worker is retired, so that a receive in progress ends at once.
    platform::Event m_comStops[kMaxComChannels];
    // When the next worker may begin its I/O. The starts are made on one thread.
    std::chrono::steady_clock::time_point m_nextStart{};

    // Last, so that it is built when everything its threads use exists.
    CWorkerThreads m_workers;
};

// Thread bodies. Each gives 1 without a runtime, else runs its loop and gives 0.
// A TCP worker's exception ends that worker with a trace line.
uint32_t TcpThreadProc(CWorkerRuntime* runtime, int linkIndex, uint32_t address, int startDelayMs = 0);
uint32_t SpareThreadProc(CWorkerRuntime* runtime);
uint32_t PVOutputThreadProc(CWorkerRuntime* runtime);
