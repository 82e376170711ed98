#include "plant/CorvantaDoc.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "plant/DocLanguage.h"
#include "plant/InverterReport.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/Text.h"

std::string g_strAppDir;

bool SerialMatches(const char (&serial)[16], const char* key)
{
    return key && platform::FieldText(serial) == std::string_view(key);
}

namespace {

// Snapshot handed to the SMS test worker; nothing reads it.
InvRecord g_smsSnapshot;
int g_smsTestFlag = 0;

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
    , m_workers([this](const std::string& line) { TraceLog(line); })
{
    // Events exist process-wide; the document only takes them.
    m_tcpStopEvent = &platform::NamedEvent(kTcpStopEventName);
    m_comStopEvent = &platform::NamedEvent(kComStopEventName);
    m_pvOutputEvent = &platform::NamedEvent(kPVOutputEventName);

    m_rootDir = platform::CurrentDirectory();

    for (auto& d : dlus)
        d = {};
    for (auto& inv : inverters)
        inv = {};
    for (auto& l : tcpLinks)
        l = {};
    for (auto& g : graphInverters)
        g = {};
    for (auto& g : groups)
        g = {};
    for (auto& c : comChannels)
        c = {};
    for (auto& f : extraFrames)
        f = {};
    std::memset(portInverters, 0, sizeof portInverters);
    for (auto& m : modelParas)
        m = {};
    for (auto& m : modelChannels)
        m = {};
    recordSettings = {};
    pvOutput = {};
    report = {};
    std::memset(smsTestText, 0, sizeof smsTestText);

    tcpLinkCount = 0;
    inverterCount = 0;
    dluCount = 0;
    treeNodeCount = 0;
    historySource = 0;
    comChannelCount = 0;

    LoadSettings();
    CreateHistoryFolders();

    for (auto& n : portInverterCount)
        n = 0;
    for (auto& inv : inverters)
        PrepareNewDevice(inv);

    insideRecordWindow = RecordWindowFlag(recordSettings, CTime::GetCurrentTime());

    recordingOn = 1;
    currentInverter = nullptr;
    currentDlu = nullptr;
    currentGroup = nullptr;
    reportBuffer.reserve(kReportBufferSize);
    DeleteHistoryIndexes(m_rootDir);

    m_tcpStopEvent->Reset();
    m_comStopEvent->Reset();
    m_pvOutputEvent->Reset();
}

CCorvantaDoc::~CCorvantaDoc()
{
    OnCloseDocument();
}

void CCorvantaDoc::OnCloseDocument()
{
    m_tcpStopEvent->Set();
    m_comStopEvent->Set();
    m_pvOutputEvent->Set();
    StopStoreWorkers();
    for (int32_t i = 0; i < kMaxComChannels; ++i)
        JoinComWorker(i);
    m_workers.JoinAll();
}

CWorkerThreads::Id CCorvantaDoc::StartWorker(std::string name, std::function<void()> body)
{
    return m_workers.Start(std::move(name), std::move(body));
}

void CCorvantaDoc::StartPollingThreads()
{
    // 1. One worker per enabled COM channel without one.
    for (int32_t i = 0; i < kMaxComChannels; ++i) {
        if (GetShared(comChannels[i].enabled) != 0 && GetShared(comChannels[i].workerRunning) == 0) {
            StartComWorker(i);
            platform::Sleep(timing.workerStartPause);
        }
    }
    // 2. One worker per TCP link without one.
    StartTcpWorkers();
    // 3. Upkeep and spare workers.
    StartStoreWorkers();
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

uint32_t CCorvantaDoc::IsComPortConfigured(uint32_t portNo) const
{
    if (portNo == 0)
        return 0;
    auto lock = Lock(); // the settings dialog may be changing the table
    for (int i = 0; i < comChannelCount && i < kMaxComChannels; ++i)
        if (comChannels[i].portNo == portNo)
            return 1;
    return 0;
}

InvRecord* CCorvantaDoc::FindDeviceBySerial(const char* serial)
{
    if (!serial)
        return nullptr;
    auto lock = Lock();
    for (int i = 0; i < inverterCount; ++i)
        if (SerialMatches(inverters[i].serial, serial))
            return &inverters[i];
    return nullptr;
}

void CCorvantaDoc::PrepareNewDevice(InvRecord& inv)
{
    inv.lastFaultMode = 0xFFFF;
    inv.lastStateDrawn = -1;
}

InvRecord* CCorvantaDoc::FindOrAddDevice(const char* serial)
{
    if (!serial)
        return nullptr;
    {
        auto lock = Lock();
        if (InvRecord* found = FindDeviceBySerial(serial))
            return found;
        if (inverterCount < kMaxInverters)
            return &inverters[inverterCount++];
    }
    // A full table refuses the newcomer rather than handing out a record in use.
    TraceLog(platform::Format("inverter table full, %s refused\n", serial));
    return nullptr;
}

InvRecord* CCorvantaDoc::FindDevice(const char* key)
{
    if (!key)
        return nullptr;
    auto lock = Lock();
    for (int i = 0; i < inverterCount; ++i) {
        InvRecord& inv = inverters[i];
        if (key[0] != '\0' && platform::FieldText(inv.alias) == key)
            return &inv;
        if (SerialMatches(inv.serial, key))
            return &inv;
    }
    return nullptr;
}

DluRecord* CCorvantaDoc::FindDluOfDevice(const char* serial)
{
    if (!serial)
        return nullptr;
    auto lock = Lock();
    for (int d = 0; d < dluCount; ++d) {
        DluRecord& dlu = dlus[d];
        for (int i = 0; i < dlu.inverterCount && i < kMaxDluInverters; ++i)
            if (dlu.inverters[i] && SerialMatches(dlu.inverters[i]->serial, serial))
                return &dlu;
    }
    return nullptr;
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
    StartWorker("SMS test", SmsThreadProc);
}

void CCorvantaDoc::TraceLog(const std::string& text) const
{
    CTraceLog::Append(m_rootDir, text);
}

void CCorvantaDoc::BuildInverterReport(int32_t kind)
{
    const int lang = EffectiveLanguage(*this);
    const std::vector<CInverterReport::Entry> entries = CInverterReport::Collect(*this, kind);
    reportBuffer = CInverterReport(kind, lang).Page(CTime::GetCurrentTime(), entries);
}
