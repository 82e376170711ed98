#include "dialogs/InvPFSet.h"

#include <cmath>
#include <limits>

#include "dialogs/DecimalInput.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/MessageBox.h"
#include "uikit/Waiter.h"

namespace {

constexpr unsigned kModeButtons[5] = {IDC_PF_DEACTIVATED, IDC_PF_SET_PF, IDC_PF_SET_REACTIVE,
                                      IDC_PF_SET_OVER_LINE, IDC_PF_SET_CONTROLLED};
constexpr unsigned kLineEdits[4] = {IDC_PF_LINE_P1, IDC_PF_LINE_P2, IDC_PF_LINE_PF1, IDC_PF_LINE_PF2};
constexpr unsigned kControlledEdits[8] = {IDC_PF_CTRL_P1,  IDC_PF_CTRL_P2,  IDC_PF_CTRL_P3,  IDC_PF_CTRL_P4,
                                          IDC_PF_CTRL_PF1, IDC_PF_CTRL_PF2, IDC_PF_CTRL_PF3, IDC_PF_CTRL_PF4};
// Texts longer than this are cut before they are read.
constexpr std::size_t kMaxNumberText = 19;

void Message(const std::string& text)
{
    MessageBox(QString::fromStdString(text), QString(), MB_OK);
}

std::string Hundredths(int value)
{
    const int a = value < 0 ? -value : value;
    return platform::Format("%s%d.%02d", value < 0 ? "-" : "", a / 100, a % 100);
}

} // namespace

CInvPFSet::CInvPFSet(QWidget* parent)
    : CDialog(Template(), parent)
{
}

DialogTemplate CInvPFSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_INV_PF_SET;
    t.caption = QStringLiteral("Power Factor Set");
    t.cx = 328;
    t.cy = 150;
    t.controls = {
        {IDC_PF_FRAME, ControlKind::GroupBox, "Power Factor Set", 6, 0, 318, 126},
        {IDC_PF_DEACTIVATED, ControlKind::RadioButton, "Deactivated", 18, 12, 78, 10, WS_GROUP},
        {IDC_PF_SET_PF, ControlKind::RadioButton, "Set PowerFactor", 18, 30, 90, 10},
        {IDC_PF_SET_REACTIVE, ControlKind::RadioButton, "Set reactive power", 18, 48, 96, 10},
        {IDC_PF_SET_OVER_LINE, ControlKind::RadioButton, "Set P/Pn over line", 18, 66, 96, 10},
        {IDC_PF_SET_CONTROLLED, ControlKind::RadioButton, "Set P/Pn controlled", 18, 84, 102, 10},
        {IDC_PF_PF_LIST, ControlKind::ComboBox, "", 132, 30, 54, 60, WS_GROUP | WS_DISABLED},
        {IDC_PF_REACTIVE, ControlKind::Edit, "", 132, 48, 36, 14, WS_DISABLED},
        {IDC_PF_LINE_P1, ControlKind::Edit, "", 132, 66, 36, 14, WS_DISABLED},
        {IDC_PF_LINE_P2, ControlKind::Edit, "", 180, 66, 36, 14, WS_DISABLED},
        {IDC_PF_LINE_PF1, ControlKind::Edit, "", 228, 66, 36, 14, WS_DISABLED},
        {IDC_PF_LINE_PF2, ControlKind::Edit, "", 276, 66, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_P1, ControlKind::Edit, "", 132, 84, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_P2, ControlKind::Edit, "", 180, 84, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_P3, ControlKind::Edit, "", 228, 84, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_P4, ControlKind::Edit, "", 276, 84, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_PF1, ControlKind::Edit, "", 132, 103, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_PF2, ControlKind::Edit, "", 180, 103, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_PF3, ControlKind::Edit, "", 228, 103, 36, 14, WS_DISABLED},
        {IDC_PF_CTRL_PF4, ControlKind::Edit, "", 276, 103, 36, 14, WS_DISABLED},
        {IDC_PF_CANCEL, ControlKind::PushButton, "Cancel", 150, 132, 50, 14},
        {IDC_PF_SETTING, ControlKind::PushButton, "Setting", 216, 132, 50, 14},
    };
    return t;
}

