#include "dialogs/ChnSel.h"

#include <algorithm>
#include <cstring>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

using platform::FieldText;

namespace {

constexpr int kDefaultChannels[] = {2, 4, 6, 9, 11};  // Vac, Pac, E-Total, Mode, Vpv1

} // namespace

CChnSel::CChnSel(QWidget* parent)
    : CDialog(Template(), parent)
{
    std::fill(std::begin(m_AvailableRows), std::end(m_AvailableRows), -1);
    std::fill(std::begin(m_SelectedRows), std::end(m_SelectedRows), -1);
}

DialogTemplate CChnSel::Template()
{
    DialogTemplate t;
    t.idd = IDD_CHN_SEL;
    t.caption = QStringLiteral("Channel Selection");
    t.cx = 262;
    t.cy = 153;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_CH_OVERVIEW_FRAME, ControlKind::GroupBox, " Overview ", 5, 7, 249, 83},
        {IDC_CH_AVAILABLE_LABEL, ControlKind::Static, "Available Channels", 14, 15, 85, 8},
        {IDC_CH_AVAILABLE, ControlKind::ListBox, "", 12, 23, 86, 58},
        {IDC_CH_ADD, ControlKind::PushButton, ">", 119, 31, 18, 11},
        {IDC_CH_REMOVE, ControlKind::PushButton, "<", 119, 48, 18, 11},
        {IDC_CH_SELECTED_LABEL, ControlKind::Static, "Selected Channels", 159, 14, 93, 8},
        {IDC_CH_SELECTED, ControlKind::ListBox, "", 160, 23, 86, 58},
        {IDC_CH_DEFAULT, ControlKind::PushButton, "Default", 99, 64, 59, 11},
        {IDC_CH_FOR_FRAME, ControlKind::GroupBox, " Channel selection for ", 7, 92, 137, 54},
        {IDC_CH_THIS_DEVICE, ControlKind::RadioButton, "This device", 13, 103, 110, 12, WS_GROUP},
        {IDC_CH_SAME_MODEL, ControlKind::RadioButton, "All devices of same model", 13, 115, 126, 24},
        {IDC_CH_CANCEL, ControlKind::PushButton, "Cancel", 164, 132, 44, 14},
        {IDC_CH_OK, ControlKind::DefPushButton, "OK", 215, 132, 40, 14},
    };
    return t;
}

void CChnSel::SetLanguage(int language)
{
    m_nLanguage = EffectiveLanguage(language);
}

int CChnSel::Run(CCorvantaDoc& doc, QWidget* parent)
{
    CChnSel dialog(parent);
    {
        auto lock = doc.Lock();
        if (!doc.currentInverter)
            return IDCANCEL;
        dialog.SetInverter(doc.currentInverter);
        dialog.SetInverters(doc.inverters, std::clamp(platform::LoadShared(doc.inverterCount), 0, kMaxInverters));
        dialog.SetLanguage(EffectiveLanguage(doc));
        dialog.SetDocument(&doc);
    }
    // Records are never removed, so the pointers stay valid while the dialog is open.
    const int result = dialog.DoModal();
    if (result == IDOK)
        doc.SaveAllDeviceSettings();
    return result;
}

bool CChnSel::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::memset(m_Marks, 0, sizeof m_Marks);
    if (m_pInverter) {
        auto lock = LockRecords();
        for (uint8_t channel : m_pInverter->overviewChannels)
            if (channel < kChannels)
                m_Marks[channel] = 1;
    }
    CheckDlgButton(IDC_CH_THIS_DEVICE, 1);
    SetDlgItemText(IDC_CH_SAME_MODEL, QString::fromStdString(GetLangStr_AllDevicesOfModel(m_nLanguage)));
    CheckDlgButton(IDC_CH_SAME_MODEL, 0);
    FillAvailableList();
    FillSelectedList();
    TranslateDialog(this, IDD_CHN_SEL);
    return true;
}

void CChnSel::FillAvailableList()
{
    ResetContent(IDC_CH_AVAILABLE);
    for (int c = 0; c < kChannels; ++c) {
        AddString(IDC_CH_AVAILABLE, QString::fromStdString(GetDataNameText(c, m_nLanguage)));
        m_AvailableRows[c] = c;
    }
}

