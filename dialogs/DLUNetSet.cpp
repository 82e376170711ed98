#include "dialogs/DLUNetSet.h"

#include <arpa/inet.h>

#include <cstring>

#include "dialogs/DialogInput.h"
#include "dialogs/DluWait.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

namespace {

const unsigned kMacEdits[6] = {IDC_DN_MAC0, IDC_DN_MAC1, IDC_DN_MAC2, IDC_DN_MAC3, IDC_DN_MAC4, IDC_DN_MAC5};

QString Dotted(uint32_t a)
{
    return QString::fromStdString(
        platform::Format("%d.%d.%d.%d", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, a >> 24));
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

CDLUNetSet::CDLUNetSet(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CDLUNetSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_DLU_NET_SET;
    t.caption = QStringLiteral("Net Setting");
    t.cx = 340;
    t.cy = 172;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, "MAC Address", 14, 16, 70, 8},
        {IDC_DN_MAC0, ControlKind::Edit, "", 90, 14, 20, 12, WS_DISABLED},
        {IDC_STATIC, ControlKind::Static, "-", 112, 16, 6, 8},
        {IDC_DN_MAC1, ControlKind::Edit, "", 119, 14, 20, 12},
        {IDC_STATIC, ControlKind::Static, "-", 141, 16, 6, 8},
        {IDC_DN_MAC2, ControlKind::Edit, "", 148, 14, 20, 12},
        {IDC_STATIC, ControlKind::Static, "-", 170, 16, 6, 8},
        {IDC_DN_MAC3, ControlKind::Edit, "", 177, 14, 20, 12},
        {IDC_STATIC, ControlKind::Static, "-", 199, 16, 6, 8},
        {IDC_DN_MAC4, ControlKind::Edit, "", 206, 14, 20, 12},
        {IDC_STATIC, ControlKind::Static, "-", 228, 16, 6, 8},
        {IDC_DN_MAC5, ControlKind::Edit, "", 235, 14, 20, 12},
        {IDC_STATIC, ControlKind::Static, "IP Address", 14, 38, 70, 8},
        {IDC_DN_IP, ControlKind::IpAddress, "", 90, 36, 110, 13},
        {IDC_STATIC, ControlKind::Static, "SubNet Mask", 14, 60, 70, 8},
        {IDC_DN_MASK, ControlKind::IpAddress, "", 90, 58, 110, 13},
        {IDC_STATIC, ControlKind::Static, "GateWay", 14, 82, 70, 8},
        {IDC_DN_GATEWAY, ControlKind::IpAddress, "", 90, 80, 110, 13},
        {IDC_STATIC, ControlKind::Static, "DNS", 14, 104, 70, 8},
        {IDC_DN_DNS, ControlKind::IpAddress, "", 90, 102, 110, 13},
        {IDC_STATIC, ControlKind::Static, "Port", 14, 126, 70, 8},
        {IDC_DN_PORT, ControlKind::Edit, "", 90, 124, 50, 12},
        {IDC_DN_CANCEL, ControlKind::PushButton, "Cancel", 216, 151, 50, 14},
        {IDC_DN_SETTING, ControlKind::DefPushButton, "Setting", 283, 151, 50, 14},
    };
    return t;
}

uint32_t CDLUNetSet::ParseAddress(const QString& text)
{
    const in_addr_t net = ::inet_addr(text.toStdString().c_str());
    if (net == INADDR_NONE)
        return 0xFFFFFFFF;
    // First octet in the low byte, whatever the host's byte order.
    const uint32_t host = ntohl(net);
    return (host >> 24) | ((host >> 8) & 0xFF00) | ((host << 8) & 0xFF0000) | (host << 24);
}

bool CDLUNetSet::IsMask(uint32_t a)
{
    const uint32_t value = (a & 0xFF) << 24 | ((a >> 8) & 0xFF) << 16 | ((a >> 16) & 0xFF) << 8 | (a >> 24);
    const uint32_t negated = 0u - value;
    return negated == 0 || (negated & (negated - 1)) == 0;
}

