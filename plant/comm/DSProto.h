#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "plant/Records.h"
#include "plant/Timing.h"
#include "plant/comm/DluFrameParser.h"
#include "plant/comm/DluReplies.h"
#include "plant/comm/Tcpip.h"

// The program's side of the DLU protocol: frames of AA 55, command, length,
// data and CRC-16/XMODEM; one reply (command + 1, status first) per request.
// Also the scheduler that tells the DLU worker what to do next.
class CDSProto {
public:
    // Actions of the DLU worker; the scheduler answers with one of them.
    enum Action : int32_t {
        kConnect = 0, kHello = 1, kEnumerate = 2, kRealtime = 3, kParamWords = 4, kMemoryStatus = 5,
        kClearData = 6, kParamWrite = 7, kReset = 8, kRemove = 9, kReconnect = 10, kReregister = 11,
        kSetTime = 12, kSampling = 13, kNetwork = 14, kSchedule = 128
    };
    using Clock = std::chrono::steady_clock;
    // How the last request ended: answered, refused, or no usable reply.
    enum class Outcome { Ok, Refused, NoReply };

    static constexpr int kDataMax = CDluFrameParser::kDataMax;
    static constexpr int kTimeBlockSize = 188;

    // transport: where the frames go; null for a TCP connection of its own.
    CDSProto(const platform::Event& stop, const Timing& timing, CDluTransport* transport = nullptr);
    virtual ~CDSProto();

    // Commands: 1 on success, 0 otherwise (at once while not connected). An
    // inverter's serial is given in its own bytes (InvRecord::deviceSerial).
    int Hello(DluHelloInfo& out);
    int GetInverterInfo(uint8_t index, InvRecord* target);
    int GetRealtimeData(const SerialBytes& serial, InvSample* sample, uint8_t* linkState);
    int GetRealtimeDataEx(const SerialBytes& serial, InvSample* sample, InvSample3P* block, uint8_t* linkState);
    // Copies the parameter words of the reply into words, at most capacity bytes.
    int QueryInverter21(const SerialBytes& serial, uint8_t* words, size_t capacity);
    int WriteParams(const SerialBytes& serial, const uint16_t words[10]);
    int RemoveInverter(const SerialBytes& serial);
    int Reconnect();
    int Reregister();
    int SendResetTotals(const SerialBytes& serial, uint8_t value);
    int ResetTotals();
    int GetMemoryStatus(uint32_t* used, uint32_t* free);
    int SetTime();
    int SetSampling(const DluSampling* sampling);
    int SetNet(const DluNetSettings* network);

    int Connect(uint32_t address, uint16_t port);
    // Why the last Connect failed (an errno value); 0 when a stop cut it short.
    int ConnectError() const { return m_transport.ConnectError(); }
    void Close();
    // The connection counts as lost: closed, and the scheduler answers connect.
    void Disconnect();
    bool IsConnected() const { return m_connected != 0; }
    Outcome LastOutcome() const;
    // Which failure, if any, ended the last request.
    DluReceiveResult LastReceive() const { return m_lastReceive; }
    // A receive that fails is written to sink once per run of failures of one
    // reason, with link naming the connection.
    void SetTrace(std::function<void(const std::string&)> sink, std::string link);

    // The scheduler. Reads the request fields of the DLU's inverters and of the
    // DLU (and answers a clear-data request itself); the caller holds the
    // store's lock. dlu may be null.
    // Its intervals run on the steady clock, so a PC clock set back or forward
    // neither holds up nor hurries a cycle.
    Action NextAction(int intervalSeconds, DluRecord* dlu, Clock::time_point now);
    Action NextAction(int intervalSeconds, DluRecord* dlu) { return NextAction(intervalSeconds, dlu, Clock::now()); }
    // Time until a cycle of the scheduler's own falls due or a backed-off
    // request may be offered again; zero when one is due now.
    Clock::duration UntilDue(int intervalSeconds, Clock::time_point now) const;
    InvRecord* CurrentInverter() const { return m_current; }
    // A request of the last answer that failed is not offered again before the back-off.
    void BackOff(Action action, Clock::time_point now);

    // The inverter's parameter words with its pending writes applied; pending
    // receives the number of writes taken. The caller holds the store's lock.
    static void BuildParamWords(const InvRecord& inv, uint16_t words[10], int* pending);
    // Applies and drops the oldest count pending writes.
    static void ApplyParamWrites(InvRecord& inv, int count);

    // CRC-16/XMODEM; crc carries on from an earlier part.
    static uint16_t Crc16(const uint8_t* data, size_t length, uint16_t crc = 0)
    {
        return CDluFrameParser::Crc16(data, length, crc);
    }
    // Writes the frame into out (length + 7 bytes) and returns its size.
    static size_t EncodeFrame(uint8_t command, const uint8_t* data, uint16_t length, uint8_t* out);
    // Time-zone rules of this PC followed by the UTC time.
    static void BuildTimeBlock(uint8_t out[kTimeBlockSize], int64_t utcSeconds, int milliseconds);

private:
    // One exchange: Ok when a reply of command + 1 with status 0 came.
    DluReceiveResult Request(uint8_t command, const uint8_t* data, uint16_t length);
    // Ends the exchange with this result (a decoder's, or the exchange's own);
    // 1 for Ok, else 0.
    int Finish(DluReceiveResult result);
    bool SendFrame();
    DluReceiveResult ReceiveFrame();
    const uint8_t* ReplyData() const { return m_parser.Data(); }
    uint16_t ReplyLength() const { return m_parser.Length(); }
    static bool Due(Clock::time_point clock, Clock::time_point now, int64_t periodMs);
    Action Pick(InvRecord* inv, int index, Action action);

    const platform::Event& m_stop;
    const Timing& m_timing;
    InvRecord* m_current = nullptr;
    int m_currentIndex = -1;
    CDluFrameParser m_parser;
    uint8_t m_requestCommand = 0;
    uint16_t m_requestLength = 0;
    uint8_t m_requestData[kDataMax];
    Clock::time_point m_realtimeClock;
    Clock::time_point m_enumerateClock;
    Clock::time_point m_paramClock;
    // Back-off ends of the inverter requests 7, 8, 9 by list entry, and of
    // the DLU requests by action.
    Clock::time_point m_inverterRetryAt[kMaxDluInverters][3] = {};
    Clock::time_point m_dluRetryAt[kNetwork + 1] = {};
    CTcpip m_tcp;
    CDluTransport& m_transport;
    uint32_t m_connected = 0;
    uint32_t m_hasConnected = 0;
    DluReceiveResult m_lastReceive = DluReceiveResult::Stopped;
    // The reason last written to the trace; Ok once a reply came since.
    DluReceiveResult m_traced = DluReceiveResult::Ok;
    std::function<void(const std::string&)> m_trace;
    std::string m_traceLink;
};
