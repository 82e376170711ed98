#pragma once
// The plant document: the one shared store of inverters, DLUs, channels,
// links, groups and settings, and the owner of the worker threads.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <functional>
#include <vector>

#include "plant/DataItems.h"
#include "plant/DocSettings.h"
#include "plant/Records.h"
#include "plant/Timing.h"
#include "plant/WorkerThreads.h"
#include "plant/comm/CommProto.h"
#include "plant/store/PVOutputUploader.h"
#include "platform/Event.h"
#include "platform/Shared.h"

// Names of the three process-wide stop events.
inline constexpr const char* kTcpStopEventName = "Corvanta_Event";
inline constexpr const char* kComStopEventName = "Corvanta_ComPortEvent";
inline constexpr const char* kPVOutputEventName = "Corvanta_PVOutputEvent";

// Application folder with a trailing '/', set when the settings are loaded.
extern std::string g_strAppDir;

// Room the report page starts with; a longer page grows the buffer.
constexpr int kReportBufferSize = 262144;

class CCorvantaDoc : public CDataItems {
public:
    CCorvantaDoc();
    virtual ~CCorvantaDoc();
    CCorvantaDoc(const CCorvantaDoc&) = delete;
    CCorvantaDoc& operator=(const CCorvantaDoc&) = delete;
    // The records are laid on 2 MB pages where the system offers them: the
    // views and schedulers read a few bytes of every record several times a
    // second, which on small pages costs a TLB miss per record.
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Lock for every record field that a worker and the user interface share
    // and that is more than one word. Never held during I/O or a wait.
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }

    // Closing: sets the three stop events, then joins every worker.
    void OnCloseDocument();
    // Clears the extra-frame record whose title matches the closing frame's title.
    bool CanCloseFrame(std::string_view frameTitle);

    // Lookups (serials compared case-sensitively as texts of at most 16 characters).
    uint32_t IsComPortConfigured(uint32_t portNo) const;
    InvRecord* FindOrAddDevice(const char* serial);
    // Gives a record taken for a new inverter the state of one never seen:
    // no fault recorded, never drawn. Every path that adds an inverter uses it.
    static void PrepareNewDevice(InvRecord& inv);
    InvRecord* FindDevice(const char* key);
    InvRecord* FindDeviceBySerial(const char* serial);
    DluRecord* FindDluOfDevice(const char* serial);

    void StartSmsThread(const InvRecord* record);

    // Starts a worker thread owned by the document; every worker ends on one
    // of the stop events and is joined when the document closes. An
    // exception that escapes body ends the worker with a trace line naming it.
    CWorkerThreads::Id StartWorker(std::string name, std::function<void()> body);

    // Settings (Melrix.ini and ModelParameter.txt).
    void LoadSettings();
    void SetLanguage(int language);
    void SetBackgroundImage(const std::string& path);
    void SaveTcpSettings();
    void SaveComSettings();
    void SaveDataSettings();
    void SaveReportSettings();
    void SaveGraphInverters();
    void SaveInverterGroups();
    void SavePVOutputSettings();
    void LoadDeviceSettings(InvRecord* inv);
    // LoadDeviceSettings for a device a worker has just registered: the
    // registrations of a burst write Melrix.ini once.
    void LoadRegisteredDevice(InvRecord* inv);
    void SaveDeviceSettings(const InvRecord* inv);
    void SaveAllDeviceSettings();
    void LoadDluAlias(DluRecord* dlu);
    void SaveDluAlias(const DluRecord* dlu);
    ModelPara* FindModelPara(const char* model);

    // ---- Sample store, error history and history recording ----
    // Stores a decoded sample: drops a repeat (result 0), follows the fault
    // and warning events into HistLog/InvErr.dat, fills the rings and hands
    // the sample to the history recorder while recording is on (result 1).
    uint32_t StoreSample(InvRecord* inv, const InvSample* sample, const InvSample3P* block);
    // Append (number -1: gives the new record's number, or -1) or overwrite
    // (gives 0, or -1) one event record of InvErr.dat.
    int32_t WriteFaultEvent(const InvErrRecord* record, int32_t number);
    int32_t WriteWarningEvent(const InvErrRecord* record, int32_t number);
    void CreateHistoryFolders();
    // Appends to every period file that is due; false outside the recording window.
    bool WriteHistory(CTime sampleTime, InvRecord* inv);
    void AppendHistoryRecord(int period, InvRecord* inv);
    // 1 when recording is automatic or the minute of now lies in the window.
    static uint32_t RecordWindowFlag(const RecordSettings& settings, CTime now);
    // Ring entry of the newest sample: the one before the write index.
    static int NewestRingIndex(int32_t writeIndex);

    // ---- History upkeep, sensor files, PVOutput upload ----
    void StartPollingThreads();
    // The last step of starting the workers: the history upkeep and spare
    // workers (once per document) and the PVOutput uploader when Melrix.ini
    // enables it.
    void StartStoreWorkers();
    // Part of closing: ends the upkeep worker.
    void StopStoreWorkers();
    // The spare worker's work: nothing.
    void SpareWork();
    uint32_t IsSameSensorPeriod(int period, CTime a, CTime b) const;
    void RebuildSensorIndex(int period, const std::filesystem::path& sensorPath);
    // The sensor history writer; nothing fills the DLU sensor rings yet.
    void StoreSensorSample(DluRecord* dlu, const SensorSample* sample);
    void WriteSensorHistory(CTime sampleTime, DluRecord* dlu);
    void AppendSensorRecord(int period, DluRecord* dlu);
    void UpdateSensorIndex(int period, const std::filesystem::path& sensorPath, int32_t recordIndex);
    // Today's maxima of an inverter from its daily history, else its newest sample.
    void GetDailyPeak(const InvRecord* inv, HistRecord* out);
    // Starts an uploader when upload is enabled and has a URL; a running one ends first.
    void StartPVOutputThread();
    void PVOutputLoop();
    // One status request; its reply goes to the trace log. False when the exchange failed.
    bool PVOutputSend(const std::string& date, const std::string& time, int32_t temperature, int32_t power,
                      int64_t energy, int32_t voltage);
    int SendTestMail(int a, int b);
    // Replaces the report buffer with the inverter report page of a kind
    // (0 routine, 1 warning, 2 fault) in the user-interface language.
    void BuildInverterReport(int32_t kind);

    // Appends a time-stamped line to corvanta.log in the root folder.
    void TraceLog(const std::string& text) const;

    const std::filesystem::path& RootDir() const { return m_rootDir; }
    platform::IniFile& Profile() { return m_settings.Profile(); }
    platform::Event& TcpStopEvent() const { return *m_tcpStopEvent; }
    // Set when a request is raised for the DLU workers; a worker with nothing
    // due waits on its own one beside the stop event.
    platform::Event& TcpWakeEvent(int linkIndex) { return m_tcpWake[linkIndex]; }
    void WakeDluWorkers();
    platform::Event& ComStopEvent() const { return *m_comStopEvent; }
    platform::Event& PVOutputEvent() const { return *m_pvOutputEvent; }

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

    // --- RS-485 buses ---

    // The COM worker of a channel; returns when the worker ends.
    uint32_t ComPollLoop(int32_t index);
    // Builds a sample from a cyclic data reply and stores it; the result of
    // StoreSample (0 for a repeated sample).
    uint32_t DecodeCyclicData(int32_t index, const Rs485Frame& reply, InvRecord* inv);
    // The sample (and, for a three-phase inverter, the block) of a cyclic
    // data reply, timed now.
    void BuildCyclicSample(const Rs485Frame& reply, const InvRecord& inv, InvSample& sample,
                           InvSample3P& block) const;
    // Pending parameter writes of an inverter.
    uint32_t QueueParamWrite(InvRecord* inv, uint16_t code, uint16_t value);
    uint32_t PeekParamWrite(InvRecord* inv, uint16_t* code, uint16_t* value);
    void PopParamWrite(InvRecord* inv);
    // Takes back the newest pending write of (code, value), so that a write
    // the user was told had failed never reaches the inverter later. 1 when
    // one was found.
    uint32_t WithdrawParamWrite(InvRecord* inv, uint16_t code, uint16_t value);

    // A mailbox word written and read atomically and under the lock, so that
    // readers of either kind see it whole.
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

    // One protocol object per COM channel index.
    CCommProto comProtos[kMaxComChannels];

    // --- DLU links over TCP ---
    // Step of StartPollingThreads: a worker for each TCP link without one.
    void StartTcpWorkers();
    // Ends every TCP worker and waits for each; afterwards no link has a
    // worker, so the link list may change and StartTcpWorkers starts anew.
    // Called without the lock.
    void StopTcpWorkers();
    // Ends the COM worker of a channel and waits for it. Called without the lock.
    void StopComWorker(int32_t index);
    // The worker of a TCP link; returns when the worker ends.
    void TcpPollLoop(int linkIndex, uint32_t address);
    uint32_t IsTcpLinkConfigured(uint32_t address) const;
    // Index of the DLU with this serial below the DLU count, or -1.
    int FindDluBySerial(const char* serial) const;
    // Raise the reconnect or re-register request of every DLU.
    void ReconnectAllDevices();
    void ReregisterAllDevices();

