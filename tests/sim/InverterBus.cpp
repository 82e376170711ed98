#include "tests/sim/InverterBus.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/FdWait.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 9600);
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;

void PutWord(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

} // namespace

InverterBus::InverterBus(std::vector<InverterSpec> inverters, bool paced) : m_paced(paced)
{
    for (size_t i = 0; i < inverters.size(); ++i) {
        Inverter inv;
        inv.spec = std::move(inverters[i]);
        inv.today = DayEnergy(RatedWatts(inv.spec.threePhase));
        for (int k = 0; k < kParams; ++k)
            inv.params[k] = static_cast<uint16_t>(100 * (k + 1) + i);
        inv.eTotal = 70000 + 1000 * static_cast<uint32_t>(i); // above 16 bits
        inv.hTotal = 4000;
        m_inverters.push_back(std::move(inv));
    }
    m_thread = std::thread([this] { Run(); });
}

InverterBus::~InverterBus()
{
    m_stop.Set();
    m_thread.join();
}

void InverterBus::Run()
{
    std::vector<uint8_t> in;
    Clock::time_point first = Clock::now();
    for (;;) {
        m_handling = false;
        if (platform::WaitFd(m_pty.MasterFd(), POLLIN, &m_stop, -1) != platform::WaitResult::Ready)
            return;
        m_handling = true; // before the read, so Idle() never sees the bytes nowhere
        uint8_t chunk[512];
        ssize_t n = ::read(m_pty.MasterFd(), chunk, sizeof chunk);
        if (n <= 0)
            continue;
        if (in.empty())
            first = Clock::now();
        in.insert(in.end(), chunk, chunk + n);
        for (;;) {
            // Hunt for AA 55.
            while (!in.empty() && (in[0] != 0xAA || (in.size() > 1 && in[1] != 0x55)))
                in.erase(in.begin());
            if (in.size() < 9)
                break;
            size_t total = 11u + in[8];
            if (in.size() < total)
                break;
            uint16_t sum = 0;
            for (size_t k = 0; k < total - 2; ++k)
                sum = static_cast<uint16_t>(sum + in[k]);
            if (sum != (in[total - 2] << 8 | in[total - 1])) {
                in.erase(in.begin());
                continue;
            }
            BusRequest rq{static_cast<uint16_t>(in[4] << 8 | in[5]), in[6], in[7],
                          std::vector<uint8_t>(in.begin() + 9, in.begin() + static_cast<long>(total) - 2)};
            in.erase(in.begin(), in.begin() + static_cast<long>(total));
            m_wireBytes += total;
            std::vector<uint8_t> reply = Answer(rq);
            MaybeCorrupt(reply);
            // The reply starts when the request would have left the wire.
            Send(reply, first + kByteTime * total);
            first = Clock::now();
        }
    }
}

bool InverterBus::Idle() const
{
    // Unread bytes first: once they are read, m_handling already holds.
    int unread = 0;
    if (::ioctl(m_pty.MasterFd(), FIONREAD, &unread) != 0 || unread > 0)
        return false;
    return !m_handling;
}

void InverterBus::Send(const std::vector<uint8_t>& frame, Clock::time_point start)
{
    if (frame.empty())
        return;
    m_wireBytes += frame.size();
    if (!m_paced) {
        m_pty.Write(frame);
        return;
    }
    // A byte arrives once its ten bits have crossed the line; a group of
    // bytes once its last one has, a short last group after the time-out.
    const size_t fifo = static_cast<size_t>(m_fifo.load());
    for (size_t from = 0; from < frame.size();) {
        const size_t to = std::min(frame.size(), from + fifo);
        const size_t wait = to - from == fifo || fifo == 1 ? to : to + 4;
        std::this_thread::sleep_until(start + kByteTime * wait);
        m_pty.Write(std::vector<uint8_t>(frame.begin() + static_cast<long>(from), frame.begin() + static_cast<long>(to)));
        from = to;
    }
}

