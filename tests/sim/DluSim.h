#pragma once
// A data-logger unit on a loopback TCP port, built from the wire format
// alone: AA 55, command, 16-bit big-endian length, data, CRC-16/XMODEM
// big-endian; each request gets one reply with command + 1 and a status byte.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/LiveValues.h"

namespace sim {

struct SimRequest {
    uint8_t command;
    std::vector<uint8_t> data;
};

// Values the DLU reports about itself.
struct DluIdentity {
    std::string model = "DLU-4000";
    std::string serial = "DL20240001";
    uint32_t memoryFree = 1048576;
    uint32_t memoryUsed = 4096;
    uint16_t firmware = 0x3231;
    // The hello reply carries the network block from three bytes into the
    // sampling block's port, so the two blocks share those bytes: a port of
    // 0xC0xx and an address 192.0.0.x read the same in both.
    uint32_t sampling[6] = {30, 300, 60, 24, 168, 49200};
    uint32_t network[5] = {0x320000C0, 0x00FFFFFF, 0x010000C0, 0x08080808, 49200};  // 192.0.0.50/24 via 192.0.0.1
    std::string mac = "0011223344AB";
};

class DluSimulator {
public:
    // Listens on 127.0.0.<host>: the settings list one link per address.
    explicit DluSimulator(DluIdentity identity = {}, uint8_t host = 1);
    ~DluSimulator();
    DluSimulator(const DluSimulator&) = delete;
    DluSimulator& operator=(const DluSimulator&) = delete;

    uint16_t Port() const { return m_port; }
    // Attaches an inverter; may be called while a client is connected. Its
    // serial goes on the wire as given, zero-padded to 16 bytes (give it
    // trailing blanks for a DLU that pads with blanks); a request names it by
    // exactly those 16 bytes or is refused.
    void AddInverter(const std::string& model, const std::string& serial, bool threePhase);
    // The DLU refuses every further read of this inverter's data.
    void Forget(const std::string& serial);
    // For the demo: samples stamped with the present time (of clock, else
    // the system's) and power by the time of day; parameter words the
    // shipped model table takes.
    void SetLive(LiveClock clock = {});
    // Link state the DLU reports for an inverter (0 offline, anything else online).
    void SetLinkState(const std::string& serial, uint8_t state);

    // Faults to show: the connection is closed without a reply once that
    // many more requests came; each reply waits ms first; replies go out in
    // pieces of that many bytes; the next n replies carry a wrong CRC; the
    // next n requests of a command are refused (status 1).
    void DropAfter(int requests);
    void SetReplyDelay(int ms);
    void SetSplit(int pieceBytes);
    void CorruptCrc(int replies);
    void Refuse(uint8_t command, int times);
    // A noisy line, at random with a fixed seed: that share (percent) of the
    // replies carry a wrong CRC, and that share of the requests find the
    // connection closed without a reply.
    void SetFaultRates(int corruptPercent, int dropPercent);
    // Sample times of the real-time replies of an inverter that went out whole
    // and with a good CRC, in the order sent.
    std::vector<int64_t> Delivered(const std::string& serial) const;
    // The next reply stops after that many bytes; the rest never comes.
    void CutNext(size_t bytes);
    // The next real-time replies carry these sample times, one each.
    void NextSampleTimes(std::vector<int64_t> times);
    // Raw bytes sent ahead of the next reply.
    void Prefix(std::vector<uint8_t> bytes);
    // Replies with that command get exactly size data bytes (cut, or padded with 0x77).
    void Reshape(uint8_t command, size_t size);

    std::vector<SimRequest> Requests() const;
    int Count(uint8_t command) const;
    // Data of the last request with that command; empty when none came.
    std::vector<uint8_t> LastData(uint8_t command) const;
    int Connections() const;
    // Connections that the client closed, every request of theirs taken.
    int Ended() const;
    int BadFrames() const;
    std::vector<uint16_t> Params(const std::string& serial) const;
    bool Removed(const std::string& serial) const;
    // Time stamp of the n-th sample the DLU hands out for any inverter.
    static int64_t SampleTime(int n) { return 1700000000 + n; }

    // CRC-16/XMODEM, bit by bit.
    static uint16_t Crc(const uint8_t* data, size_t length);
    static std::vector<uint8_t> Frame(uint8_t command, const std::vector<uint8_t>& data);

private:
    struct Inverter {
        std::string model;
        std::string serial;
        bool threePhase;
        uint8_t linkState = 1;
        bool removed = false;
        uint16_t params[10];
        DayEnergy today{RatedWatts(threePhase)};
    };

    void Serve();
    void ServeClient(int fd);
    // Reply data for one request; false when the request gets no reply.
    bool Answer(const SimRequest& request, std::vector<uint8_t>& reply);
    Inverter* Find(const uint8_t* serial16);
    // true when the frame went out whole and with its own CRC.
    bool Send(int fd, std::vector<uint8_t> frame);

    mutable std::mutex m_mutex;
    DluIdentity m_id;
    std::vector<Inverter> m_inverters;
    std::vector<SimRequest> m_requests;
    std::map<uint8_t, int> m_refuse;
    std::map<uint8_t, size_t> m_reshape;
    std::vector<uint8_t> m_prefix;
    int m_dropAfter = -1;
    int m_delayMs = 0;
    int m_split = 0;
    int m_corrupt = 0;
    long m_cut = -1;
    std::vector<int64_t> m_times;
    int m_corruptPercent = 0;
    int m_dropPercent = 0;
    std::minstd_rand m_random{20240601};
    std::map<std::string, std::vector<int64_t>> m_delivered;
    int m_connections = 0;
    int m_ended = 0;
    int m_badFrames = 0;
    int m_samples = 0;
    bool m_live = false;
    LiveClock m_clock;

    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sim
