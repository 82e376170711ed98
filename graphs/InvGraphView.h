#pragma once
#include <string>

#include "graphs/HistGraphView.h"
#include "plant/Records.h"

// The history graph of one inverter: two data items over one index entry of
// its daily, weekly, monthly or yearly history file (or of a backup data
// file), stepped through the entries of a date range.
class CInvGraphView : public CHistGraphView {
    Q_OBJECT
public:
    CInvGraphView();
    ~CInvGraphView() override;

    void OnInitialUpdate() override;

    // ---- readers ----
    bool FindIndexRange();
    bool LoadPeriodData();
    bool LoadSensorData();
    void RebuildIndex();
    static bool IsSensorItem(int code);

    // ---- drawing ----
    void DrawGrid();
    void DrawGraph(COLORREF colour1, COLORREF colour2);
    void GetMinMax(int code, int64_t* max, int64_t* min) const;
    static int16_t GetSensorValue(const SensorSample& sample, int code);
    std::string GetItemLabel(int code) const;
    std::string FormatItemValue(int code, int32_t value) const;

    void Reload(bool draw);
    void Refresh();
    void PrintGraph();
    // The printed page drawn through dc (the print job's page).
    void PrintPage(CDC& dc);

    // ---- commands ----
    void OnPrev();
    void OnNext();
    // The record settings, saved on OK.
    void OnRecordSetting();
    // The main child frame to the front with its real-time graph tab.
    void OnRealTimeGraph();
    void OnKeyDown(int key, const KeyState& held) override;
    static int IndexOfItem(int code);
    static constexpr int kItemList[29] = {0, 1,  65, 66, 67, 11,  69,  8,   13,  74, 1,  2,  3,  4, 5,
                                          6, 49, 50, 51, 65, 129, 193, 66, 130, 194, 32, 33, 34, 35};

    // The inverter shown, by its serial's text (16 characters at most).
    void SetDevice(const std::string& serial)
    {
        m_szSerial = serial;
        m_serialBytes = SerialBytesOfText(serial);
    }
    void SetBackupName(const std::string& name) { m_szBackup = name; }
    const std::string& BackupName() const { return m_szBackup; }
    int CurrentEntry() const { return m_nCurEntry; }
    int FirstEntry() const { return m_nFirstEntry; }
    int LastEntry() const { return m_nLastEntry; }
    void SetCurrentEntry(int entry) { m_nCurEntry = entry; }
    const std::vector<SensorSample>& Sensors() const { return m_Sensors; }
    int SensorCount() const { return m_nSensorCount; }
    int Extreme(int item) const { return m_nExtreme[item & 1]; }

    enum : unsigned { kPrevId = 4672, kNextId = 4673, kPrintId = 4676 };

protected:
    void DrawAll() override;
    void OnTimer(unsigned id) override;
    void resizeEvent(QResizeEvent* event) override;
    void PlaceButtons() override;
    void mousePressEvent(QMouseEvent* event) override;
    const CommandMap* GetCommandMap() const override;

private:
    std::filesystem::path IndexPath() const;
    std::filesystem::path DataPath() const;
    void DrawYAxis(CDC& dc, int side, int code, int64_t max, int64_t min);
    void DrawCurve(CDC& dc, int item, int code, int64_t max, int64_t min);
    void StepEntry(int delta);
    void OnRButtonDown();
    // Runs the settings dialog on the view's settings; tests replace it.
    virtual int RunHistSet(class CHistSet& dlg);

    std::vector<SensorSample> m_Sensors;
    int m_nSensorCount = 0;
    int m_nCurEntry = -1;
    int m_nFirstEntry = 0, m_nLastEntry = 0;
    int m_nCurSensorEntry = -1;
    int m_nFirstSensorEntry = 0, m_nLastSensorEntry = 0;
    int m_nExtreme[2] = {0, 0};
    std::string m_szSerial;
    // The device's own serial bytes: what its history files are named by.
    SerialBytes m_serialBytes{};
    std::string m_szBackup;
};
