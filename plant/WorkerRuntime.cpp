#include "plant/WorkerRuntime.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "plant/comm/Tcpip.h"
#include "plant/store/HistoryMaint.h"
#include "platform/HttpGet.h"
#include "platform/Shared.h"
#include "platform/Text.h"

using platform::LoadShared;
using platform::StoreShared;

namespace {

// Waits of any length in milliseconds; true when the event was set.
bool WaitMs(const platform::Event& event, int64_t ms)
{
    do {
        int step = static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX));
        if (event.Wait(step))
            return true;
        ms -= step;
    } while (ms > 0);
    return false;
}

} // namespace

CWorkerRuntime::CWorkerRuntime(CPlantStore& store, ISampleSink& samples, IRegistrationSink& registrations)
    : m_store(store)
    , m_samples(samples)
    , m_registrations(registrations)
    , m_workers([&store](const std::string& line) { store.TraceLog(line); })
{
    // Events exist process-wide; the runtime only takes them.
    m_tcpStopEvent = &platform::NamedEvent(kTcpStopEventName);
    m_comStopEvent = &platform::NamedEvent(kComStopEventName);
    m_pvOutputEvent = &platform::NamedEvent(kPVOutputEventName);
    m_tcpStopEvent->Reset();
    m_comStopEvent->Reset();
    m_pvOutputEvent->Reset();
}

CWorkerRuntime::~CWorkerRuntime()
{
    Close();
}

void CWorkerRuntime::Close()
{
    m_tcpStopEvent->Set();
    m_comStopEvent->Set();
    for (platform::Event& stop : m_comStops)
        stop.Set();
    m_pvOutputEvent->Set();
    StopStoreWorkers();
    for (int32_t i = 0; i < kMaxComChannels; ++i)
        JoinComWorker(i);
    m_workers.JoinAll();
}

CWorkerThreads::Id CWorkerRuntime::StartWorker(std::string name, std::function<void()> body)
{
    return m_workers.Start(std::move(name), std::move(body));
}

void CWorkerRuntime::StartPollingThreads()
{
    // 1. One worker per enabled COM channel without one.
    for (int32_t i = 0; i < kMaxComChannels; ++i) {
        if (m_store.GetShared(m_store.comChannels[i].enabled) != 0 && m_store.GetShared(m_store.comChannels[i].workerRunning) == 0)
            StartComWorker(i, NextStartDelay());
    }
    // 2. One worker per TCP link without one.
    StartTcpWorkers();
    // 3. Upkeep and spare workers.
    StartStoreWorkers();
}

int CWorkerRuntime::NextStartDelay()
{
    // The window thread once slept between the starts; now it starts them
    // all and each worker waits its turn.
    const auto now = std::chrono::steady_clock::now();
    const auto due = std::max(now, m_nextStart);
    m_nextStart = due + std::chrono::milliseconds(m_store.timing.workerStartPause);
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
}

void CWorkerRuntime::StartComWorker(int32_t index, int startDelayMs)
{
    JoinComWorker(index);
    // Counted as running from now on, so that a second start in the worker's
    // wait does not start it again.
    uint32_t& running = m_store.comChannels[index].workerRunning;
    m_store.SetShared(running, 1);
    m_comWorkers[index] = StartWorker(platform::Format("COM worker %d", index),
                                      [this, index, startDelayMs] { ComPollLoop(index, startDelayMs); });
    if (m_comWorkers[index] == 0)
        m_store.SetShared(running, 0);
}

void CWorkerRuntime::JoinComWorker(int32_t index)
{
    if (m_comWorkers[index] == 0)
        return;
    platform::StoreShared(m_comRetire[index], 1);
    m_comStops[index].Set();
    m_workers.Join(m_comWorkers[index]);
    m_comWorkers[index] = 0;
    platform::StoreShared(m_comRetire[index], 0);
    // The next worker of the channel starts unstopped, unless the plant closes.
    if (!m_comStopEvent->IsSet())
        m_comStops[index].Reset();
}

void CWorkerRuntime::StopComWorker(int32_t index)
{
    if (index >= 0 && index < kMaxComChannels)
        JoinComWorker(index);
}

uint32_t CWorkerRuntime::ComPollLoop(int32_t index, int startDelayMs)
{
    if (index < 0 || index >= kMaxComChannels)
        return 1;
    CComWorker worker(ComSite(index), index, &m_comRetire[index]);
    return worker.Run(startDelayMs);
}

CComWorker::Site CWorkerRuntime::ComSite(int32_t index)
{
    return {m_store, m_samples, m_registrations, comProtos[index], m_comStops[index], m_comStopEvent};
}

void CWorkerRuntime::StartTcpWorkers()
{
    for (int i = 0; i < kMaxTcpLinks; ++i) {
        uint32_t address = 0;
        bool start = false;
        {
            auto lock = m_store.Lock();
            if (i >= m_store.tcpLinkCount)
                break;
            TcpLink& link = m_store.tcpLinks[i];
            if (LoadShared(link.workerRunning) != 0)
                continue;
            address = link.ip;
            start = CTcpip::IsUsableAddress(address);
            if (start)
                StoreShared(link.workerRunning, 1);
        }
        if (!start) {
            m_store.TraceLog(platform::Format("TCP link %d has no usable address, not connected\n", i + 1));
            continue;
        }
        m_workers.Join(m_tcpWorkers[i]);
        const int delay = NextStartDelay();
        m_tcpWorkers[i] = StartWorker(platform::Format("TCP worker %d", i),
                                      [this, i, address, delay] { TcpThreadProc(this, i, address, delay); });
    }
}

