#include "plant/comm/ComWorker.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "plant/DataItems.h"
#include "plant/comm/CommProto.h"
#include "platform/Event.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// The channel's online word while a worker holds its port.
constexpr uint32_t kPortHeld = 2;
std::string SourceText(int address)
{
    return address == 0 ? std::string("broadcast") : platform::Format("address %d", address);
}

// Longest wait of a pass while the port is down, in ms.
constexpr int64_t kDownSlice = 100;

} // namespace

CComWorker::CComWorker(const Site& site, int32_t index, const uint32_t* retire)
    : m_store(site.store),
      m_samples(site.samples),
      m_registrations(site.registrations),
      m_stop(site.stop),
      m_closing(site.closing),
      m_index(index),
      m_retire(retire),
      m_proto(site.proto),
      m_channel(site.store.comChannels[index]),
      m_scratch(std::make_unique<InvRecord>()),
      m_failures(std::make_unique<int[]>(kMaxInverters)),
      m_commandFailures(std::make_unique<int[]>(kMaxInverters)),
      m_missing(std::make_unique<uint8_t[]>(kMaxInverters)),
      m_describedInPass(std::make_unique<int[]>(kMaxInverters)),
      m_unheard(std::make_unique<uint8_t[]>(kMaxInverters)),
      m_owed(std::make_unique<uint8_t[]>(kMaxInverters)),
      m_failureTrace(std::chrono::milliseconds(site.store.timing.failureCountPeriod))
{
}

CComWorker::~CComWorker() = default;

void CComWorker::BuildCyclicSample(const CPlantStore& store, const Rs485Frame& reply, const InvRecord& inv,
                                   InvSample& sample, InvSample3P& block)
{
    sample = {};
    block = {};
    sample.time = CTime::GetCurrentTime();
    uint8_t codes[sizeof inv.dataDesc];
    int count;
    bool threePhase;
    {
        auto lock = store.Lock();
        std::memcpy(codes, inv.dataDesc, sizeof codes);
        count = inv.dataDescCount;
        threePhase = inv.threePhase != 0;
    }
    // Values beyond the description have no code and are left out.
    int n = std::min(reply.length / 2, count);
    for (int i = 0; i < n; ++i) {
        auto value = static_cast<uint16_t>(reply.data[2 * i] << 8 | reply.data[2 * i + 1]);
        int code = codes[i];
        SetSampleField(code, value, sample);
        if (!threePhase || code < 65)
            continue;
        // Per-phase codes: L1's code, plus 64 for L2, plus 128 for L3.
        int phase = (code - 65) / 64;
        if (phase > 2)
            continue;
        switch (code - 64 * phase) {
        case kItemIacL1: block.Iac[phase] = value; break;
        case kItemVacL1: block.Vac[phase] = value; break;
        case kItemFacL1: block.Fac[phase] = value; break;
        case kItemPacL1: block.Pac[phase] = value; break;
        case kItemETotalL1:
            // Code 72 is the low word of E-Total; L1 has no energy code of its own.
            if (phase > 0)
                block.ETotal[phase] = value;
            break;
        default: break;
        }
    }
    if (sample.errorBits != 0 && sample.mode == kModeWait)
        sample.mode = kModeFault;
}

uint32_t CComWorker::DecodeCyclicData(const CPlantStore& store, ISampleSink& samples, const Rs485Frame& reply,
                                      InvRecord* inv)
{
    if (!inv)
        return 0;
    {
        // A reply read before the description would store a sample of zeros.
        auto lock = store.Lock();
        if (inv->dataDescCount == 0)
            return 0;
    }
    InvSample sample;
    InvSample3P block;
    BuildCyclicSample(store, reply, *inv, sample, block);
    return samples.StoreSample(inv, &sample, inv->threePhase ? &block : nullptr);
}

bool CComWorker::Start(int firstOpenDelayMs)
{
    *m_scratch = {};
    m_portNo = m_store.GetShared(m_channel.portNo);
    m_comNo = m_portNo;
    m_proto.Attach(&m_store, &m_stop);
    m_proto.broadcastInterval = std::chrono::milliseconds(m_store.timing.broadcastInterval);
    m_store.SetShared(m_channel.workerRunning, 1);
    if (firstOpenDelayMs > 0) {
        // The wait of a port that is away serves the staggered start as
        // well: a stop, a retirement or a disabled channel ends it.
        m_portDown = true;
        m_reopenAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(firstOpenDelayMs);
        return true;
    }
    return OpenPort();
}

