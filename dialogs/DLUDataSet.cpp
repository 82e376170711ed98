#include "dialogs/DLUDataSet.h"

#include <algorithm>

#include "dialogs/DialogInput.h"
#include "dialogs/DluWait.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

CDLUDataSet::CDLUDataSet(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CDLUDataSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_DLU_DATA_SET;
    t.caption = QStringLiteral("DLU Setting");
    t.cx = 224;
    t.cy = 177;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_DS_REQUEST_FRAME, ControlKind::GroupBox, " Real Time Sampling Interval ", 7, 7, 210, 32},
        {IDC_DS_REQUEST, ControlKind::Edit, "", 20, 20, 40, 12, ES_NUMBER},
        {IDC_DS_REQUEST_SPIN, ControlKind::Spin, "", 60, 20, 10, 12},
        {IDC_DS_REQUEST_UNIT, ControlKind::Static, "(10~30)  Seconds ", 76, 22, 100, 8},
        {IDC_DS_HISTORY_FRAME, ControlKind::GroupBox, " History Data Sampling Interval ", 7, 44, 210, 54},
        {IDC_STATIC, ControlKind::Static, "Daily", 14, 58, 30, 8},
        {IDC_DS_DAILY, ControlKind::Edit, "", 46, 56, 36, 12},
        {IDC_STATIC, ControlKind::Static, "Sec.", 86, 58, 22, 8},
        {IDC_STATIC, ControlKind::Static, " Weekly", 114, 58, 30, 8},
        {IDC_DS_WEEKLY, ControlKind::Edit, "", 146, 56, 36, 12},
        {IDC_STATIC, ControlKind::Static, "Min.", 186, 58, 24, 8},
        {IDC_STATIC, ControlKind::Static, "Monthly", 14, 78, 30, 8},
        {IDC_DS_MONTHLY, ControlKind::Edit, "", 46, 76, 36, 12},
        {IDC_STATIC, ControlKind::Static, "Hour", 86, 78, 22, 8},
        {IDC_STATIC, ControlKind::Static, " Yearly", 114, 78, 30, 8},
        {IDC_DS_YEARLY, ControlKind::Edit, "", 146, 76, 36, 12},
        {IDC_STATIC, ControlKind::Static, "Hour", 186, 78, 24, 8},
        {IDC_DS_NET_FRAME, ControlKind::GroupBox, "Net Setting", 7, 103, 210, 32},
        {IDC_STATIC, ControlKind::Static, "Port:", 14, 117, 30, 8},
        {IDC_DS_PORT, ControlKind::Edit, "", 46, 115, 50, 12},
        {IDC_DS_DEFAULT, ControlKind::PushButton, "Default", 7, 152, 50, 14},
        {IDC_DS_CANCEL, ControlKind::PushButton, "Cancel", 110, 152, 50, 14},
        {IDC_DS_SETTING, ControlKind::DefPushButton, "Setting", 167, 152, 50, 14},
    };
    return t;
}

std::string CDLUDataSet::RequestIntervalMessage(int language)
{
    return GetLangStr_DluRequestInterval(EffectiveLanguage(language));
}

int CDLUDataSet::Run(CCorvantaDoc& doc, QWidget* parent)
{
    const DluRecord* dlu = RequireCurrentDlu(doc);
    if (!dlu)
        return IDCANCEL;
    CDLUDataSet dialog(parent);
    int language;
    {
        auto lock = doc.Lock();
        language = EffectiveLanguage(doc);
        dialog.SetSampling(dlu->sampling);
    }
    dialog.SetDocument(&doc);
    dialog.SetLanguage(language);
    return dialog.DoModal();
}

bool CDLUDataSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    const DluSampling& s = m_Sampling;
    const std::pair<unsigned, uint32_t> fields[] = {
        {IDC_DS_REQUEST, s.realTimeInterval}, {IDC_DS_DAILY, s.dailyInterval},     {IDC_DS_WEEKLY, s.weeklyInterval},
        {IDC_DS_MONTHLY, s.monthlyInterval},  {IDC_DS_YEARLY, s.yearlyInterval}, {IDC_DS_PORT, s.tcpPort},
    };
    for (const auto& [id, value] : fields)
        SetDlgItemText(id, QString::number(int(value)));
    TranslateDialog(this, IDD_DLU_DATA_SET);
    return true;
}