std::vector<uint8_t> InverterBus::Frame(const Inverter& inv, uint8_t control, uint8_t function,
                                        const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f;
    f.reserve(11 + data.size());
    for (uint8_t b : {uint8_t{0xAA}, uint8_t{0x55}, uint8_t{0}, inv.address, uint8_t{0x01}, uint8_t{0x00}, control,
                      function, static_cast<uint8_t>(data.size())})
        f.push_back(b);
    f.insert(f.end(), data.begin(), data.end());
    uint16_t sum = 0;
    for (uint8_t b : f)
        sum = static_cast<uint16_t>(sum + b);
    if (inv.badChecksum)
        sum = static_cast<uint16_t>(sum + 1);
    PutWord(f, sum);
    return f;
}

std::vector<uint8_t> InverterBus::Padded(const std::string& text, size_t n)
{
    std::vector<uint8_t> out(n, ' ');
    std::copy_n(text.begin(), std::min(n, text.size()), out.begin());
    return out;
}

std::vector<uint8_t> InverterBus::DataCodes(bool threePhase)
{
    // 11, the power of all phases, after 68: both fill Pac, the last wins.
    if (threePhase)
        return {0, 1, 2, 3, 4, 5, 6, 64, 65, 129, 193, 66, 130, 194, 67, 131, 195,
                68, 132, 196, 11, 71, 72, 136, 200, 73, 74, 76, 69, 126, 127, 13};
    return {0, 1, 2, 4, 5, 64, 65, 66, 67, 11, 69, 7, 8, 9, 10, 12, 13, 62, 63};
}

void InverterBus::SetLive(LiveClock clock)
{
    std::lock_guard guard(m_lock);
    m_live = true;
    m_clock = std::move(clock);
    for (auto& inv : m_inverters)
        std::copy(std::begin(kLiveParams), std::end(kLiveParams), inv.params);
}

std::vector<uint8_t> InverterBus::CyclicData(Inverter& inv, int index) const
{
    ++inv.reads;
    uint16_t n = static_cast<uint16_t>(inv.reads);
    const std::time_t now = LiveNow(m_clock);
    // Live: the power of the day, held to the power limit, shared by the phases.
    const uint32_t rated = RatedWatts(inv.spec.threePhase);
    const uint16_t livePac = m_live ? LimitedPower(DaylightPower(rated, now, n), rated, inv.powerLimit) : 0;
    const int phases = inv.spec.threePhase ? 3 : 1;
    auto phasePac = [&](int phase) {
        return m_live ? static_cast<uint16_t>(inv.spec.threePhase ? PhaseShare(livePac, unsigned(phase)) : livePac)
                      : static_cast<uint16_t>(1000 + 10 * phase + n % 100);
    };
    uint32_t totalPac = 0;
    for (int phase = 0; phase < phases; ++phase)
        totalPac += phasePac(phase);
    const unsigned strings = inv.spec.threePhase ? 3 : 2; // as DataCodes lists them
    const double todayWh = m_live ? inv.today.Add(livePac, now) : 0;
    const uint32_t eTotal = inv.eTotal + (m_live ? static_cast<uint32_t>(inv.today.TotalWh() / 100) : 0);
    const uint32_t hTotal = inv.hTotal + (m_live ? static_cast<uint32_t>(inv.today.Hours()) : 0);
    std::vector<uint8_t> out;
    for (uint8_t code : DataCodes(inv.spec.threePhase)) {
        int phase = code >= 65 ? (code - 65) / 64 : 0;
        uint16_t v = 0;
        switch (code < 65 ? code : code - 64 * phase) {
        case 0: v = static_cast<uint16_t>(350 + index); break;
        case 1: case 2: case 3:
            v = m_live ? DaylightString(livePac, code - 1, strings).volts : static_cast<uint16_t>(3000 + 100 * code);
            break;
        case 4: case 5: case 6:
            v = m_live ? DaylightString(livePac, code - 4, strings).amps : static_cast<uint16_t>(40 + code);
            break;
        case 64: v = 3100; break;
        case 65: v = m_live ? AcCurrent(phasePac(phase)) : static_cast<uint16_t>(52 + phase); break;
        case 66: v = static_cast<uint16_t>(2300 + phase); break;
        case 67: v = static_cast<uint16_t>(5000 + phase); break;
        case 11: v = static_cast<uint16_t>(totalPac); break;
        case 68: v = phasePac(phase); break;
        case 69: v = inv.warning; break;
        case 7: case 71: v = static_cast<uint16_t>(eTotal >> 16); break;
        case 8: case 72: v = phase == 0 ? static_cast<uint16_t>(eTotal) : static_cast<uint16_t>(200 + phase); break;
        case 9: case 73: v = static_cast<uint16_t>(hTotal >> 16); break;
        case 10: case 74: v = static_cast<uint16_t>(hTotal); break;
        case 12: case 76: v = inv.mode; break;
        case 13: v = m_live ? static_cast<uint16_t>(todayWh / 10) : static_cast<uint16_t>(500 + n); break;
        case 62: case 126: v = static_cast<uint16_t>(inv.errorBits >> 16); break;
        case 63: case 127: v = static_cast<uint16_t>(inv.errorBits); break;
        default: break;
        }
        PutWord(out, v);
    }
    return out;
}