bool CComWorker::OpenPort()
{
    // The bus always runs at 9600 baud, 8 data bits, whatever Melrix.ini says.
    if (!m_proto.OpenPort(static_cast<int32_t>(m_portNo), 9600, 8, 0, 1)) {
        if (!std::exchange(m_openErrorTraced, true))
            m_store.TraceLog(platform::SystemReason(platform::Format("COM%u: cannot open %s", m_comNo,
                                                                     CSeries::DeviceName(static_cast<int32_t>(m_comNo)).c_str()),
                                                    m_proto.Port().OpenError()) +
                             "\n");
        TakeDown();
        return false;
    }
    m_proto.Port().SetTimeouts(static_cast<uint32_t>(m_store.timing.comReadTimeout), 1200);
    {
        // Inverters that an earlier worker of the channel left undescribed.
        auto lock = m_store.Lock();
        for (int i = 0; i < m_channel.deviceCount; ++i) {
            if (const InvRecord* inv = m_channel.devices[i]) {
                MissingOf(inv) = static_cast<uint8_t>((inv->dataDescCount == 0 ? kNeedDataDesc : 0) |
                                                      (inv->paramDescCount == 0 ? kNeedParamDesc | kNeedParamValues : 0));
            }
        }
    }
    // Registration starts over as at start-up: inverters may have lost
    // their addresses while the port was away.
    m_portDown = false;
    m_outageTraced = false;
    m_openErrorTraced = false;
    m_broadcastCount = 0;
    m_registering = true;
    std::fill_n(m_failures.get(), kMaxInverters, 0);
    {
        // Until they answer, the channel's inverters cost one try per pass.
        auto lock = m_store.Lock();
        for (int i = 0; i < m_channel.deviceCount; ++i)
            if (const InvRecord* inv = m_channel.devices[i])
                m_unheard[inv - m_store.inverters] = 1;
    }
    m_store.SetShared(m_channel.online, kPortHeld);
    m_state = kComBroadcast;
    return true;
}

void CComWorker::TakeDown()
{
    m_proto.ClosePort();
    {
        auto lock = m_store.Lock();
        for (int i = 0; i < m_channel.deviceCount && m_channel.devices[i]; ++i)
            platform::StoreShared(m_channel.devices[i]->linkState, kLinkOffline);
        platform::StoreShared(m_channel.linkStatus, kComIdle);
        platform::StoreShared(m_channel.online, 0);
    }
    m_portDown = true;
    m_reopenAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_store.timing.comReopenPause);
}

void CComWorker::AwaitPort()
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_reopenAt - std::chrono::steady_clock::now());
    if (left.count() > 0) {
        // In short waits, so that a disabled channel or a retirement is seen soon.
        m_stop.Wait(static_cast<int>(std::min<int64_t>(left.count(), kDownSlice)));
        return;
    }
    OpenPort();
}

uint32_t CComWorker::Run(int firstOpenDelayMs)
{
    Start(firstOpenDelayMs); // a port that is missing now is tried again by the passes
    while (Pass()) {
    }
    return 0;
}

