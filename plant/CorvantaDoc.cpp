#include "plant/CorvantaDoc.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "plant/CommSettings.h"
#include "plant/DocLanguage.h"
#include "plant/InverterReport.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/ComWorker.h"
#include "plant/store/HistoryIndex.h"
#include "plant/store/HistoryMaint.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Snapshot handed to the SMS test worker; nothing reads it.
InvRecord g_smsSnapshot;
int g_smsTestFlag = 0;

// The SMS test worker sends nothing: it ends at once.
void SmsThreadProc() {}

} // namespace

void* CCorvantaDoc::operator new(size_t size)
{
    constexpr size_t kHugePage = size_t{2} << 20;
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
    // Only a hint: without transparent huge pages the memory stays as it is.
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void CCorvantaDoc::operator delete(void* p)
{
    std::free(p);
}

CCorvantaDoc::CCorvantaDoc()
    : m_settings(*this, platform::CurrentDirectory() / "Melrix.ini")
    , m_recorder(*this)
    , m_runtime(std::make_unique<CWorkerRuntime>(*this, m_recorder, *this))
{
    LoadSettings();
    CreateHistoryFolders();

    for (auto& inv : inverters)
        PrepareNewDevice(inv);

    insideRecordWindow = CSampleRecorder::RecordWindowFlag(recordSettings, CTime::GetCurrentTime());

    recordingOn = 1;
    reportBuffer.reserve(kReportBufferSize);
    DeleteHistoryIndexes(RootDir());
}

CCorvantaDoc::~CCorvantaDoc()
{
    OnCloseDocument();
}

void CCorvantaDoc::OnCloseDocument()
{
    m_runtime->Close();
}

bool CCorvantaDoc::CanCloseFrame(std::string_view frameTitle)
{
    std::string_view title = platform::CutLegacy(frameTitle, kFrameTitleBytes);
    for (auto& f : extraFrames) {
        if (platform::FieldText(f.title) == title) {
            f = {};
            break;
        }
    }
    return true;
}

void CCorvantaDoc::StartSmsThread(const InvRecord* record)
{
    if (record) {
        auto lock = Lock(); // workers change the record meanwhile
        g_smsSnapshot = *record;
        g_smsTestFlag = 0;
    } else {
        g_smsTestFlag = 1;
    }
    m_runtime->StartWorker("SMS test", SmsThreadProc);
}

void CCorvantaDoc::StartPollingThreads() { m_runtime->StartPollingThreads(); }
uint32_t CCorvantaDoc::ComPollLoop(int32_t index) { return m_runtime->ComPollLoop(index); }
void CCorvantaDoc::TcpPollLoop(int linkIndex, uint32_t address) { m_runtime->TcpPollLoop(linkIndex, address); }
void CCorvantaDoc::WakeDluWorkers() { m_runtime->WakeDluWorkers(); }
void CCorvantaDoc::StartPVOutputThread() { m_runtime->StartPVOutputThread(); }
void CCorvantaDoc::PVOutputLoop() { m_runtime->PVOutputLoop(); }

uint32_t CCorvantaDoc::DecodeCyclicData(int32_t /*index*/, const Rs485Frame& reply, InvRecord* inv)
{
    return CComWorker::DecodeCyclicData(*this, m_recorder, reply, inv);
}

bool CCorvantaDoc::PVOutputSend(const std::string& date, const std::string& time, int32_t temperature, int32_t power,
                                int64_t energy, int32_t voltage)
{
    return m_runtime->PVOutputSend(date, time, temperature, power, energy, voltage);
}

uint32_t CCorvantaDoc::IsSameSensorPeriod(int period, CTime a, CTime b) const
{
    return IsSamePeriod(period, a, b);
}

int CCorvantaDoc::SendTestMail(int, int)
{
    return 0;
}

void CCorvantaDoc::BuildInverterReport(int32_t kind)
{
    const int lang = EffectiveLanguage(*this);
    const std::vector<CInverterReport::Entry> entries = CInverterReport::Collect(*this, kind);
    reportBuffer = CInverterReport(kind, lang).Page(CTime::GetCurrentTime(), entries);
}

void CCorvantaDoc::ApplyCommSettings(const CCommSettings& edit)
{
    const CCommSettings::Stops stops = edit.StopsNeeded(*this);
    for (int32_t i = 0; i < kMaxComChannels; ++i)
        if (stops.channels[i])
            m_runtime->StopComWorker(i);
    if (stops.links)
        m_runtime->StopTcpWorkers();
    edit.WriteInto(*this);
    m_settings.SaveTcpAndComSettings();
    m_runtime->StartPollingThreads();
}