std::vector<uint8_t> InverterBus::Answer(const BusRequest& rq)
{
    std::lock_guard guard(m_lock);
    m_log.push_back(rq);
    if (rq.destination == 0) {
        if (rq.control != 0x10)
            return {};
        if (rq.function == 0x04) {
            // Registration starts over: every inverter forgets its address
            // and answers broadcasts again, as after a restart of the PC;
            // inverters that keep it answer only at their address.
            for (auto& inv : m_inverters)
                if (!inv.removed && !m_keepAddresses)
                    inv.address = 0;
        } else if (rq.function == 0x00) {
            // Of several unregistered inverters one gets through.
            for (auto& inv : m_inverters)
                if (inv.address == 0 && !inv.removed && !inv.silent)
                    return Frame(inv, 0x10, 0x80, Padded(inv.spec.serial, 16));
        } else if (rq.function == 0x01 && rq.data.size() >= 17) {
            // A device knows its serial only as the 16 bytes it sends.
            for (auto& inv : m_inverters) {
                auto own = Padded(inv.spec.serial, 16);
                if (std::equal(own.begin(), own.end(), rq.data.begin()) && !inv.silent) {
                    inv.address = rq.data[16];
                    inv.removed = false;
                    return Frame(inv, 0x10, 0x81, {kAck});
                }
            }
        }
        return {};
    }
    auto it = std::find_if(m_inverters.begin(), m_inverters.end(),
                           [&](const Inverter& inv) { return inv.address == rq.destination && !inv.removed; });
    if (it == m_inverters.end() || it->silent)
        return {};
    Inverter& inv = *it;
    const int index = static_cast<int>(it - m_inverters.begin());
    const uint8_t answer = inv.refuse ? kNak : kAck;
    const uint8_t fn = static_cast<uint8_t>(rq.function | 0x80);
    switch (rq.control << 8 | rq.function) {
    case 0x1002: {
        auto f = Frame(inv, 0x10, fn, {answer});
        if (!inv.refuse) {
            inv.removed = true;
            inv.address = 0;
        }
        return f;
    }
    case 0x1103: {
        std::vector<uint8_t> id(60, '0');
        id[0] = inv.spec.threePhase ? '3' : '1';
        auto model = Padded(inv.spec.model, 16);
        std::copy(model.begin(), model.end(), id.begin() + 12);
        auto fw = Padded("V1.02", 16);
        std::copy(fw.begin(), fw.end(), id.begin() + 28);
        auto serial = Padded(inv.identitySerial.empty() ? inv.spec.serial : inv.identitySerial, 16);
        std::copy(serial.begin(), serial.end(), id.begin() + 44);
        return Frame(inv, 0x11, fn, id);
    }
    case 0x1100: return Frame(inv, 0x11, fn, DataCodes(inv.spec.threePhase));
    case 0x1101: {
        std::vector<uint8_t> codes;
        for (int k = 0; k < kParams; ++k)
            codes.push_back(static_cast<uint8_t>(k));
        return Frame(inv, 0x11, fn, codes);
    }
    case 0x1104: {
        std::vector<uint8_t> values;
        for (uint16_t p : inv.params)
            PutWord(values, p);
        return Frame(inv, 0x11, fn, values);
    }
    case 0x1102: return Frame(inv, 0x11, fn, CyclicData(inv, index));
    case 0x1300:
        if (!inv.refuse) {
            inv.eTotal = 0;
            inv.hTotal = 0;
            inv.today.ResetTotals();
            ++inv.resets;
        }
        return Frame(inv, 0x13, fn, {answer});
    case 0x1318:
        if (!inv.refuse)
            inv.pf = rq.data;
        return Frame(inv, 0x13, fn, {answer});
    case 0x1319:
        if (!inv.refuse && !rq.data.empty())
            inv.powerLimit = rq.data[0];
        return Frame(inv, 0x13, fn, {answer});
    default:
        break;
    }
    if (rq.control == 0x12 && rq.data.size() >= 2) {
        if (!inv.refuse && rq.function < kParams)
            inv.params[rq.function] = static_cast<uint16_t>(rq.data[0] << 8 | rq.data[1]);
        return Frame(inv, 0x12, fn, {answer});
    }
    return {};
}

