#include "tests/sim/DluSim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace sim {

namespace {

void Add16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(x & 0xFF);
    v.push_back(x >> 8);
}

void Add32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back((x >> (8 * i)) & 0xFF);
}

void AddText(std::vector<uint8_t>& v, const std::string& s, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        v.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

uint16_t DluSimulator::Crc(const uint8_t* data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

std::vector<uint8_t> DluSimulator::Frame(uint8_t command, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f(data.size() + 5);
    f[0] = 0xAA;
    f[1] = 0x55;
    f[2] = command;
    f[3] = static_cast<uint8_t>(data.size() >> 8);
    f[4] = static_cast<uint8_t>(data.size() & 0xFF);
    std::copy(data.begin(), data.end(), f.begin() + 5);
    uint16_t crc = Crc(f.data(), f.size());
    f.push_back(crc >> 8);
    f.push_back(crc & 0xFF);
    return f;
}

DluSimulator::DluSimulator(DluIdentity identity, uint8_t host) : m_id(std::move(identity))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl((INADDR_LOOPBACK & ~0xFFu) | host);
    sa.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(m_listen, 4) != 0)
        throw std::runtime_error("simulated DLU cannot listen");
    socklen_t len = sizeof sa;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
    m_port = ntohs(sa.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

DluSimulator::~DluSimulator()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void DluSimulator::AddInverter(const std::string& model, const std::string& serial, bool threePhase)
{
    std::lock_guard lock(m_mutex);
    Inverter inv{model, serial, threePhase, 1, false, {}};
    for (int i = 0; i < 10; ++i)
        inv.params[i] = m_live ? kLiveParams[i] : static_cast<uint16_t>(1000 + 10 * m_inverters.size() + i);
    m_inverters.push_back(inv);
}

void DluSimulator::SetLive(LiveClock clock)
{
    std::lock_guard lock(m_mutex);
    m_live = true;
    m_clock = std::move(clock);
    for (auto& inv : m_inverters)
        std::copy(std::begin(kLiveParams), std::end(kLiveParams), inv.params);
}

void DluSimulator::Forget(const std::string& serial)
{
    std::lock_guard lock(m_mutex);
    for (auto& inv : m_inverters)
        if (inv.serial == serial)
            inv.removed = true;
}

void DluSimulator::SetLinkState(const std::string& serial, uint8_t state)
{
    std::lock_guard lock(m_mutex);
    for (auto& inv : m_inverters)
        if (inv.serial == serial)
            inv.linkState = state;
}

void DluSimulator::DropAfter(int requests)
{
    std::lock_guard lock(m_mutex);
    m_dropAfter = requests;
}

void DluSimulator::SetReplyDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = ms;
}

void DluSimulator::SetSplit(int pieceBytes)
{
    std::lock_guard lock(m_mutex);
    m_split = pieceBytes;
}

void DluSimulator::CorruptCrc(int replies)
{
    std::lock_guard lock(m_mutex);
    m_corrupt = replies;
}

void DluSimulator::Refuse(uint8_t command, int times)
{
    std::lock_guard lock(m_mutex);
    m_refuse[command] = times;
}

void DluSimulator::Reshape(uint8_t command, size_t size)
{
    std::lock_guard lock(m_mutex);
    m_reshape[command] = size;
}

void DluSimulator::CutNext(size_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_cut = static_cast<long>(bytes);
}

void DluSimulator::SetFaultRates(int corruptPercent, int dropPercent)
{
    std::lock_guard lock(m_mutex);
    m_corruptPercent = corruptPercent;
    m_dropPercent = dropPercent;
}

std::vector<int64_t> DluSimulator::Delivered(const std::string& serial) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_delivered.find(serial);
    return it == m_delivered.end() ? std::vector<int64_t>{} : it->second;
}

void DluSimulator::NextSampleTimes(std::vector<int64_t> times)
{
    std::lock_guard lock(m_mutex);
    m_times = std::move(times);
}

void DluSimulator::Prefix(std::vector<uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    m_prefix = std::move(bytes);
}

