#include "dialogs/ReportSet.h"


#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

namespace {

const unsigned kMailEdits[7] = {IDC_RS_EMAIL1, IDC_RS_EMAIL2, IDC_RS_EMAIL3, IDC_RS_SERVER,
                                IDC_RS_FROM,   IDC_RS_USER,   IDC_RS_PASSWORD};

QString FieldQ(const char* field, size_t size)
{
    return QString::fromStdString(std::string(platform::FieldText(field, size)));
}

template <size_t N>
void Take(char (&field)[N], const QString& text, int maxChars)
{
    platform::CopyField(field, text.left(maxChars).toStdString());
}

} // namespace

CReportSet::CReportSet(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CReportSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_REPORT_SET;
    t.caption = QStringLiteral("Report Setting");
    t.cx = 235;
    t.cy = 300;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    const unsigned off = WS_HIDDEN | WS_DISABLED;
    t.controls = {
        {IDC_RS_TYPE_FRAME, ControlKind::GroupBox, " Report Type ", 7, 5, 221, 44},
        {IDC_RS_ROUTINE, ControlKind::CheckBox, "Routine", 14, 17, 54, 10},
        {IDC_RS_WARNING, ControlKind::CheckBox, "Warning", 80, 17, 60, 10},
        {IDC_RS_FAILURE, ControlKind::CheckBox, "Failure", 150, 17, 60, 10},
        // The send time; only the clock is shown and kept.
        {IDC_RS_TIME, ControlKind::DateTimePicker, "HH:mm", 14, 31, 40, 12},
        {IDC_RS_TO_FRAME, ControlKind::GroupBox, " Report To :", 7, 54, 221, 220},
        {IDC_RS_SMS, ControlKind::CheckBox, "SMS", 14, 66, 54, 10},
        {IDC_RS_PHONE, ControlKind::Edit, "", 70, 65, 120, 12},
        {IDC_RS_CENTER_LABEL, ControlKind::Static, "SMS Center", 14, 82, 54, 8},
        {IDC_RS_CENTER, ControlKind::Edit, "", 70, 80, 120, 12},
        {IDC_RS_SMS_PORT_LABEL, ControlKind::Static, "Com Port", 14, 98, 54, 8},
        {IDC_RS_SMS_PORT, ControlKind::DropList, "", 70, 96, 60, 80},
        {IDC_RS_FAX, ControlKind::CheckBox, "Fax", 14, 114, 54, 10, off},
        {IDC_RS_FAX_NO, ControlKind::Edit, "", 70, 113, 100, 12, off},
        {IDC_RS_FAX_PORT_LABEL, ControlKind::Static, "Com Port", 14, 114, 54, 8, off},
        {IDC_RS_FAX_PORT, ControlKind::DropList, "", 70, 113, 60, 80, off},
        {IDC_RS_BROWSE, ControlKind::PushButton, "...", 175, 113, 16, 12, off},
        {IDC_RS_EMAIL, ControlKind::CheckBox, "E-mail", 14, 130, 54, 10},
        {IDC_RS_EMAIL1, ControlKind::Edit, "", 70, 129, 150, 12},
        {IDC_RS_EMAIL2, ControlKind::Edit, "", 70, 145, 150, 12},
        {IDC_RS_EMAIL3, ControlKind::Edit, "", 70, 161, 150, 12},
        {IDC_RS_SERVER_LABEL, ControlKind::Static, "Mail Server", 14, 180, 54, 8},
        {IDC_RS_SERVER, ControlKind::Edit, "", 70, 178, 150, 12},
        {IDC_RS_FROM_LABEL, ControlKind::Static, "Mail From", 14, 196, 54, 8},
        {IDC_RS_FROM, ControlKind::Edit, "", 70, 194, 150, 12},
        {IDC_RS_USER_LABEL, ControlKind::Static, "User Name", 14, 212, 54, 8},
        {IDC_RS_USER, ControlKind::Edit, "", 70, 210, 150, 12},
        {IDC_RS_PASSWORD_LABEL, ControlKind::Static, "Password", 14, 228, 54, 8},
        {IDC_RS_PASSWORD, ControlKind::Edit, "", 70, 226, 150, 12, ES_PASSWORD},
        {IDC_RS_CANCEL, ControlKind::PushButton, "Cancel", 120, 280, 50, 14},
        {IDC_RS_OK, ControlKind::DefPushButton, "OK", 178, 280, 50, 14},
    };
    return t;
}

void CReportSet::SetConfig(const ReportConfig& config, ReportConfig* target)
{
    m_Config = config;
    m_pTarget = target;
}

int CReportSet::Run(CCorvantaDoc& doc, QWidget* parent)
{
    ReportConfig result;
    CReportSet dialog(parent);
    {
        auto lock = doc.Lock();
        result = doc.report;
        dialog.SetLanguage(EffectiveLanguage(doc));
    }
    dialog.SetConfig(result, &result);
    const int answer = dialog.DoModal();
    if (answer != IDOK)
        return answer;
    {
        auto lock = doc.Lock();
        doc.report = result;
    }
    doc.SaveReportSettings();
    return answer;
}

void CReportSet::EnableMail(bool enable)
{
    for (unsigned id : kMailEdits)
        EnableDlgItem(id, enable);
}

void CReportSet::EnableSms(bool enable)
{
    for (unsigned id : {IDC_RS_PHONE, IDC_RS_CENTER, IDC_RS_SMS_PORT})
        EnableDlgItem(id, enable);
}

