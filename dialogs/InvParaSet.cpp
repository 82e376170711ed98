#include "dialogs/InvParaSet.h"

#include <algorithm>
#include <cstring>

#include "dialogs/DecimalInput.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/MessageBox.h"
#include "uikit/Waiter.h"

using platform::Format;

const CInvParaSet::Row CInvParaSet::kRows[6] = {
    {1189, 1026, 1035, 1102, 1103, 1104, 1322, 0, 1},  // Vpv-start, 0.1 V
    {1190, 1027, 1036, 1105, 1106, 1107, 1323, 1, 0},  // T-start, 1 s
    {1320, 1028, 1037, 1108, 1109, 1110, 1324, 4, 1},  // Vac-min, 0.1 V
    {1321, 1029, 1038, 1111, 1112, 1113, 1325, 5, 1},  // Vac-max, 0.1 V
    {1208, 1030, 1039, 1049, 1050, 1051, 1326, 6, 2},  // Fac-min, 0.01 Hz
    {1209, 1031, 1040, 1052, 1053, 1054, 1327, 7, 2},  // Fac-max, 0.01 Hz
};

// Rows in the order their codes are sent: 7, 6, 1, 5, 4, 0.
const int CInvParaSet::kSendOrder[6] = {5, 4, 1, 3, 2, 0};

namespace {

enum Row : int { kVpvStart = 0, kTStart, kVacMin, kVacMax, kFacMin, kFacMax };

void Message(const std::string& text)
{
    MessageBox(QString::fromStdString(text), QString(), MB_OK);
}

// The word as the edit shows it.
std::string EditText(int decimals, unsigned word)
{
    switch (decimals) {
    case 1: return Format("%3d.%1d", word / 10, word % 10);
    case 2: return Format("%3d.%02d", word / 100, word % 100);
    default: return Format("%3d", word);
    }
}

// The word as the Min., Max. and Default texts show it.
std::string LimitText(int decimals, unsigned word)
{
    switch (decimals) {
    case 1: return EditText(1, word) + " V";
    case 2: return EditText(2, word) + " Hz";
    default: return EditText(0, word) + " Sec";
    }
}

} // namespace

CInvParaSet::CInvParaSet(QWidget* parent)
    : CDialog(Template(), parent)
{
}

DialogTemplate CInvParaSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_INV_PARA_SET;
    t.caption = QStringLiteral("Parameter Setting");
    t.cx = 469;
    t.cy = 145;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_PS_FRAME, ControlKind::GroupBox, " Parameter ", 7, 7, 455, 114},
        {IDC_PS_HEAD_PARAMETER, ControlKind::Static, "Parameter", 20, 18, 60, 8},
        {IDC_PS_HEAD_SETTING, ControlKind::Static, "Setting", 88, 18, 50, 8},
        {IDC_PS_HEAD_MIN, ControlKind::Static, "Min.", 144, 18, 40, 8},
        {IDC_PS_HEAD_MAX, ControlKind::Static, "Max.", 189, 18, 40, 8},
        {IDC_PS_HEAD_DEFAULT, ControlKind::Static, "Default", 237, 18, 46, 8},
        {IDC_PS_HEAD_DESCRIPTION, ControlKind::Static, "Description", 288, 18, 100, 8},
    };
    static const char* const labels[6] = {"Vpv-Start (V) :", "T-Start (Sec) :", "Vac-Min (V) :",
                                          "Vac-Max (V) :",   "Fac-Min (Hz) :",  "Fac-Max (Hz) :"};
    static const char* const descriptions[6] = {
        "PV Start-up voltage",           "Time to connect grid",          "Minimum operational grid voltage",
        "Maximum operational grid voltage", "Minimum operational frequency", "Maximum operational frequency"};
    static const int ys[6] = {29, 44, 58, 72, 85, 99};
    for (int r = 0; r < 6; ++r) {
        const Row& row = kRows[r];
        const int y = ys[r];
        t.controls.push_back({row.label, ControlKind::Static, labels[r], 14, y + 2, 68, 8});
        // No digits-only style on Vpv-start: its text holds a decimal point,
        // and a whole-text digit filter would refuse every edit of it.
        t.controls.push_back({row.edit, ControlKind::Edit, "", 86, y, 32, 12});
        t.controls.push_back({row.spin, ControlKind::Spin, "", 120, y, 12, 12});
        t.controls.push_back({row.min, ControlKind::Static, "", 145, y + 2, 42, 8});
        t.controls.push_back({row.max, ControlKind::Static, "", 189, y + 2, 46, 8});
        t.controls.push_back({row.def, ControlKind::Static, "", 238, y + 2, 46, 8});
        t.controls.push_back({row.description, ControlKind::Static, descriptions[r], 288, y + 2, 168, 8});
    }
    t.controls.push_back({IDC_PS_DEFAULT, ControlKind::PushButton, "Default", 280, 124, 66, 14});
    t.controls.push_back({IDC_PS_SETTING, ControlKind::DefPushButton, "Setting", 354, 124, 50, 14});
    t.controls.push_back({IDC_PS_CANCEL, ControlKind::PushButton, "Cancel", 412, 124, 50, 14});
    return t;
}