std::vector<SimRequest> DluSimulator::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int DluSimulator::Count(uint8_t command) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                          [&](const SimRequest& r) { return r.command == command; }));
}

std::vector<uint8_t> DluSimulator::LastData(uint8_t command) const
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
        if (it->command == command)
            return it->data;
    return {};
}

int DluSimulator::Connections() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

int DluSimulator::Ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

int DluSimulator::BadFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_badFrames;
}

std::vector<uint16_t> DluSimulator::Params(const std::string& serial) const
{
    std::lock_guard lock(m_mutex);
    for (auto& inv : m_inverters)
        if (inv.serial == serial)
            return std::vector<uint16_t>(inv.params, inv.params + 10);
    return {};
}

bool DluSimulator::Removed(const std::string& serial) const
{
    std::lock_guard lock(m_mutex);
    for (auto& inv : m_inverters)
        if (inv.serial == serial)
            return inv.removed;
    return false;
}

void DluSimulator::Serve()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            ++m_connections;
        }
        ServeClient(fd);
        ::close(fd);
        std::lock_guard lock(m_mutex);
        ++m_ended;
    }
}

void DluSimulator::ServeClient(int fd)
{
    std::vector<uint8_t> in;
    while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        uint8_t buf[1024];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        in.insert(in.end(), buf, buf + n);
        // Take every whole frame in the input.
        for (;;) {
            static const uint8_t sync[2] = {0xAA, 0x55};
            auto start = std::search(in.begin(), in.end(), sync, sync + 2);
            in.erase(in.begin(), start);
            if (in.size() < 7)
                break;
            size_t len = static_cast<size_t>(in[3]) << 8 | in[4];
            if (in.size() < len + 7)
                break;
            uint16_t crc = static_cast<uint16_t>(in[5 + len] << 8 | in[6 + len]);
            SimRequest request{in[2], std::vector<uint8_t>(in.begin() + 5, in.begin() + 5 + len)};
            bool good = Crc(in.data(), len + 5) == crc;
            in.erase(in.begin(), in.begin() + 7 + len);

            std::vector<uint8_t> reply;
            bool answer = false, drop = false;
            {
                std::lock_guard lock(m_mutex);
                if (!good) {
                    ++m_badFrames;
                    continue;
                }
                m_requests.push_back(request);
                if (m_dropAfter >= 0 && m_dropAfter-- == 0)
                    drop = true;
                else if (m_dropPercent > 0 && static_cast<int>(m_random() % 100) < m_dropPercent)
                    drop = true;
                else
                    answer = Answer(request, reply);
                auto shape = m_reshape.find(static_cast<uint8_t>(request.command + 1));
                if (answer && shape != m_reshape.end())
                    reply.resize(shape->second, 0x77);
            }
            if (drop)
                return;
            if (answer && Send(fd, Frame(static_cast<uint8_t>(request.command + 1), reply)) &&
                request.command == 0x13 && reply.size() >= 10 && reply[0] == 0) {
                int64_t t = 0;
                for (int i = 0; i < 8; ++i)
                    t |= static_cast<int64_t>(reply[2 + i]) << (8 * i);
                std::lock_guard lock(m_mutex);
                m_delivered[std::string(reinterpret_cast<const char*>(request.data.data()),
                                        strnlen(reinterpret_cast<const char*>(request.data.data()), 16))]
                    .push_back(t);
            }
        }
    }
}

bool DluSimulator::Send(int fd, std::vector<uint8_t> frame)
{
    int delay, split;
    bool whole = true;
    {
        std::lock_guard lock(m_mutex);
        delay = m_delayMs;
        split = m_split;
        const bool noisy = m_corruptPercent > 0 && static_cast<int>(m_random() % 100) < m_corruptPercent;
        if (m_corrupt > 0 || noisy) {
            if (m_corrupt > 0)
                --m_corrupt;
            frame.back() ^= 0x5A;
            whole = false;
        }
        frame.insert(frame.begin(), m_prefix.begin(), m_prefix.end());
        m_prefix.clear();
        if (m_cut >= 0 && static_cast<size_t>(m_cut) < frame.size()) {
            frame.resize(static_cast<size_t>(m_cut));
            whole = false;
        }
        m_cut = -1;
    }
    if (delay)
        Pause(delay);
    size_t piece = split > 0 ? static_cast<size_t>(split) : frame.size();
    for (size_t off = 0; off < frame.size(); off += piece) {
        size_t n = std::min(piece, frame.size() - off);
        if (::send(fd, frame.data() + off, n, MSG_NOSIGNAL) < 0)
            return false;
        if (split > 0)
            Pause(2);
    }
    return whole;
}