const CommandMap* CInvPFSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_PF_DEACTIVATED, &CInvPFSet::OnDeactivated),
        ON_COMMAND(IDC_PF_SET_PF, &CInvPFSet::OnSetPowerFactor),
        ON_COMMAND(IDC_PF_SET_REACTIVE, &CInvPFSet::OnSetReactivePower),
        ON_COMMAND(IDC_PF_SET_CONTROLLED, &CInvPFSet::OnSetPPnControlled),
        ON_COMMAND(IDC_PF_SET_OVER_LINE, &CInvPFSet::OnSetPPnOverLine),
        ON_NOTIFY(CBN_SELCHANGE, IDC_PF_PF_LIST, &CInvPFSet::OnSelEndOkPowerFactor),
        ON_COMMAND(IDC_PF_SETTING, &CInvPFSet::OnSetting),
        ON_COMMAND(IDC_PF_CANCEL, &CInvPFSet::OnButtonCancel),
    });
    return &map;
}

void CInvPFSet::SetInverter(CCorvantaDoc* doc, InvRecord* inv)
{
    m_pDoc = doc;
    m_pInverter = inv;
    if (doc && inv)
        m_bThreePhase = doc->GetShared(inv->threePhase) != 0;
    else if (inv)
        m_bThreePhase = inv->threePhase != 0;
}

void CInvPFSet::Run(CCorvantaDoc& doc, InvRecord& inv, const std::string& title, QWidget* parent)
{
    CInvPFSet dialog(parent);
    dialog.SetTitle(title);
    dialog.SetLanguage(EffectiveLanguage(doc));
    dialog.SetInverter(&doc, &inv);
    dialog.DoModal();
}

int CInvPFSet::ListHundredths(int index)
{
    return index < 21 ? -100 + index : 80 + (index - 21);
}

double CInvPFSet::ExactValue(int64_t scaled, int factor)
{
    double v = static_cast<double>(scaled) / factor;
    // The encoder truncates value x factor; a quotient a hair short of the
    // decimal would lose one step.
    const double away = scaled < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    while (static_cast<int64_t>(std::trunc(v * factor)) != scaled)
        v = std::nextafter(v, away);
    return v;
}

bool CInvPFSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(QString::fromStdString(m_szTitle));
    m_nModeChoice = 0;
    UpdateControls();
    for (int i = 0; i < kListSize; ++i)
        AddString(IDC_PF_PF_LIST, QString::fromStdString(Hundredths(ListHundredths(i))));
    SetDlgItemText(IDC_PF_PF_LIST, QStringLiteral("1.0"));
    TranslateDialog(this, IDD_INV_PF_SET);
    return true;
}

void CInvPFSet::ChooseMode(int choice)
{
    m_nModeChoice = choice;
    UpdateControls();
}

void CInvPFSet::OnSetPowerFactor()
{
    m_PowerFactor = 1.0;
    ChooseMode(1);
}

void CInvPFSet::OnSelEndOkPowerFactor()
{
    const int sel = GetCurSel(IDC_PF_PF_LIST);
    if (sel >= 0 && sel < kListSize)
        m_PowerFactor = ExactValue(ListHundredths(sel), 100);
}

void CInvPFSet::UpdateControls()
{
    for (int k = 0; k < 5; ++k)
        CheckDlgButton(kModeButtons[k], k == m_nModeChoice ? 1 : 0);
    EnableDlgItem(IDC_PF_PF_LIST, m_nModeChoice == 1);
    EnableDlgItem(IDC_PF_REACTIVE, m_nModeChoice == 2);
    for (unsigned id : kLineEdits)
        EnableDlgItem(id, m_nModeChoice == 3);
    for (unsigned id : kControlledEdits)
        EnableDlgItem(id, m_nModeChoice == 4);
}

bool CInvPFSet::CheckNumberText(std::string_view text)
{
    if (text.empty())
        return false;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1;
}

bool CInvPFSet::ReadPercent(unsigned id, int lowest, const std::string& message, int64_t& out) const
{
    const std::string text(platform::CutUtf8(GetDlgItemText(id).toStdString(), kMaxNumberText));
    if (!CheckNumberText(text)) {
        Message(GetLangStr_PPnRange(m_nLanguage));
        return false;
    }
    out = ReadScaledDecimal(text, 2);
    if (out < lowest || out > 100) {
        Message(message);
        return false;
    }
    return true;
}

