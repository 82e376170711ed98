// The document's settings members: each is carried out by its CDocSettings.
#include <cstring>

#include "plant/CorvantaDoc.h"

void CCorvantaDoc::LoadSettings() { m_settings.LoadSettings(); }
void CCorvantaDoc::LoadTcpSettings() { m_settings.LoadTcpSettings(); }
void CCorvantaDoc::LoadComSettings() { m_settings.LoadComSettings(); }
void CCorvantaDoc::LoadDataSettings() { m_settings.LoadDataSettings(); }
void CCorvantaDoc::LoadGraphInverters() { m_settings.LoadGraphInverters(); }
void CCorvantaDoc::LoadModelParameters() { m_settings.LoadModelParameters(); }
void CCorvantaDoc::LoadReportSettings() { m_settings.LoadReportSettings(); }
void CCorvantaDoc::LoadInverterGroups() { m_settings.LoadInverterGroups(); }
void CCorvantaDoc::LoadPVOutputSettings() { m_settings.LoadPVOutputSettings(); }
void CCorvantaDoc::SetLanguage(int lang) { m_settings.SetLanguage(lang); }
void CCorvantaDoc::SetBackgroundImage(const std::string& path) { m_settings.SetBackgroundImage(path); }
void CCorvantaDoc::SaveTcpSettings() { m_settings.SaveTcpSettings(); }
void CCorvantaDoc::SaveComSettings() { m_settings.SaveComSettings(); }
void CCorvantaDoc::SaveDataSettings() { m_settings.SaveDataSettings(); }
void CCorvantaDoc::SaveReportSettings() { m_settings.SaveReportSettings(); }
void CCorvantaDoc::SaveGraphInverters() { m_settings.SaveGraphInverters(); }
void CCorvantaDoc::SaveInverterGroups() { m_settings.SaveInverterGroups(); }
void CCorvantaDoc::SavePVOutputSettings() { m_settings.SavePVOutputSettings(); }
void CCorvantaDoc::LoadDeviceSettings(InvRecord* inv) { m_settings.LoadDeviceSettings(inv); }
void CCorvantaDoc::LoadRegisteredDevice(InvRecord* inv) { m_settings.LoadRegisteredDevice(inv); }
void CCorvantaDoc::SaveDeviceSettings(const InvRecord* inv) { m_settings.SaveDeviceSettings(inv); }
void CCorvantaDoc::SaveAllDeviceSettings() { m_settings.SaveAllDeviceSettings(); }
void CCorvantaDoc::LoadDluAlias(DluRecord* dlu) { m_settings.LoadDluAlias(dlu); }
void CCorvantaDoc::SaveDluAlias(const DluRecord* dlu) { m_settings.SaveDluAlias(dlu); }

ModelPara* CCorvantaDoc::FindModelPara(const char* model)
{
    if (model) {
        for (int i = 0; i < modelParaCount; ++i) {
            // Agree in the first six characters, or up to the end of a shorter name.
            if (std::strncmp(modelParas[i].model, model, 6) == 0)
                return &modelParas[i];
        }
    }
    return &modelParas[0];
}