bool CComWorker::Pass()
{
    platform::Event& stop = m_stop;
    if (stop.Wait(m_store.timing.comStopWait)) {
        // A retirement sets the stop too, so that a receive in progress ends
        // at once and does not hold the one who waits for this worker.
        if (m_retire && platform::LoadShared(*m_retire) && m_closing && !m_closing->IsSet()) {
            Finish();
            return false;
        }
        // Closing: the inverters keep their link states.
        m_proto.ClosePort();
        m_store.SetShared(m_channel.workerRunning, 0);
        return false;
    }
    if (++m_passCount >= 10) {
        m_passCount = 0;
        if (!m_store.IsComPortConfigured(m_portNo)) {
            Finish();
            return false;
        }
    }
    if (m_store.GetShared(m_channel.enabled) == 0) {
        m_portNo = 0;
        m_store.SetShared(m_channel.workerRunning, 0);
    }
    if (m_retire && platform::LoadShared(*m_retire)) {
        Finish();
        return false;
    }
    if (m_portDown) {
        AwaitPort();
        return true;
    }
    if (m_state < kComSchedule || m_state > kComCyclicRead)
        m_state = kComSchedule;
    else
        RunState();
    TraceFailureCounts();
    if (m_proto.Port().Failed()) {
        // Unplugged: nothing more can come through this descriptor.
        if (!std::exchange(m_outageTraced, true))
            m_store.TraceLog(platform::Format("COM%u: %s failed, closed until it opens again\n", m_comNo,
                                            CSeries::DeviceName(static_cast<int32_t>(m_comNo)).c_str()));
        TakeDown();
        return true;
    }
    stop.Wait(m_store.timing.workerSleep);
    return true;
}

void CComWorker::Finish()
{
    TakeDown();
    m_store.SetShared(m_channel.workerRunning, 0);
}

int32_t CComWorker::RequestInterval() const
{
    return static_cast<int32_t>(m_store.GetShared(m_store.recordSettings.requestInterval));
}

int& CComWorker::Failures(const InvRecord* inv) { return m_failures[inv - m_store.inverters]; }
int& CComWorker::CommandFailures(const InvRecord* inv) { return m_commandFailures[inv - m_store.inverters]; }
uint8_t& CComWorker::MissingOf(const InvRecord* inv) { return m_missing[inv - m_store.inverters]; }

void CComWorker::RunState()
{
    InvRecord* dev = m_proto.commandDevice;
    InvRecord& scratch = *m_scratch;
    auto sent = [&](uint32_t ok, ComState next) { m_state = ok ? next : kComSchedule; };
    auto passed = [&](ComState step, uint8_t address, ComState next) {
        m_state = Receive(step, address) == ReplyResult::Passed ? next : kComSchedule;
        return m_state == next;
    };
    switch (m_state) {
    case kComSchedule:
        m_state = m_proto.NextAction(RequestInterval(), m_channel);
        m_store.SetShared(m_channel.linkStatus, kComPolled);
        break;
    case kComBroadcast: Broadcast(); break;
    case kComBroadcastReply:
        if (!passed(kComBroadcastReply, 0, kComTakeSerial))
            CheckUnconfirmedAddress();
        break;
    case kComTakeSerial: TakeBroadcastAnswer(); break;
    case kComRegister: RegisterAddress(); break;
    case kComRegisterReply: {
        // Acknowledged or not, the inverter may have taken the address (the
        // acknowledgement can be lost on the way back): its identity tells.
        ReplyResult r = Receive(kComRegisterReply, scratch.busAddress);
        if (r == ReplyResult::Passed)
            scratch.linkState = kLinkOnline;
        m_state = r == ReplyResult::Stopped ? kComSchedule : kComReadIdentity;
        break;
    }
    case kComReadIdentity: sent(m_proto.SendRead03(scratch.busAddress, m_request), kComIdentityReply); break;
    case kComIdentityReply: TakeIdentity(); break;
    case kComReadDataDesc: sent(m_proto.SendRead00(scratch.busAddress, m_request), kComDataDescReply); break;
    case kComReadParamDesc: sent(m_proto.SendRead01(scratch.busAddress, m_request), kComParamDescReply); break;
    case kComReadParamValues: sent(m_proto.SendRead04(scratch.busAddress, m_request), kComParamValuesReply); break;
    case kComDataDescReply:
    case kComParamDescReply:
    case kComParamValuesReply: CopyDescriptions(m_state); break;
    case kComWriteParam: sent(dev && m_proto.SendWriteParam(dev->busAddress, m_request), kComWriteParamReply); break;
    case kComRemove: sent(dev && m_proto.SendRegister02(dev->busAddress, m_request), kComRemoveReply); break;
    case kComReset: sent(dev && m_proto.SendExec00(dev->busAddress, m_request), kComResetReply); break;
    case kComWriteParamReply:
    case kComRemoveReply:
    case kComResetReply: FinishCommand(m_state); break;
    case kComPowerFactor: SendPowerFactor(); break;
    case kComPowerLimit: SendPowerLimit(); break;
    case kComPowerFactorReply:
    case kComPowerLimitReply: {
        ReplyResult r = Receive(m_state, dev ? dev->busAddress : 0);
        if (r == ReplyResult::Passed && dev)
            m_store.SetShared(m_state == kComPowerFactorReply ? dev->powerFactor.request : dev->powerLimit.request,
                            kRequestDone);
        // A missing acknowledgement lets the cyclic read go on.
        m_state = r == ReplyResult::Passed || IsNoReply(r) ? kComCyclicRead : kComSchedule;
        break;
    }
    case kComCyclicRead: CyclicReadStep(); break;
    default: m_state = kComSchedule; break;
    }
}

