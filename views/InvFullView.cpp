#include "views/InvFullView.h"

#include <cstring>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DataItems.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "views/DecimalText.h"

using platform::Format;

namespace {

// Tenths and hundredths with the whole part in 3 characters: " -2.5", "  0.50".
std::string Tenths(int value)
{
    return DecimalText(value, 1, 3);
}

std::string Hundredths(unsigned value)
{
    return DecimalText(value, 2, 3);
}

// Three parts joined by '/': each part is its text, or "NA" when shown is false.
template <class F>
std::string ThreeParts(bool (&shown)[3], F text)
{
    std::string out;
    for (int n = 0; n < 3; ++n) {
        if (n > 0)
            out += '/';
        out += shown[n] ? text(n) : std::string("NA");
    }
    return out;
}

// One row of the information frame: label, value, unit.
struct InfoRow {
    unsigned label;
    const char* labelText;
    unsigned value;
    const char* placeholder;
    unsigned unit;  // 0: the row has none and its value is wide
    const char* unitText;
};
const InfoRow kInfoRows[] = {
    {IDC_FV_SERIAL_LABEL, "Serial No.", IDC_FV_SERIAL, "Serial no", IDC_FV_SERIAL_UNIT, "Inverter serial number"},
    {IDC_FV_TEMP_LABEL, "Temperature :", IDC_FV_TEMP, "Temperature", IDC_FV_TEMP_UNIT,
     "??C: Inverter internal temperature "},
    {IDC_FV_VPV_LABEL, "Vpv1/2/3 :", IDC_FV_VPV, "Vpv", IDC_FV_VPV_UNIT, "V : PV voltage"},
    {IDC_FV_IPV_LABEL, "Ipv1/2/3 :", IDC_FV_IPV, "Ipv", IDC_FV_IPV_UNIT, "A : PV current"},
    {IDC_FV_PPV_LABEL, "Ppv1/2/3 :", IDC_FV_PPV, "Ppv", IDC_FV_PPV_UNIT, "W : PV power"},
    {IDC_FV_IAC_LABEL, "Iac :", IDC_FV_IAC, "Iac", IDC_FV_IAC_UNIT, "A : Current to grid"},
    {IDC_FV_VAC_LABEL, "Vac :", IDC_FV_VAC, "Vac", IDC_FV_VAC_UNIT, "V : Grid voltage"},
    {IDC_FV_FAC_LABEL, "Fac :", IDC_FV_FAC, "Fac", IDC_FV_FAC_UNIT, "Hz : Grid frequency"},
    {IDC_FV_PAC_LABEL, "Pac :", IDC_FV_PAC, "Pac", IDC_FV_PAC_UNIT, "W : Power to grid"},
    {IDC_FV_ETOTAL_LABEL, "E-Total :", IDC_FV_ETOTAL, "E-Total", IDC_FV_ETOTAL_UNIT, "kWh : Total energy to grid"},
    {IDC_FV_ETODAY_LABEL, "E-Today:", IDC_FV_ETODAY, "E-Today", IDC_FV_ETODAY_UNIT, "kWh : Today energy to grid"},
    {IDC_FV_HTOTAL_LABEL, "H-Total :", IDC_FV_HTOTAL, "H-Total", IDC_FV_HTOTAL_UNIT, "Hr : Total Operation hours"},
    {IDC_FV_MODE_LABEL, "Mode :", IDC_FV_MODE, "Mode", IDC_FV_MODE_UNIT, "Operation Mode"},
    {IDC_FV_ERROR_LABEL, "Error Message :", IDC_FV_ERROR, "Error message", 0, nullptr},
};
const InfoRow kParamRows[] = {
    {IDC_FV_VPV_START_LABEL, "Vpv-Start :", IDC_FV_VPV_START, "Vpv-Start", IDC_FV_VPV_START_RANGE,
     "PV Start-up voltage (140-150/150) V"},
    {IDC_FV_T_START_LABEL, "T-Start :", IDC_FV_T_START, "T-Start", IDC_FV_T_START_RANGE,
     "Time to connect grid (20-300/20) Sec"},
    {IDC_FV_VAC_MIN_LABEL, "Vac-Min :", IDC_FV_VAC_MIN, "Vac-Min", IDC_FV_VAC_MIN_RANGE,
     "Minimum operational grid voltage (180-251/198) V"},
    {IDC_FV_VAC_MAX_LABEL, "Vac-Max :", IDC_FV_VAC_MAX, "Vac-Max", IDC_FV_VAC_MAX_RANGE,
     "Maximum operational grid voltage (198-300/251) V"},
    {IDC_FV_FAC_MIN_LABEL, "Fac-Min :", IDC_FV_FAC_MIN, "Fac-Min", IDC_FV_FAC_MIN_RANGE,
     "Minimum operational frequency (48.00-52.00/49.81) Hz"},
    {IDC_FV_FAC_MAX_LABEL, "Fac-Max :", IDC_FV_FAC_MAX, "Fac-Max", IDC_FV_FAC_MAX_RANGE,
     "Maximum operational frequency (48.00-52.00/50.19) Hz"},
};

constexpr int kInfoTop = 14, kInfoStep = 10;
constexpr int kParamTop = 188, kParamStep = 12;

} // namespace