DluSimulator::Inverter* DluSimulator::Find(const uint8_t* serial16)
{
    // A DLU knows an inverter by the 16 bytes it reports for it, padding and all.
    for (auto& inv : m_inverters) {
        std::vector<uint8_t> own;
        AddText(own, inv.serial, 16);
        if (std::equal(own.begin(), own.end(), serial16))
            return &inv;
    }
    return nullptr;
}

bool DluSimulator::Answer(const SimRequest& request, std::vector<uint8_t>& reply)
{
    const std::vector<uint8_t>& d = request.data;
    auto refuse = m_refuse.find(request.command);
    if (refuse != m_refuse.end() && refuse->second > 0) {
        --refuse->second;
        reply = {1};
        return request.command != 0x55;
    }
    auto status = [&](uint8_t s) { reply.assign(1, s); };

    switch (request.command) {
    case 0x01: {  // hello
        status(0);
        reply.push_back(static_cast<uint8_t>(m_inverters.size()));
        AddText(reply, m_id.model, 16);
        AddText(reply, m_id.serial, 16);
        Add32(reply, m_id.memoryFree);
        Add32(reply, m_id.memoryUsed);
        Add16(reply, m_id.firmware);
        for (uint32_t v : m_id.sampling)
            Add32(reply, v);
        // The network block starts at data offset 65, three bytes into the
        // sampling block's last value.
        reply.resize(65);
        for (uint32_t v : m_id.network)
            Add32(reply, v);
        AddText(reply, m_id.mac, 12);
        return true;
    }
    case 0x11: {  // inverter information by index
        if (d.size() != 1 || d[0] >= m_inverters.size()) {
            status(1);
            return true;
        }
        const Inverter& inv = m_inverters[d[0]];
        status(0);
        AddText(reply, inv.model, 16);
        AddText(reply, inv.serial, 16);
        int codes = inv.threePhase ? 48 : 32;
        for (int i = 0; i < codes; ++i)
            reply.push_back(static_cast<uint8_t>(i + 1));
        for (int i = 0; i < 32; ++i)
            reply.push_back(static_cast<uint8_t>(100 + i));
        return true;
    }
    case 0x13: {  // real-time data
        Inverter* inv = d.size() == 16 ? Find(d.data()) : nullptr;
        if (!inv || inv->removed) {
            status(2);
            return true;
        }
        int n = ++m_samples;
        status(0);
        reply.push_back(inv->linkState);
        uint64_t t = static_cast<uint64_t>(m_live ? LiveNow(m_clock) : SampleTime(n));
        if (!m_times.empty()) {
            t = static_cast<uint64_t>(m_times.front());
            m_times.erase(m_times.begin());
        }
        Add32(reply, static_cast<uint32_t>(t));
        Add32(reply, static_cast<uint32_t>(t >> 32));
        Add16(reply, 253);                                // temperature
        const uint16_t pac = m_live ? DaylightPower(RatedWatts(inv->threePhase), std::time_t(t), n)
                                    : static_cast<uint16_t>(1000 + n);
        PvString strings[3];
        const unsigned live = inv->threePhase ? 3 : 2;  // strings in use
        for (unsigned k = 0; k < 3; ++k)
            strings[k] = !m_live ? PvString{uint16_t(3010 + 10 * k), uint16_t(11 + k)}
                         : k < live ? DaylightString(pac, k, live) : PvString{};
        Add16(reply, m_live ? strings[0].volts : 3000);   // Vpv
        for (const PvString& s : strings)                 // Vpv1..3
            Add16(reply, s.volts);
        const double todayWh = m_live ? inv->today.Add(pac, std::time_t(t)) : 0;
        const uint32_t eTotal = 123456 + static_cast<uint32_t>(inv->today.TotalWh() / 100);
        Add16(reply, m_live ? AcCurrent(pac) : 65);       // Iac
        Add16(reply, 2300);                               // Vac
        Add16(reply, 5000);                               // Fac
        Add16(reply, pac);                                // Pac
        Add16(reply, 0);                                  // warning
        Add32(reply, eTotal);                             // E-Total
        Add32(reply, 7890 + static_cast<uint32_t>(inv->today.Hours()));  // h-Total
        Add16(reply, 1);                                  // mode
        Add16(reply, 0);
        Add32(reply, m_live ? static_cast<uint32_t>(todayWh / 10) : 4321);  // E-Today
        Add32(reply, 0);                                  // error bits
        for (const PvString& s : strings)                 // Ipv1..3
            Add16(reply, s.amps);
        Add16(reply, 0);
        if (inv->threePhase) {
            reply.resize(82);
            // Live, the phases share the power and the energy.
            for (unsigned phase = 0; phase < 3; ++phase)  // Iac L1..L3
                Add16(reply, m_live ? AcCurrent(PhaseShare(pac, phase)) : uint16_t(21 + phase));
            for (uint16_t v : {2301, 2302, 2303, 5001, 5002, 5003})
                Add16(reply, v);
            for (unsigned phase = 0; phase < 3; ++phase)  // Pac L1..L3
                Add16(reply, static_cast<uint16_t>(m_live ? PhaseShare(pac, phase) : 501 + phase));
            for (unsigned phase = 0; phase < 3; ++phase)  // E-Total L1..L3
                Add32(reply, m_live ? PhaseShare(eTotal, phase) : 1001 + phase);
        }
        return true;
    }
    case 0x15: {  // parameter words
        Inverter* inv = d.size() == 16 ? Find(d.data()) : nullptr;
        if (!inv) {
            status(2);
            return true;
        }
        status(0);
        for (uint16_t w : inv->params)
            Add16(reply, w);
        AddText(reply, inv->serial, 16);
        return true;
    }
    case 0x21: {  // parameter write
        Inverter* inv = d.size() == 36 ? Find(d.data()) : nullptr;
        if (!inv) {
            status(2);
            return true;
        }
        for (int i = 0; i < 10; ++i)
            inv->params[i] = static_cast<uint16_t>(d[16 + 2 * i] | d[17 + 2 * i] << 8);
        status(0);
        return true;
    }
    case 0x31: {  // remove
        Inverter* inv = d.size() == 16 ? Find(d.data()) : nullptr;
        if (inv)
            inv->removed = true;
        status(inv ? 0 : 2);
        return true;
    }
    case 0x37: {  // reset totals
        status(d.size() == 17 && Find(d.data()) ? 0 : 2);
        return true;
    }
    case 0x41:  // memory status
        status(0);
        Add32(reply, m_id.memoryFree);
        Add32(reply, m_id.memoryUsed);
        return true;
    case 0x51:  // set time
        status(d.size() == 188 ? 0 : 2);
        return true;
    case 0x53:  // sampling settings
        if (d.size() != 24) {
            status(2);
            return true;
        }
        for (int i = 0; i < 6; ++i)
            m_id.sampling[i] = d[4 * i] | d[4 * i + 1] << 8 | d[4 * i + 2] << 16 | static_cast<uint32_t>(d[4 * i + 3]) << 24;
        status(0);
        return true;
    case 0x55:  // network settings: taken, never answered
        if (d.size() == 32) {
            for (int i = 0; i < 5; ++i)
                m_id.network[i] = d[4 * i] | d[4 * i + 1] << 8 | d[4 * i + 2] << 16 | static_cast<uint32_t>(d[4 * i + 3]) << 24;
            m_id.mac.assign(reinterpret_cast<const char*>(d.data() + 20), 12);
        }
        return false;
    case 0x33:  // reconnect
    case 0x35:  // re-register
        status(0);
        return true;
    default:
        status(0xFF);
        return true;
    }
}

} // namespace sim
