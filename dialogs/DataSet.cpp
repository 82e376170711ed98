#include "dialogs/DataSet.h"

#include <algorithm>
#include <limits>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/MessageBox.h"

namespace {

const QString kAppCaption = QStringLiteral("TARX");

constexpr uint32_t kDefaultRequest = 30;
constexpr uint16_t kDefaultDaily = 180;
constexpr uint16_t kDefaultWeekly = 1260;
constexpr uint16_t kDefaultMonthly = 5400;
constexpr uint32_t kDefaultYearly = 65700;
constexpr int kDefaultStartHour = 5;
constexpr int kDefaultStopHour = 20;

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDailyLimit = 86400;   // seconds
constexpr int64_t kWeeklyLimit = 10080;  // minutes
constexpr int64_t kMonthlyLimit = 720;   // hours
constexpr int64_t kYearlyLimit = 8760;   // hours
constexpr int64_t kShortField = std::numeric_limits<uint16_t>::max();

QString Number(int64_t value)
{
    return QString::number(value);
}

// The same date at hour:00:00.
CTime AtHour(CTime day, int hour)
{
    return CTime(day.GetYear(), day.GetMonth(), day.GetDay(), hour, 0, 0);
}

} // namespace

CDataSet::CDataSet(QWidget* parent)
    : CDialog(Template(), parent)
{
}

DialogTemplate CDataSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_DATA_SET;
    t.caption = QStringLiteral("Record Setting");
    t.cx = 224;
    t.cy = 177;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_RD_REQUEST_FRAME, ControlKind::GroupBox, " Real Time Sampling Interval ", 7, 7, 210, 38},
        {IDC_RD_REQUEST, ControlKind::Edit, "", 19, 22, 32, 12},
        {IDC_RD_REQUEST_SPIN, ControlKind::Spin, "", 53, 22, 11, 12},
        {IDC_RD_REQUEST_RANGE, ControlKind::Static, "(10~30)  Seconds ", 72, 24, 112, 10},
        {IDC_RD_RECORD_FRAME, ControlKind::GroupBox, " Data Recording Interval ", 7, 48, 210, 57},
        {IDC_RD_AUTO, ControlKind::RadioButton, "Auto", 14, 61, 49, 10, WS_GROUP},
        {IDC_RD_MANUAL, ControlKind::RadioButton, "Manual", 14, 74, 49, 10},
        {IDC_RD_FROM_LABEL, ControlKind::Static, "From :", 26, 87, 21, 9},
        {IDC_RD_FROM, ControlKind::DateTimePicker, "HH:mm:00", 53, 85, 53, 12},
        {IDC_RD_TO_LABEL, ControlKind::Static, "To :", 112, 87, 25, 9},
        {IDC_RD_TO, ControlKind::DateTimePicker, "HH:mm:00", 141, 85, 53, 12},
        {IDC_RD_HISTORY_FRAME, ControlKind::GroupBox, " History Data Sampling Interval ", 7, 109, 210, 43},
        {IDC_RD_DAILY_LABEL, ControlKind::Static, "Daily", 13, 124, 35, 8},
        {IDC_RD_DAILY, ControlKind::Edit, "", 53, 122, 23, 12},
        {IDC_RD_DAILY_UNIT, ControlKind::Static, "Sec.", 81, 124, 18, 8},
        {IDC_RD_MONTHLY_LABEL, ControlKind::Static, "Monthly", 13, 136, 37, 8},
        {IDC_RD_MONTHLY, ControlKind::Edit, "", 53, 134, 23, 12},
        {IDC_RD_MONTHLY_UNIT, ControlKind::Static, "Hour", 80, 136, 23, 8},
        {IDC_RD_WEEKLY_LABEL, ControlKind::Static, " Weekly", 120, 124, 35, 8},
        {IDC_RD_WEEKLY, ControlKind::Edit, "", 159, 122, 24, 12},
        {IDC_RD_WEEKLY_UNIT, ControlKind::Static, "Min.", 186, 124, 25, 8},
        {IDC_RD_YEARLY_LABEL, ControlKind::Static, " Yearly", 120, 136, 36, 8},
        {IDC_RD_YEARLY, ControlKind::Edit, "", 159, 134, 24, 12},
        {IDC_RD_YEARLY_UNIT, ControlKind::Static, "Hour", 186, 136, 26, 8},
        {IDC_RD_DEFAULT, ControlKind::PushButton, "Default", 51, 157, 67, 14},
        {IDC_RD_CANCEL, ControlKind::PushButton, "Cancel", 128, 157, 41, 14},
        {IDC_RD_OK, ControlKind::DefPushButton, "OK", 181, 157, 36, 14},
    };
    return t;
}