void CComWorker::Broadcast()
{
    // The first three broadcasts carry function 0x04; only the third awaits an answer.
    uint8_t function = m_broadcastCount < 3 ? 0x04 : 0x00;
    bool noAnswer = m_broadcastCount < 2;
    if (function == 0x04)
        ++m_broadcastCount;
    else
        m_registering = false; // until this one's answer registers an inverter
    // A broadcast that could not be sent counts as made: on a line that takes
    // no bytes the scheduler would otherwise choose it again and again, the
    // cyclic reads would never run and the inverters never go offline.
    m_proto.lastBroadcast = CCommProto::Clock::now();
    if (m_proto.SendBroadcast(function, m_request))
        m_state = noAnswer ? kComBroadcast : kComBroadcastReply;
    else
        m_state = kComSchedule;
}

void CComWorker::TakeBroadcastAnswer()
{
    if (!NormalizeSerial(m_serial, m_reply.data, 16)) {
        NoteFailure(0, ReplyResult::WrongReply); // control bytes in a serial: malformed
        m_state = kComSchedule;
        return;
    }
    std::memcpy(m_wireSerial, m_reply.data, 16);
    if (m_serial[0] == '\0') {
        m_state = kComSchedule; // nothing to register under
        return;
    }
    std::memcpy(m_scratch->serial, m_serial, 16);
    m_store.SetShared(m_channel.linkStatus, kComPolled);
    m_state = kComRegister;
}

void CComWorker::RegisterAddress()
{
    m_store.SetShared(m_channel.linkStatus, kComPolled);
    *m_scratch = {};
    std::memcpy(m_scratch->serial, m_serial, 16);
    std::memcpy(m_request.data, m_wireSerial, 16);
    m_state = m_proto.SendRegisterAddress(m_request, *m_scratch, m_channel) ? kComRegisterReply : kComSchedule;
}

void CComWorker::CheckUnconfirmedAddress()
{
    const auto now = CCommProto::Clock::now();
    if (m_proto.lastAddressCheck != CCommProto::Clock::time_point{} &&
        now - m_proto.lastAddressCheck < std::chrono::seconds(RequestInterval()))
        return;
    SerialBytes deviceSerial;
    uint8_t address = m_proto.NextUnconfirmedAddress(deviceSerial);
    if (address == 0)
        return;
    m_proto.lastAddressCheck = now;
    *m_scratch = {};
    m_scratch->deviceSerial = deviceSerial;
    NormalizeSerial(m_scratch->serial, deviceSerial.bytes, 16);
    std::memcpy(m_serial, m_scratch->serial, 16);
    m_scratch->busAddress = address;
    m_state = kComReadIdentity;
}

