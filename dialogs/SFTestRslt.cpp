#include "dialogs/SFTestRslt.h"

#include <atomic>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/Waiter.h"

CSFTestRslt::CSFTestRslt(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CSFTestRslt::Template()
{
    DialogTemplate t;
    t.idd = IDD_SF_TEST_RSLT;
    t.caption = QStringLiteral("SMS TEST");
    t.cx = 265;
    t.cy = 138;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_ST_TITLE, ControlKind::Static, "SMS Testing ...", 7, 8, 150, 10},
        {IDC_ST_LOG, ControlKind::Edit, "", 7, 22, 251, 84, ES_MULTILINE | ES_READONLY},
        {IDC_ST_TIME_LABEL, ControlKind::Static, "Process Time :", 7, 117, 56, 8},
        {IDC_ST_TIME, ControlKind::Edit, "", 64, 115, 40, 12, ES_READONLY},
        {IDC_ST_CANCEL, ControlKind::PushButton, "Cancel", 150, 115, 50, 14},
        {IDC_ST_OK, ControlKind::DefPushButton, "OK", 208, 115, 50, 14},
    };
    return t;
}

std::string CSFTestRslt::StartText(int language)
{
    return GetLangStr_SmsTestBegin(EffectiveLanguage(language));
}

int CSFTestRslt::Run(CCorvantaDoc& doc, QWidget* parent)
{
    doc.StartSmsThread(nullptr);
    CSFTestRslt dialog(parent);
    {
        auto lock = doc.Lock();
        doc.smsTestStatus = 0;
        dialog.SetLanguage(EffectiveLanguage(doc));
    }
    dialog.SetStatus(&doc.smsTestStatus, doc.smsTestText);
    return dialog.DoModal();
}

bool CSFTestRslt::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableDlgItem(IDC_ST_OK, false);
    m_strLog = QString::fromStdString(StartText(m_nLanguage));
    SetDlgItemText(IDC_ST_LOG, m_strLog);
    SetTimer(1, 1000);
    TranslateDialog(this, IDD_SF_TEST_RSLT);
    return true;
}

void CSFTestRslt::OnTimer(unsigned id)
{
    if (id != 1)
        return;
    if (m_pStatus) {
        const int8_t status = std::atomic_ref<int8_t>(*m_pStatus).load();
        if (status != m_nLastStatus) {
            if (m_pText)
                m_strLog += QString::fromUtf8(m_pText);
            SetDlgItemText(IDC_ST_LOG, m_strLog);
            m_nLastStatus = status;
            if (status >= 100)
                EnableDlgItem(IDC_ST_OK, true);
        }
    }
    ++m_nElapsed;
    SetDlgItemText(IDC_ST_TIME, QString::asprintf("%02u:%02u", m_nElapsed / 60, m_nElapsed % 60));
}

void CSFTestRslt::OnCancel()
{
    if (m_pStatus)
        std::atomic_ref<int8_t>(*m_pStatus).store('c');
    m_strLog += QString::fromStdString(GetLangStr_CancelByUser(m_nLanguage)) + QStringLiteral(" ...\r\n");
    SetDlgItemText(IDC_ST_LOG, m_strLog);
    m_nLastStatus = 'c';
    UpdateWindow();
    Waiter::Sleep(kCancelPauseMs);
    CDialog::OnCancel();
}

const CommandMap* CSFTestRslt::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_ST_OK, &CSFTestRslt::OnButtonOk),
        ON_COMMAND(IDC_ST_CANCEL, &CSFTestRslt::OnButtonCancel),
    });
    return &map;
}
