#pragma once
// The worker of one COM channel: finds inverters by broadcast, registers and
// describes them, reads their cyclic data and carries out the commands that
// the user interface leaves in their records.
#include <chrono>
#include <cstdint>
#include <memory>

#include "plant/PlantStore.h"
#include "plant/Records.h"
#include "plant/RegistrationSink.h"
#include "plant/SampleSink.h"
#include "plant/comm/CommProto.h"
#include "plant/comm/FailureTrace.h"

class CComWorker {
public:
    // What a COM worker works with: the records, where it hands over what it
    // learns, its channel's protocol object and the stop event.
    struct Site {
        CPlantStore& store;
        ISampleSink& samples;
        IRegistrationSink& registrations;
        CCommProto& proto;
        // Ends the worker's waits and receives at once: set when the plant
        // closes, and when the worker is retired.
        platform::Event& stop;
        // Set only when the plant closes; without it every stop is a closing.
        const platform::Event* closing = nullptr;
    };

    // retire: a word the owner sets when it wants this worker gone.
    CComWorker(const Site& site, int32_t index, const uint32_t* retire = nullptr);
    ~CComWorker();
    CComWorker(const CComWorker&) = delete;
    CComWorker& operator=(const CComWorker&) = delete;

    // Opens the port; false when it cannot be opened: the channel's link is
    // then down and the passes try again every comReopenPause. With a delay
    // the port is not touched now: the passes open it once the delay is over.
    bool Start(int firstOpenDelayMs = 0);
    // One pass of the loop; false once the worker has ended.
    bool Pass();
    // Builds a sample from a cyclic data reply and hands it over; the result
    // of StoreSample (0 for a repeated sample or an undescribed inverter).
    static uint32_t DecodeCyclicData(const CPlantStore& store, ISampleSink& samples, const Rs485Frame& reply,
                                     InvRecord* inv);
    // The sample (and, for a three-phase inverter, the block) of a cyclic
    // data reply, timed now.
    static void BuildCyclicSample(const CPlantStore& store, const Rs485Frame& reply, const InvRecord& inv,
                                  InvSample& sample, InvSample3P& block);

    // Carries out the current state once.
    void RunState();
    // Start, then passes until the worker ends.
    uint32_t Run(int firstOpenDelayMs = 0);

    ComState State() const { return m_state; }
    void SetState(int32_t state) { m_state = static_cast<ComState>(state); }

    // Failed exchanges in a row after which an inverter goes offline, or a
    // command that it never acknowledges is given up.
    static constexpr int kMaxFailures = 5;

private:
    // Pieces of an inverter that the worker has yet to read, as bits.
    enum Missing : uint8_t { kNeedDataDesc = 1, kNeedParamDesc = 2, kNeedParamValues = 4, kNeedAll = 7 };