int CDLUNetSet::Run(CCorvantaDoc& doc, QWidget* parent)
{
    const DluRecord* dlu = RequireCurrentDlu(doc);
    if (!dlu)
        return IDCANCEL;
    CDLUNetSet dialog(parent);
    int language;
    {
        auto lock = doc.Lock();
        language = EffectiveLanguage(doc);
        dialog.SetNetwork(dlu->network);
    }
    dialog.SetDocument(&doc);
    dialog.SetLanguage(language);
    return dialog.DoModal();
}

bool CDLUNetSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int n = 0; n < 6; ++n)
        SetDlgItemText(kMacEdits[n], QString::fromLatin1(m_Net.mac + 2 * n, 2).left(int(strnlen(m_Net.mac + 2 * n, 2))));
    SetDlgItemText(IDC_DN_IP, Dotted(m_Net.ip));
    SetDlgItemText(IDC_DN_MASK, Dotted(m_Net.mask));
    SetDlgItemText(IDC_DN_GATEWAY, Dotted(m_Net.gateway));
    SetDlgItemText(IDC_DN_DNS, Dotted(m_Net.dns));
    SetDlgItemText(IDC_DN_PORT, QString::number(int(m_Net.port)));
    TranslateDialog(this, IDD_DLU_NET_SET);
    return true;
}

void CDLUNetSet::OnOK()
{
    for (int n = 1; n < 6; ++n) {
        const std::string pair = GetDlgItemText(kMacEdits[n]).toStdString();
        if (pair.size() != 2) {
            ShowMessage(GetLangStr_MacAddressError(m_nLanguage));
            return;
        }
        std::memcpy(m_Net.mac + 2 * n, pair.data(), 2);
    }
    for (char c : m_Net.mac) {
        if (!IsHexDigit(c)) {
            ShowMessage(GetLangStr_MacHex(m_nLanguage));
            return;
        }
    }
    const int64_t port = TypedNumber(GetDlgItemText(IDC_DN_PORT));
    if (port < 1025 || port > 65535) {
        ShowMessage(GetLangStr_PortRange(m_nLanguage));
        return;
    }
    m_Net.port = uint32_t(port);
    const uint32_t ip = ParseAddress(GetDlgItemText(IDC_DN_IP));
    const int first = ip & 0xFF;
    if (first < 192 || first > 223) {
        ShowMessage(GetLangStr_IpClassC(m_nLanguage));
        return;
    }
    if ((ip >> 24) == 255) {
        ShowMessage(platform::Format(GetLangStr_IpAddressError(m_nLanguage).c_str(), Dotted(ip).toStdString().c_str()));
        return;
    }
    m_Net.ip = ip;
    const uint32_t mask = ParseAddress(GetDlgItemText(IDC_DN_MASK));
    if (!IsMask(mask)) {
        ShowMessage(GetLangStr_NetmaskError(m_nLanguage));
        return;
    }
    m_Net.mask = mask;
    const uint32_t gateway = ParseAddress(GetDlgItemText(IDC_DN_GATEWAY));
    if ((gateway & 0xFF) < 192 || (gateway & 0xFF) > 223) {
        ShowMessage(
            platform::Format(GetLangStr_GatewayError(m_nLanguage).c_str(), Dotted(gateway).toStdString().c_str()));
        return;
    }
    m_Net.gateway = gateway;
    m_Net.dns = ParseAddress(GetDlgItemText(IDC_DN_DNS));

    if (!m_pDoc)
        return;
    DluRecord* dlu = nullptr;
    {
        auto lock = m_pDoc->Lock();
        dlu = m_pDoc->currentDlu;
        if (dlu)
            dlu->network = m_Net;
    }
    if (dlu)
        SendDluSetting(*m_pDoc, *dlu, &DluRecord::networkRequest, kMaxWaits);
}

const CommandMap* CDLUNetSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_DN_SETTING, &CDLUNetSet::OnOK),
        ON_COMMAND(IDC_DN_CANCEL, &CDLUNetSet::OnButtonCancel),
    });
    return &map;
}
