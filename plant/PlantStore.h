#pragma once
// The plant's records, the lock over them and the look-ups: what the workers,
// the recorder and the user interface all work on. Knows no worker and no
// protocol, so that those can see it without seeing the document.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "plant/Records.h"
#include "plant/Timing.h"
#include "platform/Shared.h"

class CPlantStore {
public:
    CPlantStore();
    virtual ~CPlantStore() = default;
    CPlantStore(const CPlantStore&) = delete;
    CPlantStore& operator=(const CPlantStore&) = delete;

    // Lock for every record field that a worker and the user interface share
    // and that is more than one word. Never held during I/O or a wait.
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }

    // Lookups (serials compared case-sensitively as texts of at most 16 characters).
    uint32_t IsComPortConfigured(uint32_t portNo) const;
    uint32_t IsTcpLinkConfigured(uint32_t address) const;
    InvRecord* FindOrAddDevice(const char* serial);
    // Gives a record taken for a new inverter the state of one never seen:
    // no fault recorded, never drawn. Every path that adds an inverter uses it.
    static void PrepareNewDevice(InvRecord& inv);
    InvRecord* FindDevice(const char* key);
    InvRecord* FindDeviceBySerial(const char* serial);
    // The same by the serial's bytes as the device sends them (DeviceSerial):
    // two devices whose serials read alike keep records of their own.
    InvRecord* FindDeviceByDeviceSerial(const SerialBytes& deviceSerial);
    InvRecord* FindOrAddDeviceByDeviceSerial(const SerialBytes& deviceSerial);
    DluRecord* FindDluOfDevice(const char* serial);
    // Index of the DLU below the DLU count with the serial's bytes as the DLU
    // sends them, or -1: two DLUs whose serials read alike keep records (and
    // sensor files) of their own.
    int FindDluByDeviceSerial(const SerialBytes& deviceSerial) const;
    // Ring entry of the newest sample: the one before the write index.
    static int NewestRingIndex(int32_t writeIndex);

    // Pending parameter writes of an inverter.
    uint32_t QueueParamWrite(InvRecord* inv, uint16_t code, uint16_t value);
    uint32_t PeekParamWrite(InvRecord* inv, uint16_t* code, uint16_t* value);
    void PopParamWrite(InvRecord* inv);
    // Takes back the newest pending write of (code, value), so that a write
    // the user was told had failed never reaches the inverter later. 1 when
    // one was found.
    uint32_t WithdrawParamWrite(InvRecord* inv, uint16_t code, uint16_t value);

    // Raise the reconnect or re-register request of every DLU.
    void ReconnectAllDevices();
    void ReregisterAllDevices();
    // Ends the idle wait of every DLU worker; whoever runs them does it.
    virtual void WakeDluWorkers() = 0;

    // A shared word, written under the lock and atomically (the rule is in
    // Records.h), so that readers of either kind see it whole.
    template <class T, class V>
    void SetShared(T& field, V value)
    {
        auto lock = Lock();
        platform::StoreShared(field, value);
    }
    // Raises a request that a worker carries out: a DLU worker that sleeps
    // while nothing is due takes it up at once.
    template <class T, class V>
    void RaiseRequest(T& field, V value)
    {
        SetShared(field, value);
        WakeDluWorkers();
    }
    template <class T>
    T GetShared(const T& field) const
    {
        auto lock = Lock();
        return platform::LoadShared(field);
    }

    // Appends a time-stamped line to corvanta.log in the root folder.
    void TraceLog(const std::string& text) const;
    const std::filesystem::path& RootDir() const { return m_rootDir; }

    // Records and settings, read and written by the workers and the user interface.
    InvRecord inverters[kMaxInverters];
    int32_t inverterCount = 0;
    ComChannel comChannels[kMaxComChannels];
    DluRecord dlus[kMaxDlus];
    int32_t dluCount = 0;
    InvRecord* currentInverter = nullptr;
    DluRecord* currentDlu = nullptr;
    int32_t groupCount = 0;
    InvGroup groups[kMaxGroups];
    ModelChannel modelChannels[kMaxModels];
    int32_t modelChannelCount = 0;
    ModelPara modelParas[kMaxModels];
    int32_t modelParaCount = 0;
    GraphInverter graphInverters[kGraphSlots];
    int32_t portInverterCount[kMaxComChannels];
    InvRecord* portInverters[kMaxComChannels][kMaxPortDevices];
    int32_t comChannelCount = 0;
    TcpLink tcpLinks[kMaxTcpLinks];
    int32_t tcpLinkCount = 0;
    RecordSettings recordSettings;
    PVOutputConfig pvOutput;
    ReportConfig report;
    // The inverter report page, UTF-8 HTML.
    std::string reportBuffer;
    uint32_t insideRecordWindow = 0;
    uint32_t recordingOn = 0;
    int32_t language = kLangEnglish;
    std::string overviewBackground;
    InvGroup* currentGroup = nullptr;
    int32_t historySource = 0;
    int32_t treeNodeCount = 0;
    int8_t smsTestStatus = 0;
    char smsTestText[256];
    ChildFrameRecord extraFrames[kExtraFrames];
    Timing timing;

private:
    // The record find gives, else a new one at the end of the table; null,
    // traced under the serial's text, when the table is full.
    InvRecord* FindOrAdd(const std::function<InvRecord*()>& find, const std::string& serial);

    mutable std::recursive_mutex m_lock;
    std::filesystem::path m_rootDir;
};
