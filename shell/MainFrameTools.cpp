// The main frame's commands that open views, settings dialogs and data tools,
// and the toolbar buttons that stand for some of them.
#include "shell/MainFrame.h"


#include "dialogs/BmpDialog.h"
#include "dialogs/ComSet.h"
#include "dialogs/InvGroupSet.h"
#include "dialogs/ReportSet.h"
#include "dialogs/SFTestRslt.h"
#include "dialogs/tools/FileExp.h"
#include "dialogs/tools/InvErrLogView.h"
#include "graphs/GraphSettings.h"
#include "graphs/HistSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "shell/ComplexFrameA.h"
#include "plant/DocLanguage.h"
#include "uikit/CmdUI.h"
#include "uikit/MessageBox.h"
#include "views/DeviceCommands.h"

void CMainFrame::OnFileExport()
{
    if (const CCorvantaDoc* doc = GetActivePlant())
        CFileExp::Run(EffectiveLanguage(*doc), this);
}

void CMainFrame::OnErrorHistory()
{
    if (const CCorvantaDoc* doc = GetActivePlant())
        CInvErrLogView::Run(EffectiveLanguage(*doc), this);
}

void CMainFrame::OnRecordSetting()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDeviceCommands::RecordSetting(*doc, this);
}

void CMainFrame::OnStartRecord()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDeviceCommands::SetRecording(*doc, true);
}

void CMainFrame::OnStopRecord()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CDeviceCommands::SetRecording(*doc, false);
}

void CMainFrame::OnUpdateStartRecord(CCmdUI* ui)
{
    const CCorvantaDoc* doc = GetActivePlant();
    ui->Enable(doc && !CDeviceCommands::IsRecording(*doc));
}

void CMainFrame::OnUpdateStopRecord(CCmdUI* ui)
{
    const CCorvantaDoc* doc = GetActivePlant();
    ui->Enable(doc && CDeviceCommands::IsRecording(*doc));
}

void CMainFrame::OnBackgroundSelect()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CBmpDialog::Run(*doc, this);
}

void CMainFrame::OnBackgroundResume()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        doc->SetBackgroundImage(std::string());
}

void CMainFrame::OnStatusView()
{
    if (GetActivePlant())
        ShowTab(g_pTabComSts);
}

void CMainFrame::OnGroupsView()
{
    if (GetActivePlant())
        ShowTab(g_pTabGrpView);
}

void CMainFrame::OnRealTimeGraph()
{
    if (GetActivePlant())
        ShowRealTimeGraph();
}

void CMainFrame::ShowRealTimeGraph()
{
    ShowTab(g_pTabRtGraph);
}

void CMainFrame::OnCommConfigure()
{
    // As the status view's Configure: a channel or link added or enabled is
    // polled at once, not only after a restart.
    if (CCorvantaDoc* doc = GetActivePlant())
        CComSet::Run(*doc, this);
}

void CMainFrame::OnSelectChannels()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (doc && CDeviceCommands::RequireCurrentInverter(*doc))
        CDeviceCommands::SelectChannels(*doc, this);
}

void CMainFrame::OnGroupDivide()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CInvGroupSet::Run(*doc, nullptr, this);
}

void CMainFrame::OnReportSetting()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CReportSet::Run(*doc, this);
}

void CMainFrame::OnTestMail()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return;
    // Non-zero is a mail sent; the text table counts 0 as success.
    const int sent = doc->SendTestMail(0, 0);
    MessageBox(QString::fromStdString(GetSendMailResultText(sent ? 0 : 1, EffectiveLanguage(*doc))), QString());
}

void CMainFrame::OnTestSms()
{
    if (CCorvantaDoc* doc = GetActivePlant())
        CSFTestRslt::Run(*doc, this);
}

void CMainFrame::OnModemConnect() {}

void CMainFrame::OnDluBackup() {}

void CMainFrame::OnDluRestore()
{
    const CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return;
    bool assigned = false;
    {
        auto lock = doc->Lock();
        assigned = doc->currentDlu != nullptr;
    }
    if (!assigned)
        MessageBox(QString::fromStdString(GetLangStr_AssignDluFirst(EffectiveLanguage(*doc))), QString());
}

void CMainFrame::OnUpdateDluBackup(CCmdUI*) {}

void CMainFrame::OnUpdateDluRestore(CCmdUI*) {}

void CMainFrame::OnBackupDataGraph()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return;
    // A cancelled dialog leaves the backup source chosen.
    doc->SetShared(doc->historySource, int32_t(1));
    GraphSettings settings = DefaultGraphSettings(CTime::GetCurrentTime());
    CHistSet dialog(this, true);
    dialog.SetLanguage(EffectiveLanguage(*doc));
    dialog.SetRootDir(doc->RootDir());
    dialog.SetSettings(&settings);
    if (dialog.DoModal() != IDOK)
        return;
    g_GraphSettings = settings;
    platform::CopyField(g_szPendingBackup, platform::CutUtf8(dialog.GetBackupFileName(), 254));
    OpenHistGraphFrame();
}

void CMainFrame::OnToolbarExport()
{
    OnFileExport();
}

void CMainFrame::OnToolbarErrorHistory()
{
    OnErrorHistory();
}

void CMainFrame::OnToolbarChannels()
{
    OnSelectChannels();
}

void CMainFrame::OnToolbarHistoryGraph()
{
    OnHistoryGraph();
}

void CMainFrame::OnToolbarRecordSetting()
{
    OnRecordSetting();
}