void CComWorker::TakeIdentity()
{
    InvRecord& scratch = *m_scratch;
    ReplyResult r = Receive(kComIdentityReply, scratch.busAddress);
    if (r != ReplyResult::Passed) {
        m_state = r == ReplyResult::WrongReply ? kComBroadcast : kComSchedule;
        return;
    }
    const uint8_t* data = m_reply.data;
    char serial[16];
    SerialBytes deviceSerial;
    char model[16];
    DeviceSerial(deviceSerial, data + 44, 16);
    if (!NormalizeSerial(serial, data + 44, 16) || deviceSerial != scratch.deviceSerial
        || !NormalizeSerial(model, data + 12, 16)) {
        // Not the inverter the address was given to, or text no device
        // sends: a damaged frame whose sum still matches, or a device that
        // misbehaves. Refused like a wrong reply; the address stays kept
        // for the registered serial.
        NoteFailure(scratch.busAddress, ReplyResult::WrongReply);
        m_state = kComBroadcast;
        return;
    }
    scratch.threePhase = data[0] == '3' ? 1 : 0;
    std::memcpy(scratch.model, model, 16);
    std::memcpy(scratch.serial, serial, 16);
    InvRecord* rec = PublishScratch();
    if (!rec) {
        m_state = kComSchedule;
        return;
    }
    m_proto.ConfirmAddress(scratch.busAddress);
    // The model as sent, blanks and all, in the text the records hold.
    const std::string sent(reinterpret_cast<const char*>(data + 12), strnlen(reinterpret_cast<const char*>(data + 12), 16));
    const std::string text = platform::DecodeText(sent, platform::Codepage::Windows1252);
    m_store.TraceLog(platform::Format("login:%s-%s invtl=%d\n", text.c_str(),
                                    std::string(platform::FieldText(m_serial)).c_str(), m_added));
    MissingOf(rec) = kNeedAll;
    // Registered anew: a live inverter again, whose tries while it was
    // unheard no longer count.
    Heard(rec);
    Failures(rec) = 0;
    m_owed[rec - m_store.inverters] = 1;
    m_registering = true;
    m_state = NextDescription(rec);
}

InvRecord* CComWorker::PublishScratch()
{
    const InvRecord& scratch = *m_scratch;
    auto addressTaken = [&] {
        for (int i = 0; i < m_channel.deviceCount; ++i) {
            const InvRecord* dev = m_channel.devices[i];
            if (dev && dev->busAddress == scratch.busAddress && !IsSameDevice(*dev, scratch.deviceSerial))
                return true;
        }
        return false;
    };
    {
        auto lock = m_store.Lock();
        // No two records share an address on a bus.
        if (addressTaken())
            return nullptr;
        if (InvRecord* known = m_store.FindDeviceByDeviceSerial(scratch.deviceSerial))
            return known; // left where it is; the description reads refresh it
    }

    // Settings file I/O happens before the record is published, outside the lock.
    InvRecord fresh = {};
    std::memcpy(fresh.model, scratch.model, 16);
    std::memcpy(fresh.serial, scratch.serial, 16);
    fresh.deviceSerial = scratch.deviceSerial;
    fresh.busAddress = scratch.busAddress;
    fresh.linkState = kLinkOnline;
    fresh.threePhase = scratch.threePhase;
    fresh.answered = 1;
    CPlantStore::PrepareNewDevice(fresh);
    m_registrations.InverterRegistered(&fresh);

    auto lock = m_store.Lock();
    if (InvRecord* known = m_store.FindDeviceByDeviceSerial(scratch.deviceSerial))
        return known;
    if (m_channel.deviceCount >= kMaxPortDevices || addressTaken())
        return nullptr;
    InvRecord* rec = m_store.FindOrAddDeviceByDeviceSerial(scratch.deviceSerial);
    if (!rec)
        return nullptr;
    ++m_proto.registeredCount;
    ++m_added;
    *rec = fresh;
    int n = m_channel.deviceCount;
    m_channel.devices[n] = rec;
    m_store.portInverters[m_index][n] = rec;
    platform::StoreShared(m_channel.deviceCount, n + 1);
    return rec;
}

ComState CComWorker::NextDescription(const InvRecord* rec)
{
    uint8_t missing = MissingOf(rec);
    if (missing & kNeedDataDesc)
        return kComReadDataDesc;
    if (missing & kNeedParamDesc)
        return kComReadParamDesc;
    if (missing & kNeedParamValues)
        return kComReadParamValues;
    return kComCyclicRead;
}

void CComWorker::DescribeAgain(InvRecord* inv)
{
    InvRecord& scratch = *m_scratch;
    auto lock = m_store.Lock();
    std::memcpy(scratch.serial, inv->serial, 16);
    scratch.deviceSerial = inv->deviceSerial;
    std::memcpy(scratch.model, inv->model, 16);
    scratch.busAddress = inv->busAddress;
    scratch.threePhase = inv->threePhase;
    // The parameter values are read by the description the record holds.
    std::memcpy(scratch.paramDesc, inv->paramDesc, sizeof scratch.paramDesc);
    scratch.paramDescCount = inv->paramDescCount;
}

