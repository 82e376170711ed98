#include "plant/comm/TcpWorker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "platform/Event.h"
#include "platform/FdWait.h"
#include "platform/Files.h"
#include "platform/Shared.h"
#include "platform/Text.h"

using platform::FieldText;
using platform::LoadShared;
using platform::StoreShared;

namespace {

// A link state from the DLU or the worker never overrides a removal that the
// user asked for or that the DLU confirmed.
void SetInverterLinkState(InvRecord* inv, uint8_t state)
{
    std::atomic_ref<uint8_t> field(inv->linkState);
    uint8_t cur = field.load();
    while (cur != kLinkRemoveRequested && cur != kLinkRemoved && !field.compare_exchange_weak(cur, state)) {
    }
}

int ListCount(const DluRecord* dlu)
{
    return std::clamp(LoadShared(dlu->inverterCount), 0, kMaxDluInverters);
}

std::string SerialText(const char (&serial)[16])
{
    return std::string(FieldText(serial));
}

std::string AddressText(uint32_t address)
{
    return platform::Format("%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
                            address >> 24);
}

} // namespace

CTcpWorker::CTcpWorker(const Site& site, int linkIndex, uint32_t address, CDluTransport* transport)
    : m_store(site.store), m_samples(site.samples), m_registrations(site.registrations), m_stop(site.stop),
      m_wake(site.wake), m_linkIndex(linkIndex), m_address(address), m_enumRecord(std::make_unique<InvRecord>()),
      m_proto(site.stop, site.store.timing, transport)
{
    uint16_t port = 0;
    {
        auto lock = m_store.Lock();
        if (TcpLink* link = Link()) {
            StoreShared(link->workerRunning, 1);
            StoreShared(link->state, kDluStopped);
            StoreShared(link->dlu, static_cast<DluRecord*>(nullptr));
            port = link->port;
        }
    }
    // Several DLUs may answer on one address, each on a port of its own.
    m_linkName = platform::Format("%s:%u", AddressText(address).c_str(), unsigned{port});
    m_proto.SetTrace([this](const std::string& line) { m_store.TraceLog(line); }, m_linkName);
}

void CTcpWorker::Run(int firstPassDelayMs)
{
    m_sleepOwed = std::max(firstPassDelayMs, 0);
    while (Pass()) {
    }
}

bool CTcpWorker::Pass()
{
    if (WaitForPass())
        return false;
    if (++m_passCounter >= 10) {
        m_passCounter = 0;
        if (!m_store.IsTcpLinkConfigured(m_address)) {
            End();
            return false;
        }
    }
    m_connectFailed = false;
    Step();
    if (m_ended)
        return false;
    m_sleepOwed = m_store.timing.workerSleep + (m_connectFailed ? m_store.timing.tcpRetryPause : 0);
    return true;
}

bool CTcpWorker::WaitForPass()
{
    const platform::Event& stop = m_stop;
    // The last pass's sleep and this pass's wait follow each other with
    // nothing between them: one wait serves both, one wake instead of two.
    const int pass = std::exchange(m_sleepOwed, 0) + m_store.timing.tcpStopWait;
    const int idle = std::min(std::exchange(m_idleFor, 0), m_store.timing.dluIdleWaitMax);
    platform::Event& wake = m_wake;
    if (idle <= pass || wake.WakeFd() < 0)
        return stop.Wait(pass);
    // Nothing falls due for a while: no pass until it does, or until the user
    // raises a request. The request is looked at after the reset, so none is missed.
    const bool stopped = platform::WaitFd(wake.WakeFd(), POLLIN, &stop, idle) == platform::WaitResult::Stopped;
    wake.Reset();
    return stopped;
}

void CTcpWorker::Step()
{
    switch (m_action) {
    case CDSProto::kConnect: Connect(); break;
    case CDSProto::kHello: Hello(); break;
    case CDSProto::kEnumerate: Enumerate(); break;
    case CDSProto::kRealtime: Realtime(); break;
    case CDSProto::kParamWords: ParamWords(); break;
    case CDSProto::kParamWrite: ParamWrite(); break;
    case CDSProto::kReset: Reset(); break;
    case CDSProto::kRemove: Remove(); break;
    case CDSProto::kMemoryStatus:
    case CDSProto::kReconnect:
    case CDSProto::kReregister:
    case CDSProto::kSetTime:
    case CDSProto::kSampling:
    case CDSProto::kNetwork: DluRequest(m_action); break;
    case CDSProto::kSchedule: Schedule(); break;
    default:
        // The scheduler has already answered a clear-data request itself.
        m_action = CDSProto::kSchedule;
        break;
    }
}