CInvFullView::CInvFullView(CCorvantaDoc& doc, const InvRecord* record, int language, QWidget* parent)
    : CDialog(Template(), parent), m_doc(doc), m_pRecord(record), m_nLanguage(language)
{
}

int CInvFullView::Open(CCorvantaDoc& doc, const InvRecord* record, QWidget* parent)
{
    if (!record)
        return IDCANCEL;
    CInvFullView dialog(doc, record, EffectiveLanguage(doc), parent);
    return dialog.DoModal();
}

DialogTemplate CInvFullView::Template()
{
    DialogTemplate t;
    t.idd = IDD_INV_FULL_VIEW;
    t.caption = QStringLiteral("Inverter Full View");
    t.cx = 387;
    t.cy = 287;
    t.controls.push_back({IDC_FV_INFO_FRAME, ControlKind::GroupBox, " Information ", 7, 3, 373, 162});
    for (size_t k = 0; k < std::size(kInfoRows); ++k) {
        const InfoRow& row = kInfoRows[k];
        const int y = kInfoTop + int(k) * kInfoStep;
        t.controls.push_back({row.label, ControlKind::Static, row.labelText, 11, y, 59, 8});
        t.controls.push_back({row.value, ControlKind::Static, row.placeholder, 75, y, row.unit ? 100 : 261, 8});
        if (row.unit)
            t.controls.push_back({row.unit, ControlKind::Static, row.unitText, 180, y, 195, 8});
    }
    t.controls.push_back({IDC_FV_PARAM_FRAME, ControlKind::GroupBox, " Parameter ", 5, 176, 373, 86});
    for (size_t k = 0; k < std::size(kParamRows); ++k) {
        const InfoRow& row = kParamRows[k];
        const int y = kParamTop + int(k) * kParamStep;
        t.controls.push_back({row.label, ControlKind::Static, row.labelText, 10, y, 57, 8});
        t.controls.push_back({row.value, ControlKind::Static, row.placeholder, 73, y, 56, 8});
        t.controls.push_back({row.unit, ControlKind::Static, row.unitText, 138, y, 220, 8});
    }
    t.controls.push_back({IDC_FV_CANCEL, ControlKind::PushButton, "Cancel", 265, 264, 50, 14, WS_GROUP});
    t.controls.push_back({IDC_FV_OK, ControlKind::DefPushButton, "OK", 330, 264, 50, 14});
    return t;
}

CInvFullView::Snapshot CInvFullView::TakeSnapshot(const InvRecord& record)
{
    Snapshot snap{};
    std::memcpy(snap.serial, record.serial, sizeof snap.serial);
    snap.linkState = record.linkState;
    snap.threePhase = record.threePhase;
    const int at = record.sampleCount > 0 ? CCorvantaDoc::NewestRingIndex(record.writeIndex) : 0;
    snap.sample = record.samples[at];
    snap.block = record.samples3P[at];
    std::memcpy(snap.paramWords, record.paramWords, sizeof snap.paramWords);
    return snap;
}

