// The main frame's device and DLU commands: the Inverter, DLU and PVOutput
// menus, used while neither the tree nor the overview takes them.
#include "dialogs/DLMemSts.h"
#include "dialogs/DLUDataSet.h"
#include "dialogs/DLUNetSet.h"
#include "dialogs/DialogInput.h"
#include "dialogs/DlgAboutDLU.h"
#include "dialogs/DlgGetProgressCtrl.h"
#include "dialogs/DluWait.h"
#include "dialogs/InvCommands.h"
#include "dialogs/PVOutputSet.h"
#include "dialogs/PassWord.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "plant/DocLanguage.h"
#include "shell/MainFrame.h"
#include "uikit/AfxRes.h"
#include "uikit/CmdUI.h"
#include "uikit/MessageBox.h"
#include "views/DeviceCommands.h"

namespace {

using Caller = CDeviceCommands::Caller;
using Origin = CInvCommands::Origin;

} // namespace

void CMainFrame::OnDisconnectDevice()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDeviceCommands::Disconnect(*doc, Caller::MainFrame);
}

void CMainFrame::OnUpdateDisconnectDevice(CCmdUI* ui)
{
    // The views grey it for an inverter that is not online; here the
    // command itself does nothing then.
    ui->Enable(GetActivePlant() != nullptr);
}

void CMainFrame::OnReconnectAllDevices()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDeviceCommands::Reconnect(*doc, Caller::MainFrame);
}

void CMainFrame::OnReregisterAllDevices()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDeviceCommands::Reregister(*doc, Caller::MainFrame);
}

void CMainFrame::OnSetParameters()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CInvCommands::SetParameters(*doc, this, [this](uintptr_t w, intptr_t l) { return OnParamWrite(w, l); });
}

long CMainFrame::OnParamWrite(uintptr_t wParam, intptr_t lParam)
{
    CCorvantaDoc* doc = GetActivePlant();
    return doc ? CInvCommands::QueueParamWrite(*doc, wParam, lParam) : 0;
}

void CMainFrame::OnResetETotal()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CInvCommands::ResetTotals(*doc, this, Origin::MainFrame);
}

void CMainFrame::OnSetPowerFactor()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CInvCommands::SetPowerFactor(*doc, this);
}

void CMainFrame::OnSetPowerLimit()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CInvCommands::SetPowerLimit(*doc, this);
}

void CMainFrame::OnDluMemoryStatus()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDLMemSts::Run(*doc, this);
}

void CMainFrame::OnToolbarMemoryStatus()
{
    OnDluMemoryStatus();
}

void CMainFrame::OnDluSetTime()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return;
    DluRecord* dlu = nullptr;
    const bool done = CCDlgGetProgressCtrl::SetDluTime(*doc, this, &dlu);
    if (!dlu)
        return;
    // The timer tells of this DLU even when another one is picked meanwhile.
    m_pTimeDoc = doc;
    m_pTimeDlu = dlu;
    m_bTimeWithdrawn = !done;
    SetTimer(m_nTimeTimerId, 200);
}

void CMainFrame::ReportDluTime()
{
    CCorvantaDoc* doc = GetActivePlant();
    DluRecord* dlu = nullptr;
    bool withdrawn = false;
    if (doc && m_pTimeDlu && m_pTimeDoc == doc) {
        dlu = m_pTimeDlu;
        withdrawn = m_bTimeWithdrawn;
    } else if (doc) {
        auto lock = doc->Lock();
        dlu = doc->currentDlu;
    }
    m_pTimeDoc = nullptr;
    m_pTimeDlu = nullptr;
    m_bTimeWithdrawn = false;
    if (!dlu)
        return;
    const int language = EffectiveLanguage(*doc);
    const std::string setTime = GetLangStr_SetDluTime(language);
    // A withdrawn request reads 0 as well, yet the DLU never confirmed it.
    const bool ok = !withdrawn && doc->GetShared(dlu->setTimeRequest) == kRequestDone;
    const std::string text = ok ? platform::Format("%s OK", setTime.c_str())
                                : platform::Format("%s %s", setTime.c_str(), GetLangStr_Fail(language).c_str());
    MessageBox(QString::fromStdString(text), QString());
}

void CMainFrame::OnDluSampleInterval()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (doc && RequireCurrentDlu(*doc, false) && CPassWord::Gate(this, EffectiveLanguage(*doc)))
        CDLUDataSet::Run(*doc, this);
}

void CMainFrame::OnDluNetSetting()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (doc && RequireCurrentDlu(*doc, false) && CPassWord::Gate(this, EffectiveLanguage(*doc)))
        CDLUNetSet::Run(*doc, this);
}

void CMainFrame::OnAboutDlu()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDlgAboutDLU::Run(*doc, this);
}

void CMainFrame::OnPVOutputSet()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (doc && CPassWord::Gate(this, EffectiveLanguage(*doc)))
        CPVOutputSet::Run(*doc, this);
}

void CMainFrame::OnDluClearData()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return;
    DluRecord* dlu = RequireCurrentDlu(*doc, true);
    const int language = EffectiveLanguage(*doc);
    if (!dlu || !CPassWord::Gate(this, language))
        return;
    std::string serial;
    {
        auto lock = doc->Lock();
        serial = platform::FieldText(dlu->serial);
    }
    const std::string question = platform::Format(GetLangStr_ClearDluData(language).c_str(), "DLU", serial.c_str());
    // The question has the captions of the reset question.
    if (MessageBox(QString::fromStdString(question),
                   QString::fromStdString(CInvCommands::ResetCaption(language, Origin::MainFrame)),
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    doc->RaiseRequest(dlu->clearDataRequest, kRequestPending);
    // Bounded like the DLU time setting.
    WaitForDluRequest(*doc, dlu->clearDataRequest, CCDlgGetProgressCtrl::kStepMs, CCDlgGetProgressCtrl::kMaxWaits);
    // No DLU command clears its memory: a cleared request was dropped, not
    // carried out, so the data are still there either way.
    doc->SetShared(dlu->clearDataRequest, kRequestDone);
    ShowMessage(GetLangStr_SettingFail(language));
}
