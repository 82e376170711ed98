#include "dialogs/DlgGetProgressCtrl.h"

#include "dialogs/DialogInput.h"
#include "dialogs/DluWait.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "res/ResourceIds.h"
#include "plant/DocLanguage.h"

CCDlgGetProgressCtrl::CCDlgGetProgressCtrl(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CCDlgGetProgressCtrl::Template()
{
    DialogTemplate t;
    t.idd = IDD_DLU_PROGRESS;
    t.caption = QStringLiteral("SetDLUTime");
    t.cx = 203;
    t.cy = 100;
    t.fontName = QStringLiteral("Microsoft Sans Serif");
    t.pointSize = 9;
    t.controls = {
        {IDC_DP_TEXT, ControlKind::Static, "Running...", 80, 25, 66, 8},
        {IDC_DP_PROGRESS, ControlKind::Progress, "", 52, 45, 95, 14},
    };
    return t;
}

std::string CCDlgGetProgressCtrl::TimeOverText(int language)
{
    return GetLangStr_ConnectTimeOver(EffectiveLanguage(language));
}

void CCDlgGetProgressCtrl::StepBar()
{
    int pos = GetPos(IDC_DP_PROGRESS);
    if (pos == 100)
        pos = 0;
    SetPos(IDC_DP_PROGRESS, pos + 2);
    UpdateWindow();
}

bool CCDlgGetProgressCtrl::SetDluTime(CCorvantaDoc& doc, QWidget* parent, DluRecord** target)
{
    DluRecord* dlu = RequireCurrentDlu(doc);
    if (target)
        *target = dlu;
    if (!dlu)
        return false;
    const int language = EffectiveLanguage(doc);
    doc.RaiseRequest(dlu->setTimeRequest, kRequestPending);
    CCDlgGetProgressCtrl progress(parent);
    progress.Create(parent);
    progress.CenterWindow();
    progress.SetDlgItemText(IDC_DP_TEXT, QStringLiteral("Running..."));
    progress.SetRange(IDC_DP_PROGRESS, 0, 100);
    progress.SetPos(IDC_DP_PROGRESS, 0);
    const bool done = WaitForDluRequest(doc, dlu->setTimeRequest, kStepMs, kMaxWaits, [&] { progress.StepBar(); });
    progress.DestroyWindow();
    if (!done)
        ShowMessage(TimeOverText(language), "Tips");
    return done;
}