void InverterBus::MaybeCorrupt(std::vector<uint8_t>& reply)
{
    std::lock_guard guard(m_lock);
    if (reply.empty() || m_corruptRate <= 0)
        return;
    if (std::uniform_real_distribution<double>(0, 1)(m_random) < m_corruptRate) {
        reply.back() ^= 0x01;
        ++m_corrupted;
    }
}

void InverterBus::SetCorruptRate(double rate, uint32_t seed)
{
    std::lock_guard guard(m_lock);
    m_corruptRate = rate;
    m_random.seed(seed);
}

int InverterBus::CorruptedReplies() const
{
    std::lock_guard guard(m_lock);
    return m_corrupted;
}

void InverterBus::SetSilent(int i, bool silent) { Change(i, [&](Inverter& v) { v.silent = silent; }); }
void InverterBus::SetBadChecksum(int i, bool bad) { Change(i, [&](Inverter& v) { v.badChecksum = bad; }); }
void InverterBus::SetFault(int i, uint16_t mode, uint32_t errorBits)
{
    Change(i, [&](Inverter& v) {
        v.mode = mode;
        v.errorBits = errorBits;
    });
}
void InverterBus::SetWarning(int i, uint16_t code) { Change(i, [&](Inverter& v) { v.warning = code; }); }
void InverterBus::SetRefuseCommands(int i, bool refuse) { Change(i, [&](Inverter& v) { v.refuse = refuse; }); }
void InverterBus::SetIdentitySerial(int i, const std::string& serial)
{
    Change(i, [&](Inverter& v) { v.identitySerial = serial; });
}
void InverterBus::Preregister(int i, uint8_t address) { Change(i, [&](Inverter& v) { v.address = address; }); }
void InverterBus::SetKeepAddresses(bool keep)
{
    std::lock_guard guard(m_lock);
    m_keepAddresses = keep;
}

uint8_t InverterBus::Address(int i) const { return Look(i, [](const Inverter& v) { return v.address; }); }
bool InverterBus::Removed(int i) const { return Look(i, [](const Inverter& v) { return v.removed; }); }
uint16_t InverterBus::Param(int i, int index) const { return Look(i, [&](const Inverter& v) { return v.params[index]; }); }
int InverterBus::ResetCount(int i) const { return Look(i, [](const Inverter& v) { return v.resets; }); }
std::vector<uint8_t> InverterBus::PowerFactorData(int i) const { return Look(i, [](const Inverter& v) { return v.pf; }); }
int InverterBus::PowerLimit(int i) const { return Look(i, [](const Inverter& v) { return v.powerLimit; }); }
int InverterBus::CyclicReads(int i) const { return Look(i, [](const Inverter& v) { return v.reads; }); }

std::vector<BusRequest> InverterBus::Requests() const
{
    std::lock_guard guard(m_lock);
    return m_log;
}

} // namespace sim