bool CInvPFSet::ReadValues(double values[8])
{
    const std::string ppn = GetLangStr_PPnRange(m_nLanguage);
    const std::string pfRange = m_bThreePhase ? GetLangStr_PfRange090(m_nLanguage) : GetLangStr_PfRange095(m_nLanguage);
    const int pfLowest = m_bThreePhase ? 90 : 95;
    int64_t h[8] = {};
    switch (m_nModeChoice) {
    case 1:
        values[0] = m_PowerFactor;
        return true;
    case 2: {
        const std::string text(platform::CutUtf8(GetDlgItemText(IDC_PF_REACTIVE).toStdString(), kMaxNumberText));
        // Sent in tenths as a 16-bit word.
        const int64_t tenths = CheckNumberText(text) ? ReadScaledDecimal(text, 1) : -1;
        if (tenths < 0 || tenths > 0xFFFF) {
            Message(GetLangStr_CheckReactivePower(m_nLanguage));
            return false;
        }
        values[0] = ExactValue(tenths, 10);
        return true;
    }
    case 3:
        for (int k = 0; k < 4; ++k)
            if (!ReadPercent(kLineEdits[k], k < 2 ? 0 : pfLowest, k < 2 ? ppn : pfRange, h[k]))
                return false;
        if (h[1] < h[0]) {
            Message(ppn);
            return false;
        }
        for (int k = 0; k < 4; ++k)
            values[k] = ExactValue(h[k], 100);
        return true;
    case 4:
        for (int k = 0; k < 8; ++k)
            if (!ReadPercent(kControlledEdits[k], k < 4 ? 0 : pfLowest, k < 4 ? ppn : pfRange, h[k]))
                return false;
        if (h[1] < h[0] || h[2] < h[1] || h[3] < h[2] || h[5] < h[4]) {
            Message(ppn);
            return false;
        }
        if (h[7] > h[6]) {
            Message(GetLangStr_Pf3GePf4(m_nLanguage));
            return false;
        }
        for (int k = 0; k < 8; ++k)
            values[k] = ExactValue(h[k], 100);
        return true;
    default:
        return true;
    }
}

void CInvPFSet::OnSetting()
{
    if (!m_pInverter)
        return;
    double values[8];
    {
        auto lock = m_pDoc ? m_pDoc->Lock() : std::unique_lock<std::recursive_mutex>();
        std::copy(std::begin(m_pInverter->powerFactor.values), std::end(m_pInverter->powerFactor.values), values);
    }
    if (!ReadValues(values))
        return;
    auto set = [&](uint32_t& field, uint32_t value) {
        if (m_pDoc)
            m_pDoc->SetShared(field, value);
        else
            platform::StoreShared(field, value);
    };
    auto get = [&](const uint32_t& field) {
        return m_pDoc ? m_pDoc->GetShared(field) : platform::LoadShared(field);
    };
    PowerFactorSetting& pf = m_pInverter->powerFactor;
    {
        // Mode and values stand before the request is raised.
        auto lock = m_pDoc ? m_pDoc->Lock() : std::unique_lock<std::recursive_mutex>();
        std::copy(values, values + 8, pf.values);
        set(pf.mode, kModeBits[m_nModeChoice]);
        set(pf.status, 0);
        set(pf.request, kRequestPending);
    }
    int pauses = 0;
    const bool done = Waiter::WaitUntil(
        [&] {
            if (get(pf.request) == kRequestDone)
                return true;
            return pauses >= kGiveUpSteps && get(pf.status) >= kWorkerGaveUp;
        },
        kWaitStep, kWaitSteps, [&] { ++pauses; });
    if (done && get(pf.request) == kRequestDone) {
        Message(GetLangStr_PfSetOk(m_nLanguage));
        return;
    }
    // Withdrawn: no worker sends it behind the user's back.
    set(pf.request, kRequestDone);
    Message(GetLangStr_PfSetFailed(m_nLanguage));
}