TcpLink* CTcpWorker::Link()
{
    int count = std::clamp(m_store.tcpLinkCount, 0, kMaxTcpLinks);
    if (m_linkIndex >= 0 && m_linkIndex < count && m_store.tcpLinks[m_linkIndex].ip == m_address)
        return &m_store.tcpLinks[m_linkIndex];
    // The settings dialog may have moved the entry.
    for (int i = 0; i < count; ++i) {
        if (m_store.tcpLinks[i].ip == m_address) {
            m_linkIndex = i;
            return &m_store.tcpLinks[i];
        }
    }
    return nullptr;
}

void CTcpWorker::SetLinkState(DluLinkState state)
{
    auto lock = m_store.Lock();
    if (TcpLink* link = Link())
        StoreShared(link->state, state);
}

DluRecord* CTcpWorker::Dlu()
{
    return m_dluIndex >= 0 ? &m_store.dlus[m_dluIndex] : nullptr;
}

void CTcpWorker::InvertersOffline()
{
    DluRecord* dlu = Dlu();
    if (!dlu)
        return;
    auto lock = m_store.Lock();
    for (int i = 0; i < ListCount(dlu); ++i)
        if (InvRecord* inv = dlu->inverters[i])
            SetInverterLinkState(inv, kLinkOffline);
}

void CTcpWorker::Failed(CDSProto::Action action)
{
    // A lost connection is handled by connecting again; only a request that the
    // DLU refused or answered badly waits before it is tried again.
    if (m_proto.IsConnected())
        m_proto.BackOff(action, CDSProto::Clock::now());
}

void CTcpWorker::Connect()
{
    SetLinkState(kDluConnecting);
    DluRecord* dlu = Dlu();
    if (dlu && LoadShared(dlu->loggedIn) == 1)
        InvertersOffline();
    uint16_t port = 0;
    {
        auto lock = m_store.Lock();
        if (TcpLink* link = Link())
            port = link->port;
    }
    if (m_proto.Connect(m_address, port)) {
        m_connectErrorTraced = false;
        m_action = CDSProto::kHello;
    } else {
        if (const int error = m_proto.ConnectError(); error != 0 && !std::exchange(m_connectErrorTraced, true))
            m_store.TraceLog(platform::SystemReason("DLU " + m_linkName + ": cannot connect", error) + "\n");
        // The configured test runs in the next pass.
        m_passCounter = 9;
        m_connectFailed = true;
    }
}

void CTcpWorker::Hello()
{
    DluHelloInfo info{};
    if (!m_proto.Hello(info)) {
        // Without a login there is nothing to poll: start again.
        m_proto.Disconnect();
        m_action = CDSProto::kConnect;
        m_connectFailed = true;
        return;
    }
    SetLinkState(kDluLoggedIn);
    if (!Login(info)) {
        End();
        m_ended = true;
        return;
    }
    m_action = CDSProto::kEnumerate;
    m_inverterIndex = 0;
}

bool CTcpWorker::Login(const DluHelloInfo& info)
{
    const std::string model(FieldText(info.model));
    const std::string serial(FieldText(info.serial));
    {
        auto lock = m_store.Lock();
        int index = m_store.FindDluByDeviceSerial(info.deviceSerial);
        if (index < 0 && m_store.dluCount < kMaxDlus) {
            index = m_store.dluCount;
            DluRecord& dlu = m_store.dlus[index];
            std::memcpy(dlu.model, info.model, sizeof dlu.model);
            std::memcpy(dlu.serial, info.serial, sizeof dlu.serial);
            dlu.deviceSerial = info.deviceSerial;
            dlu.inverterCount = std::min(info.inverterCount, kMaxDluInverters);
            dlu.memoryFree = info.memoryFree;
            dlu.memoryUsed = info.memoryUsed;
            dlu.firmware = info.firmware;
            dlu.sampling = info.sampling;
            dlu.network = info.network;
            dlu.inUse = 1;
            m_registrations.DluRegistered(&dlu);
            platform::CopyField(dlu.ipText, AddressText(m_address));
            StoreShared(m_store.dluCount, index + 1);
            m_newDlu = true;
        }
        if (index >= 0) {
            DluRecord& dlu = m_store.dlus[index];
            m_dluIndex = index;
            StoreShared(dlu.loggedIn, 1);
            if (TcpLink* link = Link())
                StoreShared(link->dlu, &dlu);
        }
    }
    if (m_dluIndex < 0) {
        m_store.TraceLog(platform::Format("DLU table full: %s-%s at %s refused\n", model.c_str(), serial.c_str(),
                                        m_linkName.c_str()));
        return false;
    }
    m_store.TraceLog(platform::Format("login : %s-%s invtl = %d\n", model.c_str(), serial.c_str(), info.inverterCount));
    return true;
}

