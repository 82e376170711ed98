#pragma once
// The plant document: the one shared store of inverters, DLUs, channels,
// links, groups and settings. What is done with the records lives in its
// collaborators: the sample recorder and the worker runtime (and the
// settings of Melrix.ini); the members here that name their work call them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "plant/DataItems.h"
#include "plant/DocSettings.h"
#include "plant/PlantStore.h"
#include "plant/Records.h"
#include "plant/RegistrationSink.h"
#include "plant/SampleRecorder.h"
#include "platform/IniFile.h"

class CCommSettings;
class CWorkerRuntime;

// Room the report page starts with; a longer page grows the buffer.
constexpr int kReportBufferSize = 262144;

// The interface comes first: behind 30 MB of records its offset would be too
// large for the sanitizer's type checks.
class CCorvantaDoc : public IRegistrationSink, public CPlantStore, public CDataItems {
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

    // Closing: sets the three stop events, then joins every worker.
    void OnCloseDocument();
    // Clears the extra-frame record whose title matches the closing frame's title.
    bool CanCloseFrame(std::string_view frameTitle);

    void StartSmsThread(const InvRecord* record);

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
    uint32_t StoreSample(InvRecord* inv, const InvSample* sample, const InvSample3P* block)
    {
        return m_recorder.StoreSample(inv, sample, block);
    }
    int32_t WriteFaultEvent(const InvErrRecord* record, int32_t number) { return m_recorder.WriteFaultEvent(record, number); }
    int32_t WriteWarningEvent(const InvErrRecord* record, int32_t number)
    {
        return m_recorder.WriteWarningEvent(record, number);
    }
    void CreateHistoryFolders() { m_recorder.CreateHistoryFolders(); }
    bool WriteHistory(CTime sampleTime, InvRecord* inv) { return m_recorder.WriteHistory(sampleTime, inv); }
    void AppendHistoryRecord(int period, InvRecord* inv) { m_recorder.AppendHistoryRecord(period, inv); }
    void GetDailyPeak(const InvRecord* inv, HistRecord* out) { m_recorder.GetDailyPeak(inv, out); }
    // The sensor history writer; nothing calls StoreSensorSample yet.
    uint32_t IsSameSensorPeriod(int period, CTime a, CTime b) const;
    void RebuildSensorIndex(int period, const std::filesystem::path& sensorPath)
    {
        m_recorder.RebuildSensorIndex(period, sensorPath);
    }
    void StoreSensorSample(DluRecord* dlu, const SensorSample* sample) { m_recorder.StoreSensorSample(dlu, sample); }
    void WriteSensorHistory(CTime sampleTime, DluRecord* dlu) { m_recorder.WriteSensorHistory(sampleTime, dlu); }
    void AppendSensorRecord(int period, DluRecord* dlu) { m_recorder.AppendSensorRecord(period, dlu); }
    void UpdateSensorIndex(int period, const std::filesystem::path& sensorPath, int32_t recordIndex)
    {
        m_recorder.UpdateSensorIndex(period, sensorPath, recordIndex);
    }

    // ---- Workers ----
    void StartPollingThreads();
    // The communication settings' OK: ends the workers whose channel or link
    // changes, writes the edit, saves [TCPIPn] and [Comn] in one change of
    // Melrix.ini and starts the workers of the new lists.
    void ApplyCommSettings(const CCommSettings& edit);
    uint32_t ComPollLoop(int32_t index);
    uint32_t DecodeCyclicData(int32_t index, const Rs485Frame& reply, InvRecord* inv);
    void TcpPollLoop(int linkIndex, uint32_t address);
    void WakeDluWorkers() override;
    void StartPVOutputThread();
    void PVOutputLoop();
    bool PVOutputSend(const std::string& date, const std::string& time, int32_t temperature, int32_t power,
                      int64_t energy, int32_t voltage);
    // Sends nothing: the mail test always reports failure.
    int SendTestMail(int a, int b);
    // Replaces the report buffer with the inverter report page of a kind
    // (0 routine, 1 warning, 2 fault) in the user-interface language.
    void BuildInverterReport(int32_t kind);

    platform::IniFile& Profile() { return m_settings.Profile(); }
    CSampleRecorder& Recorder() { return m_recorder; }
    CWorkerRuntime& Runtime() { return *m_runtime; }

    // A device a worker registered gets its saved settings.
    void InverterRegistered(InvRecord* inv) override { LoadRegisteredDevice(inv); }
    void DluRegistered(DluRecord* dlu) override { LoadDluAlias(dlu); }

private:
    void LoadTcpSettings();
    void LoadComSettings();
    void LoadDataSettings();
    void LoadGraphInverters();
    void LoadModelParameters();
    void LoadReportSettings();
    void LoadInverterGroups();
    void LoadPVOutputSettings();

    CDocSettings m_settings;
    CSampleRecorder m_recorder;
    // Last, so that its threads end before anything they use goes. Held by
    // pointer, so that this header does not hand the protocol headers to
    // every file that includes it.
    std::unique_ptr<CWorkerRuntime> m_runtime;
};
