#pragma once
// What becomes of a sample: the sample rings, the fault and warning events of
// HistLog/InvErr.dat, the history appends of the periods that are due, and
// the sensor history writer.
#include <cstdint>
#include <filesystem>

#include "plant/PlantStore.h"
#include "plant/Records.h"
#include "plant/SampleSink.h"

class CSampleRecorder : public ISampleSink {
public:
    explicit CSampleRecorder(CPlantStore& store);

    // Stores a decoded sample: drops a repeat (result 0), follows the fault
    // and warning events into HistLog/InvErr.dat, fills the rings and hands
    // the sample to the history recorder while recording is on (result 1).
    uint32_t StoreSample(InvRecord* inv, const InvSample* sample, const InvSample3P* block) override;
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
    // Today's maxima of an inverter from its daily history, else its newest sample.
    void GetDailyPeak(const InvRecord* inv, HistRecord* out);

    // The sensor history writer. Kept as the plant's design has it, though
    // nothing fills the DLU sensor rings yet.
    void RebuildSensorIndex(int period, const std::filesystem::path& sensorPath);
    void StoreSensorSample(DluRecord* dlu, const SensorSample* sample);
    void WriteSensorHistory(CTime sampleTime, DluRecord* dlu);
    void AppendSensorRecord(int period, DluRecord* dlu);
    void UpdateSensorIndex(int period, const std::filesystem::path& sensorPath, int32_t recordIndex);

private:
    // Marks the periods whose interval has passed since their last record;
    // gives the recording-window flag (0: nothing is due).
    uint32_t DuePeriods(CTime sampleTime, const CTime (&last)[4], bool (&due)[4]) const;
    int32_t WriteEvent(const InvErrRecord* record, int32_t number);

    CPlantStore& m_store;
};