private:
    void LoadTcpSettings();
    void LoadComSettings();
    void LoadDataSettings();
    void LoadGraphInverters();
    void LoadModelParameters();
    void LoadReportSettings();
    void LoadInverterGroups();
    void LoadPVOutputSettings();

    mutable std::recursive_mutex m_lock;
    std::filesystem::path m_rootDir;
    CDocSettings m_settings;
    platform::Event* m_tcpStopEvent;
    platform::Event m_tcpWake[kMaxTcpLinks];
    platform::Event* m_comStopEvent;
    platform::Event* m_pvOutputEvent;

    // History recording, upkeep and PVOutput upload.
    // Marks the periods whose interval has passed since their last record;
    // gives the recording-window flag (0: nothing is due).
    uint32_t DuePeriods(CTime sampleTime, const CTime (&last)[4], bool (&due)[4]);
    platform::Event m_historyStop;
    std::atomic<bool> m_storeWorkersStarted{false};
    CPVOutputUploader m_uploader;

    // --- RS-485 buses ---
    // A channel's old worker is told to retire and joined before a new one starts.
    void StartComWorker(int32_t index);
    void JoinComWorker(int32_t index);
    CWorkerThreads::Id m_comWorkers[kMaxComChannels] = {};
    CWorkerThreads::Id m_tcpWorkers[kMaxTcpLinks] = {};
    uint32_t m_comRetire[kMaxComChannels] = {};

    // Last, so that it is built when everything its threads use exists.
    CWorkerThreads m_workers;
};