void CDLUDataSet::OnSpin(int delta)
{
    // The new value is the value minus the proposed change: up (-1) adds one.
    const int64_t value = std::clamp<int64_t>(TypedNumber(GetDlgItemText(IDC_DS_REQUEST)) - delta, 10, 30);
    SetDlgItemText(IDC_DS_REQUEST, QString::number(value));
}

void CDLUDataSet::OnDefault()
{
    const std::pair<unsigned, int> fields[] = {{IDC_DS_REQUEST, 30}, {IDC_DS_DAILY, 180}, {IDC_DS_WEEKLY, 21},
                                               {IDC_DS_MONTHLY, 1},  {IDC_DS_YEARLY, 18}, {IDC_DS_PORT, 8080}};
    for (const auto& [id, value] : fields)
        SetDlgItemText(id, QString::number(value));
}

void CDLUDataSet::OnOK()
{
    const int language = EffectiveLanguage(m_nLanguage);
    auto history = [&](std::string (*text)(int)) { ShowMessage(text(language), "TARX"); };
    auto read = [&](unsigned id) { return TypedNumber(GetDlgItemText(id)); };

    const int64_t request = read(IDC_DS_REQUEST);
    if (request < 10 || request > 30) {
        ShowMessage(RequestIntervalMessage(m_nLanguage), "DLU");
        return;
    }
    m_Sampling.realTimeInterval = uint32_t(request);
    const int64_t daily = read(IDC_DS_DAILY);
    if (daily < 10) {
        ShowMessage(GetLangStr_DailySampleMin(m_nLanguage));
        return;
    }
    if (daily >= 86400) {
        history(GetLangStr_DluDailyData);
        return;
    }
    m_Sampling.dailyInterval = uint32_t(daily);
    const int64_t weekly = read(IDC_DS_WEEKLY);
    if (weekly < 1 || weekly >= 10080) {
        history(GetLangStr_DluWeeklyData);
        return;
    }
    m_Sampling.weeklyInterval = uint32_t(weekly);
    const int64_t monthly = read(IDC_DS_MONTHLY);
    if (monthly < 1 || monthly >= 720) {
        history(GetLangStr_DluMonthlyData);
        return;
    }
    m_Sampling.monthlyInterval = uint32_t(monthly);
    const int64_t yearly = read(IDC_DS_YEARLY);
    if (yearly < 1 || yearly >= 8760) {
        history(GetLangStr_DluYearlyData);
        return;
    }
    m_Sampling.yearlyInterval = uint32_t(yearly);
    const int64_t port = read(IDC_DS_PORT);
    if (port < 1025 || port > 65535) {
        ShowMessage(GetLangStr_PortRange(m_nLanguage));
        return;
    }
    m_Sampling.tcpPort = uint32_t(port);

    if (!m_pDoc)
        return;
    DluRecord* dlu = nullptr;
    {
        auto lock = m_pDoc->Lock();
        dlu = m_pDoc->currentDlu;
        if (dlu)
            dlu->sampling = m_Sampling;
    }
    if (dlu)
        SendDluSetting(*m_pDoc, *dlu, &DluRecord::samplingRequest, kMaxWaits);
}

const CommandMap* CDLUDataSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_NOTIFY(UDN_DELTAPOS, IDC_DS_REQUEST_SPIN, &CDLUDataSet::OnSpin),
        ON_COMMAND(IDC_DS_DEFAULT, &CDLUDataSet::OnDefault),
        ON_COMMAND(IDC_DS_SETTING, &CDLUDataSet::OnOK),
        ON_COMMAND(IDC_DS_CANCEL, &CDLUDataSet::OnButtonCancel),
    });
    return &map;
}
