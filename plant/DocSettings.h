#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "plant/Records.h"
#include "platform/IniFile.h"

class CCorvantaDoc;

// Loads and saves the document's settings: the sections of Melrix.ini and
// the model table of ModelParameter.txt. The document's members of the same
// names call into it.
class CDocSettings {
public:
    CDocSettings(CCorvantaDoc& doc, std::filesystem::path file);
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
    void SaveDataSettings();
    void SaveReportSettings();
    void SaveGraphInverters();
    void SaveInverterGroups();
    void SavePVOutputSettings();
    void LoadDeviceSettings(InvRecord* inv);
    void SaveDeviceSettings(const InvRecord* inv);
    void SaveAllDeviceSettings();
    void LoadDluAlias(DluRecord* dlu);
    void SaveDluAlias(const DluRecord* dlu);

private:
    // Reads an int with the 9999 "missing" sentinel; a missing key gets the
    // default, written back when writeBack is set.
    int ReadWithSentinel(const char* section, const std::string& key, int def, bool writeBack);
    void Put(std::string_view section, std::string_view key, std::string_view value);
    void Put(std::string_view section, std::string_view key, int value);

    CCorvantaDoc& m_doc;
    platform::IniFile m_profile;
};
