#include "graphs/HistSet.h"

#include <algorithm>
#include <system_error>

#include "platform/Files.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kNoId = 0xFFFF;
const char* const kPeriodFolders[4] = {"Daily", "Weekly", "Monthly", "Yearly"};

// Entries of a folder in name order; directories or regular files.
std::vector<std::string> ListEntries(const fs::path& folder, bool directories)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const bool isDir = it->is_directory(ec);
        if (isDir == directories)
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

CHistSet::CHistSet(QWidget* parent, bool backupMode)
    : CDialog(Template(backupMode), parent), m_bBackupMode(backupMode), m_root(platform::CurrentDirectory())
{
}

DialogTemplate CHistSet::Template(bool backupMode)
{
    // The backup row sits between the dates and the buttons.
    const int buttonY = backupMode ? 153 : 135;
    DialogTemplate t;
    t.idd = IDD_HIST_SET;
    t.caption = QStringLiteral("History Graph Setting");
    t.cx = 154;
    t.cy = backupMode ? 172 : 154;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_HS_CHANNEL_FRAME, ControlKind::GroupBox, " Channel Select", 7, 7, 140, 39},
        {kNoId, ControlKind::Static, "[1]", 14, 16, 11, 8},
        {kNoId, ControlKind::Static, "[2]", 84, 16, 11, 8},
        {IDC_HS_ITEM1, ControlKind::ComboBox, "", 14, 26, 53, 120},
        {IDC_HS_ITEM2, ControlKind::ComboBox, "", 84, 26, 53, 120},
        {IDC_HS_PERIOD_FRAME, ControlKind::GroupBox, " Period ", 7, 49, 140, 35},
        {IDC_HS_DAILY, ControlKind::RadioButton, "Daily", 14, 59, 60, 8, WS_GROUP},
        {IDC_HS_WEEKLY, ControlKind::RadioButton, "Weekly", 84, 59, 57, 8},
        {IDC_HS_MONTHLY, ControlKind::RadioButton, "Monthly", 14, 71, 64, 8},
        {IDC_HS_YEARLY, ControlKind::RadioButton, "Yearly", 84, 71, 57, 8},
        {IDC_HS_DATE_FRAME, ControlKind::GroupBox, " Date ", 7, 90, 140, 36},
        {IDC_HS_FROM_LABEL, ControlKind::Static, "From:", 14, 98, 27, 8},
        {IDC_HS_TO_LABEL, ControlKind::Static, "To :", 84, 98, 31, 8},
        {IDC_HS_FROM, ControlKind::DateTimePicker, "", 18, 108, 54, 12},
        {IDC_HS_TO, ControlKind::DateTimePicker, "", 88, 108, 54, 12},
    };
    if (backupMode) {
        t.controls.push_back({IDC_HS_BACKUP_FOLDER, ControlKind::DropList, "", 7, 133, 66, 80});
        t.controls.push_back({IDC_HS_BACKUP_FILE, ControlKind::DropList, "", 81, 133, 66, 80});
    }
    t.controls.push_back({IDC_HS_CANCEL, ControlKind::PushButton, "Cancel", 65, buttonY, 42, 12});
    t.controls.push_back({IDC_HS_OK, ControlKind::DefPushButton, "OK", 115, buttonY, 30, 12});
    return t;
}

const std::vector<CHistSet::ItemChoice>& CHistSet::ItemChoices()
{
    static const std::vector<ItemChoice> items = {
        {"Temp-inv", 0}, {"Iac", 65},   {"Vac", 66},   {"Fac", 67},   {"Pac", 11},   {"Zac", 69},   {"E-Total", 8},
        {"E-Today", 13}, {"h-Total", 74}, {"Vpv1", 1}, {"Vpv2", 2},   {"Vpv3", 3},   {"Ipv1", 4},   {"Ipv2", 5},
        {"Ipv3", 6},     {"Ppv1", 49},  {"Ppv2", 50},  {"Ppv3", 51},  {"Iac1", 65},  {"Iac2", 129}, {"Iac3", 193},
        {"Vac1", 66},    {"Vac2", 130}, {"Vac3", 194}, {"Temp1", 32}, {"Temp2", 33}, {"RAD1", 34},  {"RAD2", 35},
    };
    return items;
}

int CHistSet::IndexOfCode(int code)
{
    const auto& items = ItemChoices();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code)
            return int(i);
    return -1;
}

int CHistSet::PeriodDays(int scale)
{
    static constexpr int kDays[4] = {7, 31, 365, 1095};
    return kDays[std::clamp(scale, 0, 3)];
}

void CHistSet::SetSettings(GraphSettings* record)
{
    m_Settings = *record;
    m_pTarget = record;
}

bool CHistSet::OnInitDialog()
{
    for (unsigned id : {IDC_HS_ITEM1, IDC_HS_ITEM2}) {
        ResetContent(id);
        for (const ItemChoice& item : ItemChoices())
            AddString(id, QString::fromLatin1(item.text));
    }
    SetCurSel(IDC_HS_ITEM1, IndexOfCode(m_Settings.firstItem));
    EnableDlgItem(IDC_HS_ITEM2, m_bSecondItem);
    SetCurSel(IDC_HS_ITEM2, IndexOfCode(m_Settings.secondItem));
    SetDateTime(IDC_HS_FROM, m_Settings.start.GetTime());
    ApplyPeriod(m_Settings.scale, false);
    if (m_bBackupMode)
        ListBackupFolders();
    TranslateDialog(this, IDD_HIST_SET);
    return true;
}

