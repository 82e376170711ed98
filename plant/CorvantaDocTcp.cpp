// The document's side of the DLU links: starting the TCP workers, link and
// DLU lookups, and the requests that act on every DLU.
#include <memory>

#include "plant/CorvantaDoc.h"
#include "plant/comm/Tcpip.h"
#include "plant/comm/TcpWorker.h"
#include "platform/Shared.h"
#include "platform/Text.h"

using platform::LoadShared;
using platform::StoreShared;

void CCorvantaDoc::StartTcpWorkers()
{
    for (int i = 0; i < kMaxTcpLinks; ++i) {
        uint32_t address = 0;
        bool start = false;
        {
            auto lock = Lock();
            if (i >= tcpLinkCount)
                break;
            TcpLink& link = tcpLinks[i];
            if (LoadShared(link.workerRunning) != 0)
                continue;
            address = link.ip;
            start = CTcpip::IsUsableAddress(address);
            if (start)
                StoreShared(link.workerRunning, 1);
        }
        if (!start) {
            TraceLog(platform::Format("TCP link %d has no usable address, not connected\n", i + 1));
            continue;
        }
        m_workers.Join(m_tcpWorkers[i]);
        m_tcpWorkers[i] = StartWorker(platform::Format("TCP worker %d", i), [this, i, address] { TcpPollLoop(i, address); });
        platform::Sleep(timing.workerStartPause);
    }
}

void CCorvantaDoc::StopTcpWorkers()
{
    // The stop event also ends a pending connection attempt or receive at
    // once, so the joins are short.
    m_tcpStopEvent->Set();
    for (CWorkerThreads::Id& id : m_tcpWorkers) {
        m_workers.Join(id);
        id = 0;
    }
    {
        auto lock = Lock();
        for (TcpLink& link : tcpLinks) {
            StoreShared(link.workerRunning, 0);
            StoreShared(link.state, kDluStopped);
            StoreShared(link.dlu, static_cast<DluRecord*>(nullptr));
        }
    }
    m_tcpStopEvent->Reset();
}

void CCorvantaDoc::TcpPollLoop(int linkIndex, uint32_t address)
{
    if (!CTcpip::IsUsableAddress(address))
        return;
    auto worker = std::make_unique<CTcpWorker>(*this, linkIndex, address);
    worker->Run();
}

uint32_t CCorvantaDoc::IsTcpLinkConfigured(uint32_t address) const
{
    auto lock = Lock();
    for (int i = 0; i < tcpLinkCount && i < kMaxTcpLinks; ++i)
        if (tcpLinks[i].ip == address)
            return 1;
    return 0;
}

int CCorvantaDoc::FindDluBySerial(const char* serial) const
{
    if (!serial)
        return -1;
    auto lock = Lock();
    for (int d = 0; d < dluCount && d < kMaxDlus; ++d)
        if (SerialMatches(dlus[d].serial, serial))
            return d;
    return -1;
}

void CCorvantaDoc::ReconnectAllDevices()
{
    {
        auto lock = Lock();
        for (int d = 0; d < dluCount && d < kMaxDlus; ++d)
            StoreShared(dlus[d].reconnectRequest, kRequestPending);
    }
    WakeDluWorkers();
}

void CCorvantaDoc::ReregisterAllDevices()
{
    {
        auto lock = Lock();
        for (int d = 0; d < dluCount && d < kMaxDlus; ++d)
            StoreShared(dlus[d].reregisterRequest, kRequestPending);
    }
    WakeDluWorkers();
}

void CCorvantaDoc::WakeDluWorkers()
{
    for (platform::Event& wake : m_tcpWake)
        wake.Set();
}
