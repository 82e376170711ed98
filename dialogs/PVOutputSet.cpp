#include "dialogs/PVOutputSet.h"

#include <cstring>

#include "dialogs/DialogInput.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

namespace {

constexpr int kKeyLength = 40;
constexpr int kMaxSidLength = 40;
constexpr int kMaxTyped = 79;

bool AllOf(const std::string& text, bool (*accept)(char))
{
    for (char c : text)
        if (!accept(c))
            return false;
    return true;
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CPVOutputSet::CPVOutputSet(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CPVOutputSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_PVOUTPUT_SET;
    t.caption = QStringLiteral("PVOutput Setting");
    t.cx = 280;
    t.cy = 126;
    t.controls = {
        {IDC_PV_FRAME, ControlKind::GroupBox, "PVOutput", 7, 4, 266, 94},
        {IDC_PV_KEY_LABEL, ControlKind::Static, "API Key:", 14, 20, 38, 8},
        {IDC_PV_KEY, ControlKind::Edit, "", 54, 17, 210, 14},
        {IDC_PV_SID_LABEL, ControlKind::Static, "System Id:", 14, 44, 38, 8},
        {IDC_PV_SID, ControlKind::Edit, "", 54, 41, 66, 14},
        {IDC_PV_INTERVAL_LABEL, ControlKind::Static, "Status Interval:", 14, 68, 56, 8},
        {IDC_PV_INTERVAL, ControlKind::ComboBox, "", 72, 66, 48, 48},
        {IDC_PV_ENABLE, ControlKind::CheckBox, "Enable", 140, 68, 60, 10},
        {IDC_PV_CANCEL, ControlKind::PushButton, "Cancel", 156, 105, 50, 14},
        {IDC_PV_OK, ControlKind::DefPushButton, "OK", 223, 105, 50, 14},
    };
    return t;
}

void CPVOutputSet::SetDocument(CCorvantaDoc* doc)
{
    m_pDoc = doc;
    if (!doc)
        return;
    auto lock = doc->Lock();
    m_Config = doc->pvOutput;
    m_nLanguage = EffectiveLanguage(*doc);
}

int CPVOutputSet::Run(CCorvantaDoc& doc, QWidget* parent)
{
    CPVOutputSet dialog(parent);
    dialog.SetDocument(&doc);
    const int result = dialog.DoModal();
    if (result == IDOK) {
        doc.SavePVOutputSettings();
        doc.StartPVOutputThread();
    }
    return result;
}

bool CPVOutputSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    ResetContent(IDC_PV_INTERVAL);
    for (const char* entry : {"5", "10", "15"})
        AddString(IDC_PV_INTERVAL, QString::fromLatin1(entry));
    SetDlgItemText(IDC_PV_KEY, QString::fromStdString(std::string(platform::FieldText(m_Config.key))));
    SetDlgItemText(IDC_PV_SID, QString::fromStdString(std::string(platform::FieldText(m_Config.sid))));
    // The stored interval stands in the edit field; no entry is chosen.
    SetDlgItemText(IDC_PV_INTERVAL, QString::number(int(m_Config.statusInterval)));
    CheckDlgButton(IDC_PV_ENABLE, m_Config.enable ? 1 : 0);
    TranslateDialog(this, IDD_PVOUTPUT_SET);
    return true;
}

void CPVOutputSet::OnEnable()
{
    m_Config.enable = IsDlgButtonChecked(IDC_PV_ENABLE) ? 1 : 0;
}

void CPVOutputSet::OnIntervalChosen()
{
    static const uint32_t kIntervals[3] = {5, 10, 15};
    const int sel = GetCurSel(IDC_PV_INTERVAL);
    if (sel >= 0 && sel < 3)
        m_Config.statusInterval = kIntervals[sel];
}

void CPVOutputSet::OnOK()
{
    const std::string key = GetDlgItemText(IDC_PV_KEY).left(kMaxTyped).toStdString();
    if (key.size() < size_t(kKeyLength) || !AllOf(key, IsHex)) {
        ShowMessage(GetLangStr_ApiKeyError(m_nLanguage));
        return;
    }
    platform::CopyField(m_Config.key, key.substr(0, kKeyLength));
    const std::string sid = GetDlgItemText(IDC_PV_SID).left(kMaxTyped).toStdString();
    if (!AllOf(sid, IsDigit)) {
        ShowMessage(GetLangStr_SystemIdError(m_nLanguage));
        return;
    }
    platform::CopyField(m_Config.sid, sid.substr(0, kMaxSidLength));
    if (m_pDoc) {
        auto lock = m_pDoc->Lock();
        m_pDoc->pvOutput = m_Config;
    }
    EndDialog(IDOK);
}

const CommandMap* CPVOutputSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_PV_ENABLE, &CPVOutputSet::OnEnable),
        ON_NOTIFY(CBN_SELCHANGE, IDC_PV_INTERVAL, &CPVOutputSet::OnIntervalChosen),
        ON_COMMAND(IDC_PV_OK, &CPVOutputSet::OnButtonOk),
        ON_COMMAND(IDC_PV_CANCEL, &CPVOutputSet::OnButtonCancel),
    });
    return &map;
}