void CComWorker::CopyDescriptions(ComState step)
{
    if (Receive(step, m_scratch->busAddress) != ReplyResult::Passed) {
        m_state = kComSchedule; // the record keeps its mark and is asked again
        return;
    }
    InvRecord& scratch = *m_scratch;
    if (step == kComDataDescReply)
        CCommProto::DecodeDataDesc(m_reply, scratch);
    else if (step == kComParamDescReply)
        CCommProto::DecodeParamDesc(m_reply, scratch);
    else
        CCommProto::DecodeParamValues(m_reply, scratch);

    auto lock = m_store.Lock();
    InvRecord* rec = m_store.FindDeviceByDeviceSerial(scratch.deviceSerial);
    if (!rec) {
        m_state = kComSchedule;
        return;
    }
    Heard(rec);
    if (step == kComDataDescReply) {
        std::memcpy(rec->dataDesc, scratch.dataDesc, sizeof rec->dataDesc);
        rec->dataDescCount = scratch.dataDescCount;
        MissingOf(rec) &= ~kNeedDataDesc;
    } else if (step == kComParamDescReply) {
        std::memcpy(rec->paramDesc, scratch.paramDesc, sizeof rec->paramDesc);
        rec->paramDescCount = scratch.paramDescCount;
        // Values read by an older description would be misplaced.
        MissingOf(rec) = static_cast<uint8_t>((MissingOf(rec) & ~kNeedParamDesc) | kNeedParamValues);
    } else {
        for (int i = 0; i < 10; ++i)
            platform::StoreShared(rec->paramWords[i], scratch.paramWords[i]);
        MissingOf(rec) &= ~kNeedParamValues;
    }
    m_state = NextDescription(rec);
}

bool CComWorker::CommandFailed(InvRecord* inv)
{
    if (++CommandFailures(inv) < kMaxFailures)
        return false;
    CommandFailures(inv) = 0;
    return true;
}

void CComWorker::FinishCommand(ComState step)
{
    InvRecord* dev = m_proto.commandDevice;
    m_state = kComSchedule;
    if (!dev)
        return;
    ReplyResult r = Receive(step, dev->busAddress);
    if (r == ReplyResult::Stopped)
        return;
    if (r == ReplyResult::Passed)
        CommandFailures(dev) = 0;
    const std::string serial(platform::FieldText(dev->serial));
    switch (step) {
    case kComWriteParamReply:
        if (r == ReplyResult::Passed) {
            m_proto.ApplyWriteAck();
        } else if (CommandFailed(dev)) {
            // The write stays queued for a few tries, not for ever: the bus is
            // not read while a command is pending.
            m_store.PopParamWrite(dev);
            m_store.TraceLog(platform::Format("param write to %s not acknowledged, dropped\n", serial.c_str()));
        }
        break;
    case kComRemoveReply:
        if (r == ReplyResult::Passed) {
            m_store.SetShared(dev->linkState, kLinkRemoved);
        } else if (CommandFailed(dev)) {
            m_store.SetShared(dev->linkState, kLinkOffline);
            m_store.TraceLog(platform::Format("removal of %s not acknowledged\n", serial.c_str()));
        }
        break;
    case kComResetReply:
        if (r == ReplyResult::Passed)
            m_store.SetShared(dev->resetRequest, kRequestDone);
        else if (r == ReplyResult::WrongReply || CommandFailed(dev))
            m_store.SetShared(dev->resetRequest, kRequestFailed);
        break;
    default:
        break;
    }
}

namespace {

// The dialog may have given up and withdrawn the request since it was
// scheduled: a withdrawn setting is never sent behind the user's back.
template <class Setting>
bool StillPending(const InvRecord* dev, Setting InvRecord::*setting)
{
    return dev && platform::LoadShared((dev->*setting).request) == kRequestPending;
}

} // namespace