void CDataSet::SetSettings(const RecordSettings& settings, RecordSettings* target, int language)
{
    m_Settings = settings;
    m_pTarget = target;
    m_nLanguage = EffectiveLanguage(language);
}

int CDataSet::Run(CCorvantaDoc& doc, QWidget* parent)
{
    RecordSettings settings{};
    int language = kLangEnglish;
    {
        auto lock = doc.Lock();
        settings = doc.recordSettings;
        language = EffectiveLanguage(doc);
    }
    CDataSet dialog(parent);
    RecordSettings chosen = settings;
    dialog.SetSettings(settings, &chosen, language);
    const int result = dialog.DoModal();
    if (result != IDOK)
        return result;
    {
        auto lock = doc.Lock();
        doc.recordSettings = chosen;
    }
    doc.SaveDataSettings();
    return result;
}

int64_t CDataSet::ReadNumber(const QString& text)
{
    constexpr int64_t kCap = int64_t(1) << 40;  // far beyond every limit, far from overflow
    int at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min(kCap, value * 10 + (text[at].unicode() - u'0'));
    return negative ? -value : value;
}

bool CDataSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillControls();
    TranslateDialog(this, IDD_DATA_SET);
    return true;
}

void CDataSet::FillControls()
{
    SetDlgItemText(IDC_RD_REQUEST, Number(m_Settings.requestInterval));
    const bool manual = m_Settings.recordMode == 1;
    EnablePickers(manual);
    CheckDlgButton(IDC_RD_AUTO, manual ? 0 : 1);
    CheckDlgButton(IDC_RD_MANUAL, manual ? 1 : 0);
    SetDateTime(IDC_RD_FROM, m_Settings.startTime.GetTime());
    SetDateTime(IDC_RD_TO, m_Settings.stopTime.GetTime());
    SetDlgItemText(IDC_RD_DAILY, Number(m_Settings.dailyInterval));
    SetDlgItemText(IDC_RD_WEEKLY, Number(m_Settings.weeklyInterval / kMinute));
    SetDlgItemText(IDC_RD_MONTHLY, Number(m_Settings.monthlyInterval / kHour));
    SetDlgItemText(IDC_RD_YEARLY, Number(m_Settings.yearlyInterval / kHour));
}

void CDataSet::EnablePickers(bool enable)
{
    EnableDlgItem(IDC_RD_FROM, enable);
    EnableDlgItem(IDC_RD_TO, enable);
}

void CDataSet::OnAuto()
{
    EnablePickers(false);
    m_Settings.recordMode = 0;
}

void CDataSet::OnManual()
{
    EnablePickers(true);
    m_Settings.recordMode = 1;
}

void CDataSet::OnDeltaPosSpin(int delta)
{
    const int64_t value = std::clamp<int64_t>(ReadNumber(GetDlgItemText(IDC_RD_REQUEST)) - delta, kMinRequest, kMaxRequest);
    SetDlgItemText(IDC_RD_REQUEST, Number(value));
}