std::vector<std::pair<unsigned, std::string>> CInvFullView::FieldTexts(const Snapshot& snap, int language)
{
    const InvSample& s = snap.sample;
    const InvSample3P& b = snap.block;
    const bool offline = snap.linkState == kLinkOffline;
    const unsigned vpv[3] = {s.Vpv1, s.Vpv2, s.Vpv3};
    const unsigned ipv[3] = {s.Ipv1, s.Ipv2, s.Ipv3};
    bool vShown[3], iShown[3], pShown[3], phaseShown[3];
    for (int n = 0; n < 3; ++n) {
        vShown[n] = !offline && vpv[n] != 0;
        iShown[n] = !offline && ipv[n] != 0;
        pShown[n] = !offline && vpv[n] != 0 && ipv[n] != 0;
        phaseShown[n] = !offline;
    }
    const auto tenthsOf = [](const unsigned (&v)[3]) { return [&v](int n) { return Tenths(int(v[n])); }; };
    const unsigned iac[3] = {b.Iac[0], b.Iac[1], b.Iac[2]};
    const unsigned vac[3] = {b.Vac[0], b.Vac[1], b.Vac[2]};
    const auto acRow = [&](const unsigned (&phases)[3], unsigned single) {
        if (snap.threePhase)
            return ThreeParts(phaseShown, tenthsOf(phases));
        return offline ? std::string("NA") : Tenths(int(single));
    };

    std::vector<std::pair<unsigned, std::string>> out;
    out.emplace_back(IDC_FV_SERIAL, std::string(platform::FieldText(snap.serial)));
    out.emplace_back(IDC_FV_TEMP, offline ? std::string("NA") : Tenths(s.temperature));
    out.emplace_back(IDC_FV_VPV, ThreeParts(vShown, tenthsOf(vpv)));
    out.emplace_back(IDC_FV_IPV, ThreeParts(iShown, tenthsOf(ipv)));
    out.emplace_back(IDC_FV_PPV, ThreeParts(pShown, [&](int n) { return Format("%6u", ipv[n] * vpv[n] / 100); }));
    out.emplace_back(IDC_FV_IAC, acRow(iac, s.Iac));
    out.emplace_back(IDC_FV_VAC, acRow(vac, s.Vac));
    out.emplace_back(IDC_FV_FAC, offline ? std::string("NA") : Hundredths(s.Fac));
    out.emplace_back(IDC_FV_PAC, offline ? std::string("NA") : Format("%6u", unsigned(s.Pac)));
    out.emplace_back(IDC_FV_ETOTAL, DecimalText(s.ETotal, 1, 6));
    out.emplace_back(IDC_FV_ETODAY, DecimalText(s.EToday, 2, 6));
    out.emplace_back(IDC_FV_HTOTAL, Format("%6u", s.hTotal));
    out.emplace_back(IDC_FV_MODE, offline ? GetLangStr_Disconnect(language) : GetInvModeText(s.mode, language));
    out.emplace_back(IDC_FV_ERROR, offline ? std::string() : GetInvErrorText(s.errorBits, language));
    const uint16_t* p = snap.paramWords;
    out.emplace_back(IDC_FV_VPV_START, Tenths(p[0]));
    out.emplace_back(IDC_FV_T_START, Format("%4u", unsigned(p[1])));
    out.emplace_back(IDC_FV_VAC_MIN, Tenths(p[4]));
    out.emplace_back(IDC_FV_VAC_MAX, Tenths(p[5]));
    out.emplace_back(IDC_FV_FAC_MIN, Hundredths(p[6]));
    out.emplace_back(IDC_FV_FAC_MAX, Hundredths(p[7]));
    return out;
}

void CInvFullView::UpdateFields()
{
    Snapshot snap;
    {
        auto lock = m_doc.Lock();
        snap = TakeSnapshot(*m_pRecord);
    }
    for (const auto& [id, text] : FieldTexts(snap, m_nLanguage))
        SetDlgItemText(id, QString::fromStdString(text));
}

bool CInvFullView::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateFields();
    SetTimer(kRefreshTimer, kRefreshPeriod);
    TranslateDialog(this, IDD_INV_FULL_VIEW);
    return true;
}

void CInvFullView::OnTimer(unsigned)
{
    UpdateFields();
}

const CommandMap* CInvFullView::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_FV_OK, &CInvFullView::OnButtonOk),
        ON_COMMAND(IDC_FV_CANCEL, &CInvFullView::OnButtonCancel),
    });
    return &map;
}
