#pragma once
#include <cstdint>
#include <string>
#include <memory>

#include "plant/PlantStore.h"
#include "plant/Records.h"
#include "plant/RegistrationSink.h"
#include "plant/SampleSink.h"
#include "plant/comm/DSProto.h"

// The worker of one TCP link: connects to the DLU behind it, logs in,
// registers the DLU and its inverters, reads their data and parameter words
// and carries out the requests that the user interface leaves in the records.
class CTcpWorker {
public:
    // What a TCP worker works with: the records, where it hands over what it
    // learns, the stop event and the event that ends its idle wait.
    struct Site {
        CPlantStore& store;
        ISampleSink& samples;
        IRegistrationSink& registrations;
        platform::Event& stop;
        platform::Event& wake;
    };

    // transport: null for a TCP connection; a stand-in plays the DLU in tests.
    CTcpWorker(const Site& site, int linkIndex, uint32_t address, CDluTransport* transport = nullptr);

    // Passes until the stop event is set or the link is no longer configured.
    // The first pass, and with it the first connection attempt, waits
    // firstPassDelayMs on the stop event.
    void Run(int firstPassDelayMs = 0);
    // One pass; false when the worker ends. Its closing sleep is waited at the
    // start of the next pass, together with the wait on the stop event.
    bool Pass();

    CDSProto::Action Action() const { return m_action; }
    int DluIndex() const { return m_dluIndex; }
    CDSProto& Proto() { return m_proto; }

private:
    void Step();
    void Connect();
    void Hello();
    bool Login(const DluHelloInfo& info);
    void Enumerate();
    void ParamWords();
    void Realtime();
    void ParamWrite();
    void Reset();
    void Remove();
    void DluRequest(CDSProto::Action action);
    void Schedule();
    void End();
    // Waits what the last pass owes; true when the stop event ends the wait.
    bool WaitForPass();

    // The link with this worker's address; null when it is gone. Caller holds the lock.
    TcpLink* Link();
    void SetLinkState(DluLinkState state);
    DluRecord* Dlu();
    // The DLU's inverters go offline, except those being or already removed.
    void InvertersOffline();
    // Back-off of a failed request while the connection stands.
    void Failed(CDSProto::Action action);

    CPlantStore& m_store;
    ISampleSink& m_samples;
    IRegistrationSink& m_registrations;
    platform::Event& m_stop;
    // Set when a request is raised; ends the idle wait.
    platform::Event& m_wake;
    int m_linkIndex;
    uint32_t m_address;
    // Address and port, as the trace log names the link.
    std::string m_linkName;
    CDSProto::Action m_action = CDSProto::kConnect;
    int m_passCounter = 0;
    // ms of the last pass's sleep, waited at the start of the next pass.
    int m_sleepOwed = 0;
    // ms until the scheduler has something due, when its last answer was
    // that nothing is; the wait may last that long unless a request is raised.
    int m_idleFor = 0;
    int m_dluIndex = -1;
    int m_inverterIndex = 0;
    bool m_newDlu = false;
    bool m_returnToEnumerate = false;
    bool m_connectFailed = false;
    // Why the link cannot connect is in the trace log (once per outage).
    bool m_connectErrorTraced = false;
    bool m_ended = false;
    std::unique_ptr<InvRecord> m_enumRecord;
    CDSProto m_proto;
};