const CommandMap* CInvParaSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_NOTIFY(UDN_DELTAPOS, kRows[0].spin, &CInvParaSet::OnDeltaposVpvStart),
        ON_NOTIFY(UDN_DELTAPOS, kRows[1].spin, &CInvParaSet::OnDeltaposTStart),
        ON_NOTIFY(UDN_DELTAPOS, kRows[2].spin, &CInvParaSet::OnDeltaposVacMin),
        ON_NOTIFY(UDN_DELTAPOS, kRows[3].spin, &CInvParaSet::OnDeltaposVacMax),
        ON_NOTIFY(UDN_DELTAPOS, kRows[4].spin, &CInvParaSet::OnDeltaposFacMin),
        ON_NOTIFY(UDN_DELTAPOS, kRows[5].spin, &CInvParaSet::OnDeltaposFacMax),
        ON_COMMAND(IDC_PS_DEFAULT, &CInvParaSet::OnDefault),
        ON_COMMAND(IDC_PS_SETTING, &CInvParaSet::OnSetting),
        ON_COMMAND(IDC_PS_CANCEL, &CInvParaSet::OnButtonCancel),
    });
    return &map;
}

void CInvParaSet::SetParamWords(const uint16_t words[10])
{
    std::memcpy(m_ParaWords, words, sizeof m_ParaWords);
}

void CInvParaSet::SetDevice(CCorvantaDoc* doc, InvRecord* inv)
{
    m_pDoc = doc;
    m_pDevice = inv;
}

void CInvParaSet::Run(CCorvantaDoc& doc, InvRecord& inv, const std::string& title, QWidget* parent,
                      ParamWriteOwner owner)
{
    CInvParaSet dialog(parent);
    {
        auto lock = doc.Lock();
        uint16_t words[10];
        for (int k = 0; k < 10; ++k)
            words[k] = platform::LoadShared(inv.paramWords[k]);
        dialog.SetParamWords(words);
        // A model without an entry gets limits of 0, so nothing can be sent.
        if (const ModelPara* para = doc.FindModelPara(inv.model))
            dialog.SetModelPara(*para);
        dialog.SetLanguage(EffectiveLanguage(doc));
    }
    dialog.SetDevice(&doc, &inv);
    dialog.SetTitle(title);
    dialog.SetOwner(std::move(owner));
    dialog.DoModal();  // every write is made while the dialog is open
}

bool CInvParaSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(QString::fromStdString(m_szTitle));
    for (int r = 0; r < 6; ++r) {
        const Row& row = kRows[r];
        ShowWord(r, m_ParaWords[row.code]);
        SetDlgItemText(row.min, QString::fromStdString(LimitText(row.decimals, m_ModelPara.min[r])));
        SetDlgItemText(row.max, QString::fromStdString(LimitText(row.decimals, m_ModelPara.max[r])));
        SetDlgItemText(row.def, QString::fromStdString(LimitText(row.decimals, m_ModelPara.def[r])));
    }
    TranslateDialog(this, IDD_INV_PARA_SET);
    return true;
}

void CInvParaSet::ShowWord(int row, uint16_t word)
{
    SetDlgItemText(kRows[row].edit, QString::fromStdString(EditText(kRows[row].decimals, word)));
}

int64_t CInvParaSet::ReadRow(int row) const
{
    return ReadScaledDecimal(GetDlgItemText(kRows[row].edit).toStdString(), kRows[row].decimals);
}