void CTcpWorker::Enumerate()
{
    DluRecord* dlu = Dlu();
    bool found = false;
    if (dlu && m_inverterIndex < kMaxDluInverters) {
        *m_enumRecord = {};
        found = m_proto.GetInverterInfo(static_cast<uint8_t>(m_inverterIndex), m_enumRecord.get()) != 0;
    }
    if (!found) {
        m_inverterIndex = 0;
        if (m_newDlu) {
            // The first real-time cycle of a new DLU starts at once.
            m_newDlu = false;
            m_action = CDSProto::kRealtime;
        } else {
            m_action = CDSProto::kSchedule;
        }
        return;
    }
    const std::string serial = SerialText(m_enumRecord->serial);
    // Known by its serial's bytes only: an alias names a device for the eye,
    // it never stands for another.
    const SerialBytes deviceSerial = m_enumRecord->deviceSerial;
    InvRecord* inv = nullptr;
    // An inverter without a serial cannot be told apart from others: it is not added.
    if (!serial.empty() && !m_store.FindDeviceByDeviceSerial(deviceSerial)) {
        // Settings file I/O happens before the record is published, outside the lock;
        // the look-up, the new record and its contents then appear in one step.
        InvRecord& fresh = *m_enumRecord;
        CPlantStore::PrepareNewDevice(fresh);
        fresh.answered = 1;
        m_registrations.InverterRegistered(&fresh);
        auto lock = m_store.Lock();
        if (!m_store.FindDeviceByDeviceSerial(deviceSerial))
            inv = m_store.FindOrAddDeviceByDeviceSerial(deviceSerial);
        if (inv) {
            *inv = fresh;
            dlu->inverters[m_inverterIndex] = inv;
            // Entries passed over stay empty below the count, so none lies beyond it.
            if (m_inverterIndex >= dlu->inverterCount)
                StoreShared(dlu->inverterCount, m_inverterIndex + 1);
        }
    }
    if (!inv) {
        // Known already (on a bus or another DLU), no serial, or no room: the entry stays empty.
        ++m_inverterIndex;
        return;
    }
    m_returnToEnumerate = true;
    m_action = CDSProto::kParamWords;
}

void CTcpWorker::ParamWords()
{
    DluRecord* dlu = Dlu();
    if (!dlu || m_inverterIndex >= ListCount(dlu)) {
        m_inverterIndex = 0;
        m_action = CDSProto::kSchedule;
        return;
    }
    InvRecord* inv;
    SerialBytes deviceSerial{};
    {
        auto lock = m_store.Lock();
        inv = dlu->inverters[m_inverterIndex];
        if (inv)
            deviceSerial = inv->deviceSerial;
    }
    if (inv) {
        uint8_t words[20] = {};
        if (m_proto.QueryInverter21(deviceSerial, words, sizeof words)) {
            if (InvRecord* target = m_store.FindDeviceByDeviceSerial(deviceSerial)) {
                auto lock = m_store.Lock();
                for (int i = 0; i < 10; ++i)
                    StoreShared(target->paramWords[i], words[2 * i] | words[2 * i + 1] << 8);
            }
        }
    }
    ++m_inverterIndex;
    if (m_returnToEnumerate) {
        m_returnToEnumerate = false;
        m_action = CDSProto::kEnumerate;
    }
}

void CTcpWorker::Realtime()
{
    DluRecord* dlu = Dlu();
    InvRecord* inv = nullptr;
    SerialBytes serial{};
    bool threePhase = false;
    if (dlu) {
        auto lock = m_store.Lock();
        // Empty entries and removed inverters are passed over.
        for (; m_inverterIndex < ListCount(dlu); ++m_inverterIndex) {
            inv = dlu->inverters[m_inverterIndex];
            if (inv && LoadShared(inv->linkState) != kLinkRemoved)
                break;
            inv = nullptr;
        }
        if (inv) {
            serial = inv->deviceSerial;
            threePhase = inv->threePhase != 0;
        }
    }
    if (!inv) {
        m_action = CDSProto::kSchedule;
        return;
    }

    InvSample sample{};
    InvSample3P block{};
    uint8_t state = kLinkOffline;
    int ok = threePhase ? m_proto.GetRealtimeDataEx(serial, &sample, &block, &state)
                        : m_proto.GetRealtimeData(serial, &sample, &state);
    if (ok) {
        SetInverterLinkState(inv, state);
        m_store.SetShared(dlu->loggedIn, 1);
        m_samples.StoreSample(inv, &sample, threePhase ? &block : nullptr);
    } else {
        SetInverterLinkState(inv, kLinkOffline);
        // One inverter that does not answer does not hold up the others;
        // a lost connection ends the cycle.
        if (!m_proto.IsConnected()) {
            m_action = CDSProto::kSchedule;
            return;
        }
    }
    ++m_inverterIndex;
}