void CDataSet::OnDefault()
{
    m_Settings.requestInterval = kDefaultRequest;
    m_Settings.dailyInterval = kDefaultDaily;
    m_Settings.weeklyInterval = kDefaultWeekly;
    m_Settings.monthlyInterval = kDefaultMonthly;
    m_Settings.yearlyInterval = kDefaultYearly;
    m_Settings.startTime = AtHour(m_Settings.startTime, kDefaultStartHour);
    m_Settings.stopTime = AtHour(m_Settings.stopTime, kDefaultStopHour);
    FillControls();
}

int64_t CDataSet::ReadInterval(unsigned id, int64_t stored, int64_t unit) const
{
    const int64_t typed = ReadNumber(GetDlgItemText(id));
    return typed == stored / unit ? stored : typed * unit;
}

void CDataSet::Refuse(const std::string& text, const QString& caption)
{
    MessageBox(QString::fromStdString(text), caption, MB_OK);
}

void CDataSet::OnOK()
{
    const int64_t request = ReadNumber(GetDlgItemText(IDC_RD_REQUEST));
    if (request < kMinRequest || request > kMaxRequest) {
        Refuse(GetLangStr_RequestInterval(m_nLanguage), kAppCaption);
        return;
    }
    m_Settings.requestInterval = uint32_t(request);
    m_Settings.startTime = CTime(GetDateTime(IDC_RD_FROM));
    m_Settings.stopTime = CTime(GetDateTime(IDC_RD_TO));

    // Each interval is checked against the dialog's range and against its
    // field, as a value cut to the field would record at a rate nobody chose.
    const int64_t daily = ReadNumber(GetDlgItemText(IDC_RD_DAILY));
    if (daily < 10) {
        Refuse(GetLangStr_DailySampleMin(m_nLanguage), QString());
        return;
    }
    if (daily >= kDailyLimit || daily > kShortField) {
        Refuse(GetLangStr_DailyData(m_nLanguage), kAppCaption);
        return;
    }
    m_Settings.dailyInterval = uint16_t(daily);

    const int64_t weekly = ReadInterval(IDC_RD_WEEKLY, m_Settings.weeklyInterval, kMinute);
    if (weekly <= 0 || weekly >= kWeeklyLimit * kMinute || weekly > kShortField) {
        Refuse(GetLangStr_WeeklyData(m_nLanguage), kAppCaption);
        return;
    }
    m_Settings.weeklyInterval = uint16_t(weekly);

    const int64_t monthly = ReadInterval(IDC_RD_MONTHLY, m_Settings.monthlyInterval, kHour);
    if (monthly <= 0 || monthly >= kMonthlyLimit * kHour || monthly > kShortField) {
        Refuse(GetLangStr_MonthlyData(m_nLanguage), kAppCaption);
        return;
    }
    m_Settings.monthlyInterval = uint16_t(monthly);

    const int64_t yearly = ReadInterval(IDC_RD_YEARLY, m_Settings.yearlyInterval, kHour);
    if (yearly <= 0 || yearly >= kYearlyLimit * kHour) {
        Refuse(GetLangStr_YearlyData(m_nLanguage), kAppCaption);
        return;
    }
    m_Settings.yearlyInterval = uint32_t(yearly);

    if (m_pTarget)
        *m_pTarget = m_Settings;
    EndDialog(IDOK);
}

const CommandMap* CDataSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_RD_AUTO, &CDataSet::OnAuto),
        ON_COMMAND(IDC_RD_MANUAL, &CDataSet::OnManual),
        ON_NOTIFY(UDN_DELTAPOS, IDC_RD_REQUEST_SPIN, &CDataSet::OnDeltaPosSpin),
        ON_COMMAND(IDC_RD_DEFAULT, &CDataSet::OnDefaultBtn),
        ON_COMMAND(IDC_RD_OK, &CDataSet::OnOKBtn),
        ON_COMMAND(IDC_RD_CANCEL, &CDataSet::OnCancelBtn),
    });
    return &map;
}
