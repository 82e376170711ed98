#pragma once
// The RS-485 protocol object of one bus: builds and sends request frames,
// receives and checks replies, hands out bus addresses and decodes the
// description and parameter replies.
#include <chrono>
#include <cstdint>

#include "plant/PlantStore.h"
#include "plant/Records.h"
#include "plant/comm/ComState.h"
#include "plant/comm/Rs485Parser.h"
#include "plant/comm/Series.h"

constexpr int kMaxBusAddress = 50;

// Sends of one arming of the power-factor request after which it has failed.
constexpr uint32_t kPowerFactorTries = 3;

class CCommProto {
public:
    using Clock = std::chrono::steady_clock;

    CCommProto() = default;
    virtual ~CCommProto() = default;
    CCommProto(const CCommProto&) = delete;
    CCommProto& operator=(const CCommProto&) = delete;

    // The store whose queues and records the commands reach, and the event
    // that ends a pending receive at once.
    void Attach(CPlantStore* store, const platform::Event* stop);

    uint32_t OpenPort(int32_t portNo, uint32_t baudRate, uint8_t dataBits, uint8_t parity, uint8_t stopBits);
    void ClosePort();
    CSeries& Port() { return *m_line; }
    // Talks through another line than the bus's own port (not owned); null
    // goes back to the own port.
    void UsePort(CSeries* line) { m_line = line ? line : &m_port; }

    static int32_t EncodeFrame(const Rs485Frame& frame, uint8_t* out);
    // Empties the receive side, then writes the frame; 1 when every byte went out.
    uint32_t SendFrame(const Rs485Frame& frame);
    // 1 when a frame with a correct checksum came before silence or the stop event.
    uint32_t ReceiveFrame(Rs485Frame& frame);
    // The first frame with a correct checksum, or why none came.
    ReplyResult Receive(Rs485Frame& frame);
    // 1 when the frame is the reply that the step expects.
    static uint32_t CheckReply(int32_t step, const Rs485Frame& frame) { return CRs485Parser::CheckReply(step, frame); }
    // Receive, then judge: a reply shorter than its reader needs is too short.
    ReplyResult ReceiveReply(int32_t step, Rs485Frame& frame);

    // Builders: fill the work area and send it.
    uint32_t SendBroadcast(uint8_t function, Rs485Frame& work);
    uint32_t SendRegister02(uint8_t address, Rs485Frame& work);
    uint32_t SendRead03(uint8_t address, Rs485Frame& work);
    uint32_t SendRead00(uint8_t address, Rs485Frame& work);
    uint32_t SendRead01(uint8_t address, Rs485Frame& work);
    uint32_t SendRead04(uint8_t address, Rs485Frame& work);
    uint32_t SendRead02(uint8_t address, Rs485Frame& work);
    // The oldest pending write of the command device; 0 without sending when none.
    uint32_t SendWriteParam(uint8_t address, Rs485Frame& work);
    uint32_t SendExec00(uint8_t address, Rs485Frame& work);
    uint32_t SendExec18(uint8_t address, Rs485Frame& work, const double* values, uint32_t mode);
    uint32_t SendExec19(uint8_t address, Rs485Frame& work, uint8_t percent);
    // Data of a power-factor command for a mode; -1 for a mode that has none.
    static int PowerFactorData(uint32_t mode, const double* values, uint8_t* out);

    // Gives the serial in the work area's data bytes 0..15 its bus address:
    // the one it already has on this bus, else the lowest free one. The
    // address is kept for the serial from the moment it is sent. Inverters
    // are told apart by their serials' own bytes (DeviceSerial).
    uint32_t SendRegisterAddress(Rs485Frame& work, InvRecord& scratch, ComChannel& channel);
    // Keeps an address for a device serial, so that no other inverter gets it
    // while it is unknown whether the first one took it.
    void ReserveAddress(uint8_t address, const SerialBytes& deviceSerial);
    // The inverter at a kept address named its serial: it holds the address.
    void ConfirmAddress(uint8_t address);
    // A kept address whose inverter has not yet named itself, after the one
    // asked last (round the addresses), with its device serial; 0 when none.
    uint8_t NextUnconfirmedAddress(SerialBytes& deviceSerial);

    static void DecodeDataDesc(const Rs485Frame& reply, InvRecord& record);
    static void DecodeParamDesc(const Rs485Frame& reply, InvRecord& record);
    static void DecodeParamValues(const Rs485Frame& reply, InvRecord& record);
    // Stores the acknowledged write in the command device's parameter word
    // and drops it from the queue.
    uint32_t ApplyWriteAck();

    // The scheduler: the next state of the worker.
    ComState NextAction(int32_t requestInterval, ComChannel& channel, Clock::time_point now = Clock::now());

    InvRecord* commandDevice = nullptr;
    int32_t registeredCount = 0;
    // Steady times, so that setting the clock does not stall polling; a
    // default time point means never.
    Clock::time_point lastCyclicRead{};
    Clock::time_point lastBroadcast{};
    Clock::duration broadcastInterval = std::chrono::seconds(2);
    // A pass of cyclic reads that a broadcast or a command interrupted; it
    // goes on as soon as they are done, not only at the next interval.
    bool readPending = false;
    // Last time an address of unknown outcome was asked for its identity.
    Clock::time_point lastAddressCheck{};

private:
    uint32_t SendCommand(uint8_t address, Rs485Frame& work, uint8_t control, uint8_t function,
                         const uint8_t* data = nullptr, int length = 0);
    uint8_t LowestFreeAddress(const ComChannel& channel) const;

    CSeries m_port;
    CSeries* m_line = &m_port;
    CRs485Parser m_parser;
    CPlantStore* m_store = nullptr;
    const platform::Event* m_stop = nullptr;
    // Device serials (DeviceSerial) by kept address.
    SerialBytes m_reserved[kMaxBusAddress + 1] = {};
    bool m_confirmed[kMaxBusAddress + 1] = {};
    uint8_t m_lastChecked = 0;
};