void CTcpWorker::ParamWrite()
{
    m_action = CDSProto::kSchedule;
    InvRecord* inv = m_proto.CurrentInverter();
    if (!inv)
        return;
    uint16_t words[10];
    int pending = 0;
    SerialBytes serial{};
    {
        auto lock = m_store.Lock();
        CDSProto::BuildParamWords(*inv, words, &pending);
        serial = inv->deviceSerial;
    }
    if (pending == 0)
        return;
    if (m_proto.WriteParams(serial, words)) {
        // Only the writes that went out leave the queue; later ones stay.
        auto lock = m_store.Lock();
        CDSProto::ApplyParamWrites(*inv, pending);
    } else {
        Failed(CDSProto::kParamWrite);
    }
}

void CTcpWorker::Reset()
{
    m_action = CDSProto::kSchedule;
    InvRecord* inv = m_proto.CurrentInverter();
    if (!inv)
        return;
    if (m_proto.ResetTotals())
        m_store.SetShared(inv->resetRequest, kRequestDone);
    else if (m_proto.LastOutcome() == CDSProto::Outcome::Refused)
        m_store.SetShared(inv->resetRequest, kRequestFailed);
    else
        Failed(CDSProto::kReset);  // no answer: the request stays
}

void CTcpWorker::Remove()
{
    m_action = CDSProto::kSchedule;
    InvRecord* inv = m_proto.CurrentInverter();
    if (!inv)
        return;
    SerialBytes serial{};
    {
        auto lock = m_store.Lock();
        serial = inv->deviceSerial;
    }
    if (m_proto.RemoveInverter(serial))
        StoreShared(inv->linkState, kLinkRemoved);
    else
        Failed(CDSProto::kRemove);
}

void CTcpWorker::DluRequest(CDSProto::Action action)
{
    m_action = CDSProto::kSchedule;
    DluRecord* dlu = Dlu();
    if (!dlu)
        return;
    int ok = 0;
    uint32_t DluRecord::*request = nullptr;
    switch (action) {
    case CDSProto::kMemoryStatus: {
        uint32_t used = 0, free = 0;
        if (m_proto.GetMemoryStatus(&used, &free)) {
            auto lock = m_store.Lock();
            dlu->memoryUsed = used;
            dlu->memoryFree = free;
        }
        // Asked once, whatever the answer.
        m_store.SetShared(dlu->memoryStatusRequest, kRequestDone);
        return;
    }
    case CDSProto::kReconnect:
        request = &DluRecord::reconnectRequest;
        ok = m_proto.Reconnect();
        break;
    case CDSProto::kReregister:
        request = &DluRecord::reregisterRequest;
        ok = m_proto.Reregister();
        break;
    case CDSProto::kSetTime:
        request = &DluRecord::setTimeRequest;
        ok = m_proto.SetTime();
        break;
    case CDSProto::kSampling: {
        request = &DluRecord::samplingRequest;
        DluSampling sampling;
        {
            auto lock = m_store.Lock();
            sampling = dlu->sampling;
        }
        ok = m_proto.SetSampling(&sampling);
        break;
    }
    case CDSProto::kNetwork: {
        request = &DluRecord::networkRequest;
        DluNetSettings network;
        {
            auto lock = m_store.Lock();
            network = dlu->network;
        }
        ok = m_proto.SetNet(&network);
        break;
    }
    default:
        return;
    }
    if (ok)
        m_store.SetShared(dlu->*request, kRequestDone);
    else
        Failed(action);
}

void CTcpWorker::Schedule()
{
    DluRecord* dlu = Dlu();
    int interval = static_cast<int>(LoadShared(m_store.recordSettings.requestInterval));
    CDSProto::Action action;
    const CDSProto::Clock::time_point now = CDSProto::Clock::now();
    {
        auto lock = m_store.Lock();
        action = m_proto.NextAction(interval, dlu, now);
    }
    if (action == CDSProto::kSchedule && m_proto.IsConnected())
        m_idleFor = static_cast<int>(std::min<int64_t>(
            std::chrono::ceil<std::chrono::milliseconds>(m_proto.UntilDue(interval, now)).count(), INT32_MAX));
    if (action == CDSProto::kRealtime || action == CDSProto::kParamWords)
        m_inverterIndex = 0;
    else if (action == CDSProto::kEnumerate)
        m_inverterIndex = dlu ? ListCount(dlu) : 0;  // only inverters beyond the known ones
    m_action = action;
}

void CTcpWorker::End()
{
    InvertersOffline();
    SetLinkState(kDluStopped);
    m_proto.Close();
    if (DluRecord* dlu = Dlu())
        m_store.SetShared(dlu->loggedIn, 1);
}
