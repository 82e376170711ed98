#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "plant/PlantStore.h"
#include "plant/Records.h"
#include "platform/IniFile.h"

// Application folder with a trailing '/', set when the settings are loaded.
extern std::string g_strAppDir;

// Loads and saves the document's settings: the sections of Melrix.ini and
// the model table of ModelParameter.txt. The document's members of the same
// names call into it.
// Each load or save changes the file once, with every key it writes. A
// change that could not be written stays waiting: it goes with the next save
// that is written, or is tried again after Timing::settingsRetry, and is what
// the loads read meanwhile.
class CDocSettings {
public:
    CDocSettings(CPlantStore& doc, std::filesystem::path file);
    // Writes what is still waiting.
    ~CDocSettings();
    CDocSettings(const CDocSettings&) = delete;
    CDocSettings& operator=(const CDocSettings&) = delete;

    platform::IniFile& Profile() { return m_profile; }

    void LoadSettings();
    void LoadTcpSettings();
    void LoadComSettings();
    void LoadDataSettings();
    void LoadGraphInverters();
    void LoadModelParameters();
    void LoadReportSettings();
    void LoadInverterGroups();
    void LoadPVOutputSettings();

    void SetLanguage(int language);
    void SetBackgroundImage(const std::string& path);
    void SaveTcpSettings();
    void SaveComSettings();
    // Both of the above as one change of the file.
    void SaveTcpAndComSettings();
    void SaveDataSettings();
    void SaveReportSettings();
    void SaveGraphInverters();
    void SaveInverterGroups();
    void SavePVOutputSettings();
    void LoadDeviceSettings(InvRecord* inv);
    // LoadDeviceSettings for a device a worker has just registered: what it
    // writes back waits up to Timing::settingsBurst, so that the
    // registrations of a burst change the file once.
    void LoadRegisteredDevice(InvRecord* inv);
    void SaveDeviceSettings(const InvRecord* inv);
    void SaveAllDeviceSettings();
    void LoadDluAlias(DluRecord* dlu);
    void SaveDluAlias(const DluRecord* dlu);

    // Writes at once whatever is waiting; false when it could not be written.
    bool Flush();

private:
    struct Scope;
    using Entry = platform::IniFile::Entry;
    // A section's name; a device's section matches only in its own letter
    // case, so that serials that differ in case alone keep sections apart.
    struct Section {
        Section(const char* name) : name(name) {}
        Section(std::string_view name) : name(name) {}
        Section(const std::string& name) : name(name) {}
        // The section of a device, named by DeviceSection.
        static Section OfDevice(const std::string& name)
        {
            Section device(name);
            device.exactCase = true;
            return device;
        }
        std::string_view name;
        bool exactCase = false;
    };

    // Reads through the changes not yet in the file.
    bool Lookup(Section section, std::string_view key, std::string& value);
    int GetInt(Section section, std::string_view key, int def);
    std::string GetString(Section section, std::string_view key);
    // Writes what is waiting and the changes of a scope (none for a retry)
    // as one change of the file.
    bool Commit(const std::vector<Entry>& changes, bool report);
    void Defer(std::vector<Entry> changes, int delayMs);
    void WriterLoop();
    void Report(const Entry& entry, const std::string& why);
    // Reads an int with the 9999 "missing" sentinel; a missing key gets the
    // default, written back when writeBack is set.
    int ReadWithSentinel(Section section, const std::string& key, int def, bool writeBack);
    void Put(Section section, std::string_view key, std::string_view value);
    void Put(Section section, std::string_view key, int value);

    CPlantStore& m_doc;
    platform::IniFile m_profile;

    std::mutex m_commitLock;  // one commit at a time, so the waiting changes keep their order
    std::mutex m_waitingLock;
    std::condition_variable m_wake;
    std::vector<Entry> m_waiting;  // oldest first
    std::chrono::steady_clock::time_point m_due;
    int m_burstMs = 0;
    bool m_closing = false;
    std::thread m_writer;
};
