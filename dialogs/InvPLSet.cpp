#include "dialogs/InvPLSet.h"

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

constexpr std::size_t kMaxNumberText = 19;

void Message(const std::string& text)
{
    MessageBox(QString::fromStdString(text), QString(), MB_OK);
}

} // namespace

CInvPLSet::CInvPLSet(QWidget* parent)
    : CDialog(Template(), parent)
{
}

DialogTemplate CInvPLSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_INV_PL_SET;
    t.caption = QStringLiteral("Power Limitation Setting");
    t.cx = 220;
    t.cy = 66;
    t.controls = {
        {IDC_PL_FRAME, ControlKind::GroupBox, "Inverter Power Limitation", 6, 6, 210, 36},
        {IDC_PL_LABEL, ControlKind::Static, "Max Power Change", 12, 21, 72, 8},
        {IDC_PL_PERCENT, ControlKind::Edit, "", 96, 18, 42, 12, ES_NUMBER},
        {IDC_PL_RANGE, ControlKind::Static, "%(10-100)", 156, 21, 42, 8},
        {IDC_PL_CANCEL, ControlKind::PushButton, "Cancel", 90, 48, 50, 14},
        {IDC_PL_OK, ControlKind::PushButton, "OK", 150, 48, 50, 14},
    };
    return t;
}

const CommandMap* CInvPLSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_PL_OK, &CInvPLSet::OnSetting),
        ON_COMMAND(IDC_PL_CANCEL, &CInvPLSet::OnButtonCancel),
    });
    return &map;
}

void CInvPLSet::SetInverter(CCorvantaDoc* doc, InvRecord* inv)
{
    m_pDoc = doc;
    m_pInverter = inv;
}

void CInvPLSet::Run(CCorvantaDoc& doc, InvRecord& inv, const std::string& title, QWidget* parent)
{
    CInvPLSet dialog(parent);
    dialog.SetTitle(title);
    dialog.SetLanguage(EffectiveLanguage(doc));
    dialog.SetInverter(&doc, &inv);
    dialog.DoModal();
}

bool CInvPLSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(QString::fromStdString(m_szTitle));
    SetDlgItemText(IDC_PL_PERCENT, QStringLiteral("100"));
    TranslateDialog(this, IDD_INV_PL_SET);
    return true;
}

void CInvPLSet::OnSetting()
{
    const std::string text(platform::CutUtf8(GetDlgItemText(IDC_PL_PERCENT).toStdString(), kMaxNumberText));
    const int64_t percent = ReadScaledDecimal(text, 0);
    if (percent < 10 || percent > 100) {
        Message(GetLangStr_PlRange(m_nLanguage));
        return;
    }
    if (!m_pInverter)
        return;
    PowerLimitSetting& pl = m_pInverter->powerLimit;
    auto setRequest = [&](uint32_t value) {
        if (m_pDoc)
            m_pDoc->SetShared(pl.request, value);
        else
            platform::StoreShared(pl.request, value);
    };
    {
        auto lock = m_pDoc ? m_pDoc->Lock() : std::unique_lock<std::recursive_mutex>();
        platform::StoreShared(pl.percent, static_cast<uint8_t>(percent));
        setRequest(kRequestPending);
    }
    const bool done = Waiter::WaitUntil(
        [&] { return (m_pDoc ? m_pDoc->GetShared(pl.request) : platform::LoadShared(pl.request)) == kRequestDone; },
        kWaitStep, kWaitSteps);
    if (done) {
        Message(GetLangStr_PlSetOk(m_nLanguage));
        EndDialog(IDOK);
        return;
    }
    setRequest(kRequestDone);
    Message(GetLangStr_PlSetFailed(m_nLanguage));
}
