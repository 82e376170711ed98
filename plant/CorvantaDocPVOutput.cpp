// PVOutput upload.
#include <algorithm>
#include <climits>

#include "plant/CorvantaDoc.h"
#include "platform/HttpGet.h"
#include "platform/Text.h"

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

void CCorvantaDoc::StartPVOutputThread()
{
    {
        auto lock = Lock();
        if (pvOutput.enable == 0 || platform::FieldText(pvOutput.url).empty())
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

void CCorvantaDoc::PVOutputLoop()
{
    for (;;) {
        int64_t interval;
        {
            auto lock = Lock();
            interval = pvOutput.statusInterval < 1 ? 10 : pvOutput.statusInterval;
        }
        if (WaitMs(PVOutputEvent(), interval * timing.pvOutputUnit))
            return;
        int32_t count;
        {
            auto lock = Lock();
            if (pvOutput.enable == 0)
                return;
            count = inverterCount;
        }
        for (int32_t i = 0; i < count && i < kMaxInverters; ++i) {
            InvSample s;
            {
                auto lock = Lock();
                if (pvOutput.enable == 0)
                    return;
                if (inverters[i].sampleCount <= 0)
                    continue;
                s = inverters[i].samples[NewestRingIndex(inverters[i].writeIndex)];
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

bool CCorvantaDoc::PVOutputSend(const std::string& date, const std::string& time, int32_t temperature,
                                int32_t power, int64_t energy, int32_t voltage)
{
    PVOutputConfig config;
    {
        auto lock = Lock();
        config = pvOutput;
    }
    std::string url = CPVOutputUploader::BuildUrl(config, date, time, temperature, power, energy, voltage);
    platform::HttpReply reply =
        platform::HttpGet(url, [this] { return PVOutputEvent().IsSet(); }, CPVOutputUploader::kMaxReply);
    // Network failures are not reported; the service's answer is logged as it is.
    if (!reply.ok)
        return false;
    TraceLog(CPVOutputUploader::MessageLine(reply.body));
    return true;
}

int CCorvantaDoc::SendTestMail(int, int)
{
    return 0;
}