bool CReportSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    const ReportConfig& r = m_Config;
    const CTime send = m_pTarget ? m_pTarget->mailSendTime : r.mailSendTime;
    SetDateTime(IDC_RS_TIME, send.GetTime());
    CheckDlgButton(IDC_RS_ROUTINE, r.routine ? 1 : 0);
    EnableDlgItem(IDC_RS_TIME, r.routine != 0);
    CheckDlgButton(IDC_RS_WARNING, r.warn ? 1 : 0);
    CheckDlgButton(IDC_RS_FAILURE, r.fail ? 1 : 0);
    SetDlgItemText(IDC_RS_SERVER, FieldQ(r.smtpServer, sizeof r.smtpServer));
    SetDlgItemText(IDC_RS_FROM, FieldQ(r.mailFrom, sizeof r.mailFrom));
    SetDlgItemText(IDC_RS_USER, FieldQ(r.userName, sizeof r.userName));
    SetDlgItemText(IDC_RS_PASSWORD, FieldQ(r.password, sizeof r.password));
    bool anyAddress = false;
    for (int i = 0; i < 3; ++i) {
        SetDlgItemText(kMailEdits[i], FieldQ(r.email[i], sizeof r.email[i]));
        anyAddress = anyAddress || r.email[i][0] != '\0';
    }
    CheckDlgButton(IDC_RS_EMAIL, anyAddress ? 1 : 0);
    EnableMail(anyAddress);
    CheckDlgButton(IDC_RS_SMS, r.sendSms ? 1 : 0);
    SetDlgItemText(IDC_RS_PHONE, FieldQ(r.phoneNo, sizeof r.phoneNo));
    SetDlgItemText(IDC_RS_CENTER, FieldQ(r.smsCenter, sizeof r.smsCenter));
    ResetContent(IDC_RS_SMS_PORT);
    for (int n = 1; n <= kMaxComChannels; ++n)
        AddString(IDC_RS_SMS_PORT, QStringLiteral("COM%1").arg(n));
    SetCurSel(IDC_RS_SMS_PORT, int(r.smsComPort) - 1);
    EnableSms(r.sendSms != 0);
    TranslateDialog(this, IDD_REPORT_SET);
    return true;
}

void CReportSet::OnRoutine()
{
    EnableDlgItem(IDC_RS_TIME, IsDlgButtonChecked(IDC_RS_ROUTINE) != 0);
}

void CReportSet::OnWarning()
{
    const bool on = IsDlgButtonChecked(IDC_RS_WARNING) != 0;
    if (on)
        CheckDlgButton(IDC_RS_FAILURE, 0);
    EnableDlgItem(IDC_RS_FAILURE, !on);
}

void CReportSet::OnFailure()
{
    const bool on = IsDlgButtonChecked(IDC_RS_FAILURE) != 0;
    if (on)
        CheckDlgButton(IDC_RS_WARNING, 0);
    EnableDlgItem(IDC_RS_WARNING, !on);
}

void CReportSet::OnEmail()
{
    EnableMail(IsDlgButtonChecked(IDC_RS_EMAIL) != 0);
}

void CReportSet::OnSms()
{
    EnableSms(IsDlgButtonChecked(IDC_RS_SMS) != 0);
}

void CReportSet::OnOK()
{
    if (!m_pTarget) {
        EndDialog(IDOK);
        return;
    }
    ReportConfig& r = *m_pTarget;
    r.routine = IsDlgButtonChecked(IDC_RS_ROUTINE) ? 1 : 0;
    r.warn = IsDlgButtonChecked(IDC_RS_WARNING) ? 1 : 0;
    r.fail = IsDlgButtonChecked(IDC_RS_FAILURE) ? 1 : 0;
    // Nothing ticks Fax.
    platform::CopyField(r.fax, "");
    r.faxComPort = 1;
    if (IsDlgButtonChecked(IDC_RS_EMAIL)) {
        for (int i = 0; i < 3; ++i)
            Take(r.email[i], GetDlgItemText(kMailEdits[i]), 79);
        Take(r.smtpServer, GetDlgItemText(IDC_RS_SERVER), 79);
        Take(r.mailFrom, GetDlgItemText(IDC_RS_FROM), 79);
        Take(r.userName, GetDlgItemText(IDC_RS_USER), 79);
        Take(r.password, GetDlgItemText(IDC_RS_PASSWORD), 79);
    } else {
        for (auto& address : r.email)
            platform::CopyField(address, "");
    }
    Take(r.phoneNo, GetDlgItemText(IDC_RS_PHONE), 19);
    Take(r.smsCenter, GetDlgItemText(IDC_RS_CENTER), 19);
    if (IsDlgButtonChecked(IDC_RS_SMS)) {
        r.smsComPort = uint32_t(GetCurSel(IDC_RS_SMS_PORT) + 1);
        r.sendSms = 1;
    } else {
        platform::CopyField(r.phoneNo, "");
        platform::CopyField(r.smsCenter, "");
        r.smsComPort = 1;
        r.sendSms = 0;
    }
    // The day stays; the picker gives the clock.
    const CTime was = r.mailSendTime;
    const CTime picked(GetDateTime(IDC_RS_TIME));
    r.mailSendTime = CTime(was.GetYear(), was.GetMonth(), was.GetDay(), picked.GetHour(), picked.GetMinute(), 0);
    EndDialog(IDOK);
}

const CommandMap* CReportSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_RS_ROUTINE, &CReportSet::OnRoutine),
        ON_COMMAND(IDC_RS_WARNING, &CReportSet::OnWarning),
        ON_COMMAND(IDC_RS_FAILURE, &CReportSet::OnFailure),
        ON_COMMAND(IDC_RS_EMAIL, &CReportSet::OnEmail),
        ON_COMMAND(IDC_RS_SMS, &CReportSet::OnSms),
        ON_COMMAND(IDC_RS_OK, &CReportSet::OnButtonOk),
        ON_COMMAND(IDC_RS_CANCEL, &CReportSet::OnButtonCancel),
    });
    return &map;
}