    void Broadcast();
    void TakeBroadcastAnswer();
    void RegisterAddress();
    void TakeIdentity();
    // Adds the identified scratch inverter to the store and the channel,
    // unless its address is taken by another; the record, or null.
    InvRecord* PublishScratch();
    // After a broadcast without an answer: asks an address whose inverter
    // may hold it without having named itself, now and then.
    void CheckUnconfirmedAddress();
    void CopyDescriptions(ComState step);
    // The read that fetches the first description or parameter piece that
    // the record lacks; the cyclic read when it lacks none.
    ComState NextDescription(const InvRecord* rec);
    // Loads the scratch with what the description reads of a record need.
    void DescribeAgain(InvRecord* inv);
    void FinishCommand(ComState step);
    void SendPowerFactor();
    void SendPowerLimit();
    void CyclicReadStep();
    // What a visit of the cyclic read to an inverter leaves: go on with the
    // next, try the same again, or end the step (a description read or a
    // stop comes first).
    enum class Visit { Next, Again, Leave };
    // Reads an inverter's cyclic data, or the description it lacks; retry:
    // a failed read may be tried again at once.
    Visit ReadInverter(InvRecord* inv, bool retry);
    // True when a command or a broadcast is to run before the next read.
    bool Interrupted();
    // The request interval has passed since the current pass began.
    bool PassDue() const;
    // The inverter answered since the port opened.
    void Heard(const InvRecord* inv);
    // Receives the reply of a step from a bus address (0 the broadcast). The
    // first failure of each reason per address goes to the trace log, later
    // ones as a count per address once per failureCountPeriod.
    ReplyResult Receive(ComState step, uint8_t address);
    // Counts a command exchange that got no valid reply; true when the
    // command is to be given up.
    bool CommandFailed(InvRecord* inv);
    // Counts a failed exchange of the cyclic read; true when the inverter
    // went offline by it.
    bool ReadFailed(InvRecord* inv);
    // End of the worker: the link down, no worker on the channel.
    void Finish();
    // Opens the port and starts over with the registration; false, the
    // link down and the next try due, when it cannot be opened.
    bool OpenPort();
    // The port closed, its inverters offline, the channel's link down.
    void TakeDown();
    // A pass while the port is down: a wait, or a try to open it.
    void AwaitPort();
    int32_t RequestInterval() const;
    int& Failures(const InvRecord* inv);
    int& CommandFailures(const InvRecord* inv);
    uint8_t& MissingOf(const InvRecord* inv);
    // A failed receive of an address, traced or counted.
    void NoteFailure(uint8_t address, ReplyResult result);
    // The failure counts of the period that ended, to the trace log.
    void TraceFailureCounts();

    CPlantStore& m_store;
    ISampleSink& m_samples;
    IRegistrationSink& m_registrations;
    platform::Event& m_stop;
    const platform::Event* m_closing;
    int32_t m_index;
    const uint32_t* m_retire;
    CCommProto& m_proto;
    ComChannel& m_channel;
    uint32_t m_portNo = 0;
    // The port's number for the trace log; m_portNo drops to 0 when disabled.
    uint32_t m_comNo = 0;
    // The port is missing or failed; it is opened again from m_reopenAt on.
    bool m_portDown = false;
    // The outage is in the trace log (once per outage, not per try): the
    // line's failure, and why the port cannot be opened.
    bool m_outageTraced = false;
    bool m_openErrorTraced = false;
    std::chrono::steady_clock::time_point m_reopenAt{};
    ComState m_state = kComBroadcast;
    int m_passCount = 0;
    int m_broadcastCount = 0;
    int m_readPos = 0;
    int m_added = 0;
    std::unique_ptr<InvRecord> m_scratch;
    char m_serial[16] = {};
    // The same serial as the inverter sent it; it knows itself by these bytes.
    uint8_t m_wireSerial[16] = {};
    Rs485Frame m_request = {};
    Rs485Frame m_reply = {};
    // Per inverter record (index into the store's array).
    std::unique_ptr<int[]> m_failures;
    std::unique_ptr<int[]> m_commandFailures;
    std::unique_ptr<uint8_t[]> m_missing;
    // The pass of cyclic reads in which each record was last asked for a
    // missing piece: once per pass, so that a silent one cannot hold the bus.
    std::unique_ptr<int[]> m_describedInPass;
    int m_readPass = 1;
    // Per record: not heard since the port opened. Such an inverter is tried
    // once per pass, after the others have been read, at m_tryPos.
    std::unique_ptr<uint8_t[]> m_unheard;
    // Per record: registered and not read since.
    std::unique_ptr<uint8_t[]> m_owed;
    int m_tryPos = 0;
    // The port has just opened, or the last broadcast of function 0x00 led
    // to a registration: inverters that forgot their addresses are coming
    // back through the broadcasts, and the unheard are not tried at their
    // old addresses meanwhile (a try costs a whole read time-out).
    bool m_registering = false;
    CFailureTrace m_failureTrace;
};