int CChnSel::MarkedCount() const
{
    return int(std::count(std::begin(m_Marks), std::end(m_Marks), 1));
}

void CChnSel::FillSelectedList()
{
    if (!m_pInverter)
        return;
    ResetContent(IDC_CH_SELECTED);
    std::fill(std::begin(m_SelectedRows), std::end(m_SelectedRows), -1);
    int row = 0;
    for (int c = 0; c < kChannels; ++c) {
        if (!m_Marks[c])
            continue;
        AddString(IDC_CH_SELECTED, QString::fromStdString(GetDataNameText(c, m_nLanguage)));
        if (row < kMaxChosen)
            m_SelectedRows[row] = c;
        ++row;
    }
    const int marked = MarkedCount();
    EnableDlgItem(IDC_CH_ADD, marked < kMaxChosen);
    EnableDlgItem(IDC_CH_REMOVE, marked > 0);
}

void CChnSel::OnAdd()
{
    const int row = GetCurSel(IDC_CH_AVAILABLE);
    if (row < 0 || row >= kChannels || m_AvailableRows[row] < 0)
        return;
    // The button is disabled at five, but a window may still deliver a late click.
    if (MarkedCount() >= kMaxChosen)
        return;
    m_Marks[m_AvailableRows[row]] = 1;
    FillSelectedList();
    SetCurSel(IDC_CH_AVAILABLE, -1);
}

void CChnSel::OnRemove()
{
    const int row = GetCurSel(IDC_CH_SELECTED);
    if (row < 0 || row >= kMaxChosen || m_SelectedRows[row] < 0)
        return;
    m_Marks[m_SelectedRows[row]] = 0;
    FillSelectedList();
    SetCurSel(IDC_CH_SELECTED, -1);
}

void CChnSel::OnSetFocusSelected()
{
    SetCurSel(IDC_CH_AVAILABLE, -1);
    FillAvailableList();
}

void CChnSel::OnDefault()
{
    std::memset(m_Marks, 0, sizeof m_Marks);
    for (int c : kDefaultChannels)
        m_Marks[c] = 1;
    FillAvailableList();
    FillSelectedList();
}

void CChnSel::OnOK()
{
    if (!m_pInverter) {
        EndDialog(IDOK);
        return;
    }
    // The entries beyond the count are cleared, so the next opening shows
    // exactly what was chosen.
    uint8_t chosen[kMaxChosen];
    std::fill(std::begin(chosen), std::end(chosen), kNoChannel);
    int count = 0;
    for (int c = 0; c < kChannels && count < kMaxChosen; ++c)
        if (m_Marks[c])
            chosen[count++] = uint8_t(c);
    const bool sameModel = IsDlgButtonChecked(IDC_CH_SAME_MODEL) != 0;
    auto lock = LockRecords();
    const std::string model(FieldText(m_pInverter->model));
    const auto write = [&](InvRecord& inv) {
        std::copy(std::begin(chosen), std::end(chosen), inv.overviewChannels);
        inv.overviewChannelCount = count;
    };
    write(*m_pInverter);
    if (sameModel && m_pInverters)
        for (int i = 0; i < m_nInverterCount; ++i)
            if (&m_pInverters[i] != m_pInverter && FieldText(m_pInverters[i].model) == model)
                write(m_pInverters[i]);
    lock = {};
    EndDialog(IDOK);
}

std::unique_lock<std::recursive_mutex> CChnSel::LockRecords() const
{
    return m_pDoc ? m_pDoc->Lock() : std::unique_lock<std::recursive_mutex>();
}

const CommandMap* CChnSel::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_CH_ADD, &CChnSel::OnAdd),
        ON_COMMAND(IDC_CH_REMOVE, &CChnSel::OnRemove),
        ON_COMMAND(IDC_CH_DEFAULT, &CChnSel::OnDefault),
        // A highlight in the chosen list stands for its focus.
        ON_NOTIFY(LBN_SELCHANGE, IDC_CH_SELECTED, &CChnSel::OnSetFocusSelected),
        ON_COMMAND(IDC_CH_OK, &CChnSel::OnOKBtn),
        ON_COMMAND(IDC_CH_CANCEL, &CChnSel::OnCancelBtn),
    });
    return &map;
}