uint16_t CInvParaSet::DeviceWord(int code) const
{
    if (!m_pDevice)
        return m_ParaWords[code];
    if (!m_pDoc)
        return platform::LoadShared(m_pDevice->paramWords[code]);
    return m_pDoc->GetShared(m_pDevice->paramWords[code]);
}

void CInvParaSet::SpinRow(int row, int delta)
{
    const Row& r = kRows[row];
    // Up reports -1 and raises the value by one step.
    int64_t value = 0;
    int64_t lower = 0, upper = 0;
    bool clamp = true;
    switch (row) {
    case kVpvStart:
        value = ReadRow(row) - delta;
        lower = 1400;
        upper = m_ModelPara.max[0];
        break;
    case kTStart:
        value = ReadScaledDecimal(GetDlgItemText(r.edit).toStdString(), 0) - 10 * int64_t(delta);
        lower = 20;
        upper = 360;
        break;
    case kVacMin:
    case kVacMax:
        value = ReadScaledDecimal(GetDlgItemText(r.edit).toStdString(), 0) - delta;
        lower = row == kVacMin ? 180 : 198;
        upper = row == kVacMin ? 251 : 300;
        break;
    default:
        value = ReadRow(row) - delta;
        lower = 4500;
        upper = 6500;
        // An inverter already set beyond 66.00 Hz keeps its range free.
        clamp = DeviceWord(r.code) <= 6600;
        break;
    }
    if (clamp)
        value = std::max(lower, std::min(value, upper));
    if (row == kVacMin || row == kVacMax) {
        // Whole volts in the edit, tenths in the word.
        m_ParaWords[r.code] = static_cast<uint16_t>(value * 10);
        SetDlgItemText(r.edit, QString::fromStdString(Format("%3d", static_cast<int>(value))));
        return;
    }
    m_ParaWords[r.code] = static_cast<uint16_t>(value);
    ShowWord(row, m_ParaWords[r.code]);
}

void CInvParaSet::OnDefault()
{
    for (int r = 0; r < 6; ++r) {
        m_ParaWords[kRows[r].code] = m_ModelPara.def[r];
        ShowWord(r, m_ModelPara.def[r]);
    }
}

std::string CInvParaSet::MinMaxFailureText(int language)
{
    return GetLangStr_MinMaxFailure(language);
}

void CInvParaSet::OnSetting()
{
    int64_t values[6];
    for (int r = 0; r < 6; ++r)
        values[r] = ReadRow(r);
    if (values[kVacMin] >= values[kVacMax] || values[kFacMin] >= values[kFacMax]) {
        Message(MinMaxFailureText(m_nLanguage));
        return;
    }
    // Checked before the value is cut to a 16-bit word.
    for (int r = 0; r < 6; ++r) {
        if (values[r] < m_ModelPara.min[r] || values[r] > m_ModelPara.max[r]) {
            Message(Format("%s must between %s - %s!", GetDlgItemText(kRows[r].label).toStdString().c_str(),
                           GetDlgItemText(kRows[r].min).toStdString().c_str(),
                           GetDlgItemText(kRows[r].max).toStdString().c_str()));
            return;
        }
    }
    for (int r : kSendOrder) {
        const Row& row = kRows[r];
        const int64_t read = ReadRow(r);
        if (read < 0 || read > 0xFFFF)
            return;  // changed behind the checks; cannot happen through the window
        const auto word = static_cast<uint16_t>(read);
        if (DeviceWord(row.code) == word)
            continue;
        if (m_owner)
            m_owner(static_cast<uintptr_t>(row.code), static_cast<intptr_t>(word));
        const bool confirmed =
            Waiter::WaitUntil([&] { return DeviceWord(row.code) == word; }, kWaitStep, kWaitSteps);
        if (!confirmed) {
            // The user is told it failed: the inverter must not take it later.
            if (m_pDoc && m_pDevice)
                m_pDoc->WithdrawParamWrite(m_pDevice, static_cast<uint16_t>(row.code), word);
            Message(GetLangStr_SettingFail(m_nLanguage));
            return;
        }
        m_ParaWords[row.code] = word;
    }
    Message(Format("%s OK", GetLangStr_Setting(m_nLanguage).c_str()));
}