void CHistSet::ApplyPeriod(int scale, bool moveFrom)
{
    m_Settings.scale = std::clamp(scale, 0, 3);
    CheckRadioButton(IDC_HS_DAILY, IDC_HS_YEARLY, IDC_HS_DAILY + unsigned(m_Settings.scale));
    SetDateTime(IDC_HS_TO, m_Settings.end.GetTime());
    // A period chosen by the user moves the From date with it, so that OK
    // gives the span the period names.
    if (moveFrom) {
        m_Settings.end = CTime(GetDateTime(IDC_HS_TO));
        m_Settings.start = m_Settings.end - int64_t(PeriodDays(m_Settings.scale)) * 24 * 3600;
        SetDateTime(IDC_HS_FROM, m_Settings.start.GetTime());
    }
}

void CHistSet::OnPeriod(int scale)
{
    ApplyPeriod(scale, true);
    // The file list is of the chosen period's folder.
    if (m_bBackupMode)
        ListSelectedFolderFiles();
}

fs::path CHistSet::BackupRoot() const
{
    return m_root / "HistLog" / "Backup";
}

void CHistSet::ListBackupFolders()
{
    m_BackupFolders.clear();
    ResetContent(IDC_HS_BACKUP_FOLDER);
    for (const std::string& name : ListEntries(BackupRoot(), true)) {
        if (name.empty() || name[0] == '.')
            continue;
        m_BackupFolders.push_back(name);
        AddString(IDC_HS_BACKUP_FOLDER, QString::fromStdString(name));
    }
    if (!m_BackupFolders.empty()) {
        SetCurSel(IDC_HS_BACKUP_FOLDER, 0);
        ListBackupFiles(m_BackupFolders.front());
    }
}

void CHistSet::ListSelectedFolderFiles()
{
    const int row = GetCurSel(IDC_HS_BACKUP_FOLDER);
    if (row >= 0 && row < int(m_BackupFolders.size()))
        ListBackupFiles(m_BackupFolders[size_t(row)]);
}

void CHistSet::ListBackupFiles(const std::string& folder)
{
    ResetContent(IDC_HS_BACKUP_FILE);
    const fs::path dir = BackupRoot() / folder / kPeriodFolders[m_Settings.scale];
    for (const std::string& name : ListEntries(dir, false)) {
        // Names keep their own case; the extension and the sensor file are
        // recognised whatever theirs.
        if (name.size() <= 4 || !platform::EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".dat"))
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        if (platform::EqualsNoCase(stem, "sensor"))
            continue;
        AddString(IDC_HS_BACKUP_FILE, QString::fromStdString(stem));
    }
    if (GetCount(IDC_HS_BACKUP_FILE) > 0)
        SetCurSel(IDC_HS_BACKUP_FILE, 0);
}

void CHistSet::OnOK()
{
    // An item list without a selection keeps the code the record had.
    const auto& items = ItemChoices();
    const int first = GetCurSel(IDC_HS_ITEM1), second = GetCurSel(IDC_HS_ITEM2);
    if (first >= 0)
        m_Settings.firstItem = items[size_t(first)].code;
    if (second >= 0)
        m_Settings.secondItem = items[size_t(second)].code;
    m_Settings.start = CTime(GetDateTime(IDC_HS_FROM));
    m_Settings.end = CTime(GetDateTime(IDC_HS_TO));
    m_backupFileName.clear();
    if (m_bBackupMode) {
        const int folder = GetCurSel(IDC_HS_BACKUP_FOLDER), file = GetCurSel(IDC_HS_BACKUP_FILE);
        if (folder >= 0 && folder < int(m_BackupFolders.size()) && file >= 0) {
            const fs::path name = fs::path("HistLog") / "Backup" / m_BackupFolders[size_t(folder)] /
                                  kPeriodFolders[m_Settings.scale] / GetLBText(IDC_HS_BACKUP_FILE, file).toStdString();
            m_backupFileName = std::string(platform::CutUtf8(name.string(), 254));
        }
    }
    if (m_pTarget)
        *m_pTarget = m_Settings;
    EndDialog(IDOK);
}

const CommandMap* CHistSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_HS_DAILY, &CHistSet::OnDaily),
        ON_COMMAND(IDC_HS_WEEKLY, &CHistSet::OnWeekly),
        ON_COMMAND(IDC_HS_MONTHLY, &CHistSet::OnMonthly),
        ON_COMMAND(IDC_HS_YEARLY, &CHistSet::OnYearly),
        ON_NOTIFY(CBN_SELCHANGE, IDC_HS_BACKUP_FOLDER, &CHistSet::OnFolderChange),
        ON_COMMAND(IDC_HS_CANCEL, &CHistSet::OnButtonCancel),
        ON_COMMAND(IDC_HS_OK, &CHistSet::OnOK),
    });
    return &map;
}
