#pragma once
// A simulated RS-485 bus of inverters on a pseudo-terminal. It answers from
// the wire format alone: AA 55, source and destination (16 bits, big-endian),
// control, function, length n, n data bytes, then the 16-bit sum of all
// bytes before it, big-endian. The PC is address 0x0100; 0 is a broadcast.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "tests/sim/LiveValues.h"
#include "tests/sim/PtyPort.h"

namespace sim {

struct InverterSpec {
    std::string serial;            // sent blank-padded, as devices do
    std::string model = "SIM3K6";
    bool threePhase = false;
};

// One request as the bus saw it.
struct BusRequest {
    uint16_t destination;
    uint8_t control;
    uint8_t function;
    std::vector<uint8_t> data;
};

class InverterBus {
public:
    // paced: bytes leave at the pace of 9600 baud (10 bits a byte), and a
    // reply starts only when the request would have finished on the wire.
    explicit InverterBus(std::vector<InverterSpec> inverters, bool paced = true);
    ~InverterBus();
    InverterBus(const InverterBus&) = delete;
    InverterBus& operator=(const InverterBus&) = delete;

    void SetPaced(bool paced) { m_paced = paced; }
    // For the demo: power by the time of day (of clock, else the system's),
    // and parameter words the shipped model table takes.
    void SetLive(LiveClock clock = {});
    // Paced bytes reach the port in groups of up to this many, as a UART's
    // receive FIFO hands them over at its trigger level, the rest four byte
    // times after the last (its character time-out). 1, the default, hands
    // over every byte as it arrives: the harshest case for the reader.
    void SetReceiveFifo(int bytes) { m_fifo = bytes < 1 ? 1 : bytes; }

    const std::string& DevicePath() const { return m_pty.SlavePath(); }
    void ExportAs(int portNo) const { m_pty.ExportAs(portNo); }

    // Behaviour of inverter i.
    void SetSilent(int i, bool silent);
    void SetBadChecksum(int i, bool bad);
    void SetFault(int i, uint16_t mode, uint32_t errorBits);
    void SetWarning(int i, uint16_t code);
    void SetRefuseCommands(int i, bool refuse); // NAK (0x15) instead of ACK
    // The serial that inverter i's identity reply names (its own when empty).
    void SetIdentitySerial(int i, const std::string& serial);
    // A share of all replies (0..1) leaves with a wrong checksum, drawn from
    // a generator seeded here, so that a run can be repeated.
    void SetCorruptRate(double rate, uint32_t seed = 1);
    int CorruptedReplies() const;
    // Gives inverter i an address without a registration, as after an
    // earlier run of the program.
    void Preregister(int i, uint8_t address);
    // Inverters that keep their address when a broadcast of function 0x04
    // starts registration over (by default they forget it).
    void SetKeepAddresses(bool keep);

    // What inverter i has been told.
    uint8_t Address(int i) const;
    bool Removed(int i) const;
    uint16_t Param(int i, int index) const;
    int ResetCount(int i) const;
    std::vector<uint8_t> PowerFactorData(int i) const;
    int PowerLimit(int i) const;
    int CyclicReads(int i) const;

    std::vector<BusRequest> Requests() const;
    // True when every byte written to the bus so far has been read and
    // answered (or not) as the inverters stood at that moment.
    bool Idle() const;
    // Bytes that crossed the line both ways, and how long they take at 9600 baud.
    uint64_t WireBytes() const { return m_wireBytes.load(); }
    static double WireSeconds(uint64_t bytes) { return static_cast<double>(bytes) * 10.0 / 9600.0; }

    static constexpr int kParams = 10;

private:
    struct Inverter {
        InverterSpec spec;
        uint8_t address = 0;
        bool removed = false;
        bool silent = false;
        bool badChecksum = false;
        bool refuse = false;
        std::string identitySerial;
        uint16_t mode = 1;
        uint32_t errorBits = 0;
        uint16_t warning = 0;
        uint16_t params[kParams] = {};
        DayEnergy today{0};
        // Live, the meter's totals since the last reset are added to these.
        uint32_t eTotal = 0;
        uint32_t hTotal = 0;
        int resets = 0;
        std::vector<uint8_t> pf;
        int powerLimit = -1;
        int reads = 0;
    };

    template <class F>
    void Change(int i, F f)
    {
        std::lock_guard guard(m_lock);
        f(m_inverters.at(static_cast<size_t>(i)));
    }
    template <class F>
    auto Look(int i, F f) const
    {
        std::lock_guard guard(m_lock);
        return f(m_inverters.at(static_cast<size_t>(i)));
    }

    void Run();
    // The reply frame to a request; empty when none is due.
    std::vector<uint8_t> Answer(const BusRequest& rq);
    // Spoils the checksum of a reply at the corrupt rate.
    void MaybeCorrupt(std::vector<uint8_t>& reply);
    static std::vector<uint8_t> Frame(const Inverter& inv, uint8_t control, uint8_t function,
                                      const std::vector<uint8_t>& data);
    void Send(const std::vector<uint8_t>& frame, std::chrono::steady_clock::time_point start);
    std::vector<uint8_t> CyclicData(Inverter& inv, int index) const;
    static std::vector<uint8_t> DataCodes(bool threePhase);
    static std::vector<uint8_t> Padded(const std::string& text, size_t n);

    PtyPort m_pty;
    std::atomic<bool> m_paced;
    bool m_live = false;  // under m_lock
    LiveClock m_clock;    // under m_lock
    bool m_keepAddresses = false;  // under m_lock
    std::atomic<int> m_fifo{1};
    mutable std::mutex m_lock;
    std::vector<Inverter> m_inverters;
    std::vector<BusRequest> m_log;
    double m_corruptRate = 0;
    std::mt19937 m_random;
    int m_corrupted = 0;
    std::atomic<uint64_t> m_wireBytes{0};
    std::atomic<bool> m_handling{false};
    platform::Event m_stop;
    std::thread m_thread;
};

} // namespace sim