void CComWorker::SendPowerFactor()
{
    InvRecord* dev = m_proto.commandDevice;
    PowerFactorSetting pf;
    {
        auto lock = m_store.Lock();
        if (!StillPending(dev, &InvRecord::powerFactor) ||
            platform::LoadShared(dev->powerFactor.status) >= kPowerFactorTries) {
            m_state = kComSchedule;
            return;
        }
        pf = dev->powerFactor;
        pf.status = platform::LoadShared(dev->powerFactor.status);
    }
    uint8_t data[8];
    if (CCommProto::PowerFactorData(pf.mode, pf.values, data) < 0) {
        // A mode the inverter has no command for fails at once.
        m_store.SetShared(dev->powerFactor.status, kPowerFactorTries);
        m_state = kComSchedule;
        return;
    }
    if (m_proto.SendExec18(dev->busAddress, m_request, pf.values, pf.mode)) {
        m_store.SetShared(dev->powerFactor.status, pf.status + 1);
        m_state = kComPowerFactorReply;
    } else {
        m_state = kComPowerFactor; // tried again in the next pass
    }
}

void CComWorker::SendPowerLimit()
{
    InvRecord* dev = m_proto.commandDevice;
    uint8_t percent = 0;
    {
        auto lock = m_store.Lock();
        if (!StillPending(dev, &InvRecord::powerLimit)) {
            m_state = kComSchedule;
            return;
        }
        percent = platform::LoadShared(dev->powerLimit.percent);
    }
    m_state = m_proto.SendExec19(dev->busAddress, m_request, percent) ? kComPowerLimitReply : kComSchedule;
}

bool CComWorker::ReadFailed(InvRecord* inv)
{
    if (++Failures(inv) < kMaxFailures)
        return false;
    auto lock = m_store.Lock();
    if (platform::LoadShared(inv->linkState) == kLinkOnline)
        platform::StoreShared(inv->linkState, kLinkOffline);
    platform::StoreShared(inv->lastFaultMode, kModeWait);
    return true;
}

bool CComWorker::PassDue() const
{
    return CCommProto::Clock::now() - m_proto.lastCyclicRead >= std::chrono::seconds(RequestInterval());
}

void CComWorker::Heard(const InvRecord* inv) { m_unheard[inv - m_store.inverters] = 0; }

CComWorker::Visit CComWorker::ReadInverter(InvRecord* inv, bool retry)
{
    const auto at = inv - m_store.inverters;
    if (MissingOf(inv) != 0 && m_describedInPass[at] != m_readPass) {
        // What a registration failed to read is asked for once per pass.
        m_describedInPass[at] = m_readPass;
        DescribeAgain(inv);
        m_state = NextDescription(inv);
        return Visit::Leave;
    }
    m_owed[at] = 0;
    if (MissingOf(inv) & kNeedDataDesc) {
        // Without its description a reply decodes to zeros: no sample.
        ReadFailed(inv);
        return Visit::Next;
    }
    ReplyResult r = ReplyResult::Silence;
    if (m_proto.SendRead02(inv->busAddress, m_request))
        r = Receive(kComCyclicReply, inv->busAddress);
    if (r == ReplyResult::Stopped) {
        m_state = kComSchedule;
        return Visit::Leave;
    }
    if (r == ReplyResult::Passed) {
        DecodeCyclicData(m_store, m_samples, m_reply, inv);
        {
            // A removal asked for meanwhile is kept.
            auto lock = m_store.Lock();
            uint8_t now = platform::LoadShared(inv->linkState);
            if (now == kLinkOffline || now == kLinkOnline)
                platform::StoreShared(inv->linkState, kLinkOnline);
            platform::StoreShared(inv->answered, 1);
        }
        Heard(inv);
        Failures(inv) = 0;
        return Visit::Next;
    }
    return ReadFailed(inv) || !retry ? Visit::Next : Visit::Again;
}

bool CComWorker::Interrupted()
{
    m_state = m_proto.NextAction(RequestInterval(), m_channel);
    // A command or a broadcast runs first; the read resumes here afterwards.
    // Power settings too: their dialogs wait a few seconds, less than a pass
    // over a full bus takes.
    return m_state != kComSchedule && m_state != kComCyclicRead;
}