void CWorkerRuntime::StopTcpWorkers()
{
    // The stop event also ends a pending connection attempt or receive at
    // once, so the joins are short.
    m_tcpStopEvent->Set();
    for (CWorkerThreads::Id& id : m_tcpWorkers) {
        m_workers.Join(id);
        id = 0;
    }
    {
        auto lock = m_store.Lock();
        for (TcpLink& link : m_store.tcpLinks) {
            StoreShared(link.workerRunning, 0);
            StoreShared(link.state, kDluStopped);
            StoreShared(link.dlu, static_cast<DluRecord*>(nullptr));
        }
    }
    m_tcpStopEvent->Reset();
}

void CWorkerRuntime::TcpPollLoop(int linkIndex, uint32_t address, int startDelayMs)
{
    if (!CTcpip::IsUsableAddress(address))
        return;
    auto worker = std::make_unique<CTcpWorker>(TcpSite(linkIndex), linkIndex, address);
    worker->Run(startDelayMs);
}

CTcpWorker::Site CWorkerRuntime::TcpSite(int linkIndex)
{
    return {m_store, m_samples, m_registrations, *m_tcpStopEvent, m_tcpWake[std::clamp(linkIndex, 0, kMaxTcpLinks - 1)]};
}

void CWorkerRuntime::WakeDluWorkers()
{
    for (platform::Event& wake : m_tcpWake)
        wake.Set();
}

void CWorkerRuntime::StartStoreWorkers()
{
    // One upkeep worker for the life of the runtime, whatever the number of starts.
    if (m_storeWorkersStarted.exchange(true))
        return;
    const std::filesystem::path root = m_store.RootDir();
    const int period = m_store.timing.maintenancePeriod;
    StartWorker("history upkeep", [this, root, period] { HistMaintThreadProc(root, m_historyStop, period); });
    StartWorker("spare worker", [this] { SpareThreadProc(this); });
    StartPVOutputThread();
}

void CWorkerRuntime::StopStoreWorkers()
{
    m_historyStop.Set();
}

void CWorkerRuntime::SpareWork() {}

void CWorkerRuntime::StartPVOutputThread()
{
    {
        auto lock = m_store.Lock();
        if (m_store.pvOutput.enable == 0 || platform::FieldText(m_store.pvOutput.url).empty())
            return;
    }
    // Never once the document is closing.
    if (m_historyStop.IsSet())
        return;
    // One uploader at a time: the running one is woken and ends first.
    if (m_uploader.Running()) {
        PVOutputEvent().Set();
        m_uploader.WaitIdle();
    }
    PVOutputEvent().Reset();
    m_uploader.Enter();
    const CWorkerThreads::Id id = StartWorker("PVOutput uploader", [this] {
        struct Leave {
            CPVOutputUploader& uploader;
            ~Leave() { uploader.Leave(); }
        } leave{m_uploader};
        PVOutputThreadProc(this);
    });
    // Without a thread nobody counts the uploader out, and the next start would wait for ever.
    if (id == 0)
        m_uploader.Leave();
}

void CWorkerRuntime::PVOutputLoop()
{
    for (;;) {
        int64_t interval;
        {
            auto lock = m_store.Lock();
            interval = m_store.pvOutput.statusInterval < 1 ? 10 : m_store.pvOutput.statusInterval;
        }
        if (WaitMs(PVOutputEvent(), interval * m_store.timing.pvOutputUnit))
            return;
        int32_t count;
        {
            auto lock = m_store.Lock();
            if (m_store.pvOutput.enable == 0)
                return;
            count = m_store.inverterCount;
        }
        for (int32_t i = 0; i < count && i < kMaxInverters; ++i) {
            InvSample s;
            {
                auto lock = m_store.Lock();
                if (m_store.pvOutput.enable == 0)
                    return;
                if (m_store.inverters[i].sampleCount <= 0)
                    continue;
                s = m_store.inverters[i].samples[CPlantStore::NewestRingIndex(m_store.inverters[i].writeIndex)];
            }
            if (PVOutputEvent().IsSet())
                return;
            std::tm t = s.time.GetLocalTm();
            PVOutputSend(platform::Format("%4d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                         platform::Format("%02d:%02d", t.tm_hour, t.tm_min), s.temperature / 10, s.Pac,
                         int64_t{s.EToday} * 10, s.Vac / 10);
        }
    }
}

bool CWorkerRuntime::PVOutputSend(const std::string& date, const std::string& time, int32_t temperature,
                                  int32_t power, int64_t energy, int32_t voltage)
{
    PVOutputConfig config;
    {
        auto lock = m_store.Lock();
        config = m_store.pvOutput;
    }
    std::string url = CPVOutputUploader::BuildUrl(config, date, time, temperature, power, energy, voltage);
    platform::HttpReply reply =
        platform::HttpGet(url, [this] { return PVOutputEvent().IsSet(); }, CPVOutputUploader::kMaxReply);
    // Network failures are not reported; the service's answer is logged as it is.
    if (!reply.ok)
        return false;
    m_store.TraceLog(CPVOutputUploader::MessageLine(reply.body));
    return true;
}

uint32_t TcpThreadProc(CWorkerRuntime* runtime, int linkIndex, uint32_t address, int startDelayMs)
{
    if (!runtime)
        return 1;
    runtime->TcpPollLoop(linkIndex, address, startDelayMs);
    return 0;
}

uint32_t SpareThreadProc(CWorkerRuntime* runtime)
{
    if (!runtime)
        return 1;
    runtime->SpareWork();
    return 0;
}

uint32_t PVOutputThreadProc(CWorkerRuntime* runtime)
{
    if (!runtime)
        return 1;
    // An exception ends this uploader only; its worker traces it.
    runtime->PVOutputLoop();
    return 0;
}