void CComWorker::CyclicReadStep()
{
    int count = m_channel.deviceCount;
    // A pass starts when the last is done, or when the tries of the unheard
    // have run into the time of the next.
    if (m_readPos >= count && (m_tryPos >= count || PassDue())) {
        m_readPos = 0;
        if (m_tryPos >= count)
            m_tryPos = 0;
        ++m_readPass;
        m_proto.lastCyclicRead = CCommProto::Clock::now();
        if (count == 0) {
            m_state = kComSchedule;
            return;
        }
    }
    m_proto.readPending = true;
    auto live = [&](const InvRecord* inv) {
        uint8_t link = inv ? m_store.GetShared(inv->linkState) : uint8_t{kLinkRemoved};
        return link == kLinkOffline || link == kLinkOnline;
    };
    // Registered anew where this pass has read already: read now all the
    // same, as a new inverter is read in the pass that finds it.
    for (int p = 0; p < std::min(m_readPos, count); ++p) {
        InvRecord* inv = m_channel.devices[p];
        if (!inv || !m_owed[inv - m_store.inverters])
            continue;
        if (Interrupted())
            return;
        if (!live(inv)) {
            m_owed[inv - m_store.inverters] = 0;
            continue;
        }
        Visit v = ReadInverter(inv, true);
        if (v == Visit::Leave)
            return;
        if (v == Visit::Again)
            --p;
    }
    while (m_readPos < count) {
        if (Interrupted())
            return;
        InvRecord* inv = m_channel.devices[m_readPos];
        // The unheard wait for their try until the others are read.
        if (live(inv) && !m_unheard[inv - m_store.inverters]) {
            Visit v = ReadInverter(inv, true);
            if (v == Visit::Leave)
                return; // back here at the same position
            if (v == Visit::Again)
                continue; // the same inverter is tried again
        }
        m_store.SetShared(m_store.portInverterCount[m_index], count);
        ++m_readPos;
    }
    // Inverters not heard since the port opened: after a return they may
    // not hold their addresses yet. One try each per pass, none again, and
    // none while the next pass of the others is due, once one has gone
    // unanswered (a short interval must not starve them; an answered try
    // costs no more than a read). None while broadcasts still register
    // inverters: those that forgot their addresses come back that way; the
    // pass waits for the tries until no answer comes.
    for (bool tried = false; m_tryPos < count;) {
        if (Interrupted())
            return;
        if (tried && PassDue()) {
            m_state = kComCyclicRead;
            return;
        }
        InvRecord* inv = m_channel.devices[m_tryPos];
        if (!live(inv) || !m_unheard[inv - m_store.inverters]) {
            ++m_tryPos;
            continue;
        }
        if (m_registering)
            return;
        ++m_tryPos;
        if (ReadInverter(inv, false) == Visit::Leave)
            return;
        tried = tried || m_unheard[inv - m_store.inverters];
    }
    // The pass is complete: the state the scheduler gave while it was still
    // pending would start the next pass at once, not after the interval.
    m_proto.readPending = false;
    m_state = m_proto.NextAction(RequestInterval(), m_channel);
}

void CComWorker::NoteFailure(uint8_t address, ReplyResult r)
{
    if (!m_failureTrace.Note(address, static_cast<int>(r)))
        return;
    m_store.TraceLog(platform::Format("COM%u: no valid reply from %s: %s\n", m_comNo, SourceText(address).c_str(),
                                    ReplyResultText(r)));
}

void CComWorker::TraceFailureCounts()
{
    for (const CFailureTrace::Count& c : m_failureTrace.TakeCounts()) {
        m_store.TraceLog(platform::Format("COM%u: %d more invalid replies from %s, last: %s\n", m_comNo, c.failures,
                                        SourceText(c.source).c_str(),
                                        ReplyResultText(static_cast<ReplyResult>(c.lastReason))));
    }
}

ReplyResult CComWorker::Receive(ComState step, uint8_t address)
{
    ReplyResult r = m_proto.ReceiveReply(step, m_reply);
    // A silent broadcast only says that no new inverter is waiting.
    if (r != ReplyResult::Passed && r != ReplyResult::Stopped && !(step == kComBroadcastReply && r == ReplyResult::Silence))
        NoteFailure(address, r);
    return r;
}
