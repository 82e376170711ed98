#include "dialogs/ComSet.h"

#include <algorithm>
#include <cstring>

#include "dialogs/DialogInput.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "plant/comm/Series.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

using platform::FieldText;

namespace {

const unsigned kOctetEdits[4] = {IDC_CS_IP1, IDC_CS_IP2, IDC_CS_IP3, IDC_CS_IP4};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CComSet::CComSet(QWidget* parent) : CDialog(Template(), parent)
{
    std::memset(m_ComChannels, 0, sizeof m_ComChannels);
    std::memset(m_TcpLinks, 0, sizeof m_TcpLinks);
}

DialogTemplate CComSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_COM_SET;
    t.caption = QStringLiteral("Communication Setting");
    t.cx = 331;
    t.cy = 189;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    const unsigned hiddenOff = WS_HIDDEN;
    t.controls = {
        {IDC_CS_RS232_FRAME, ControlKind::GroupBox, " RS232 ", 7, 7, 317, 84},
        {IDC_CS_PORT_LABEL, ControlKind::Static, "Com Port :", 18, 20, 59, 10},
        {IDC_CS_PORT, ControlKind::DropList, "", 18, 31, 53, 48},
        {IDC_CS_ENABLE, ControlKind::CheckBox, "Enable", 18, 50, 53, 10},
        {IDC_CS_DEVICE_LABEL, ControlKind::Static, "Device :", 18, 64, 59, 10},
        {IDC_CS_DEVICE, ControlKind::Static, "", 18, 75, 112, 10},
        {IDC_CS_BAUD_LABEL, ControlKind::Static, "Baud rate :", 84, 19, 48, 10},
        {IDC_CS_BAUD, ControlKind::ComboBox, "", 135, 17, 53, 48, WS_DISABLED},
        {IDC_CS_DATABITS_LABEL, ControlKind::Static, "Data Bits :", 84, 32, 49, 10},
        {IDC_CS_DATABITS, ControlKind::ComboBox, "", 135, 30, 53, 48, WS_DISABLED},
        {IDC_CS_PARITY_LABEL, ControlKind::Static, "Parity :", 195, 20, 37, 10},
        {IDC_CS_PARITY, ControlKind::ComboBox, "", 238, 18, 53, 48, WS_DISABLED},
        {IDC_CS_STOPBITS_LABEL, ControlKind::Static, "Stop Bits :", 195, 33, 40, 10},
        {IDC_CS_STOPBITS, ControlKind::ComboBox, "", 238, 31, 53, 48, WS_DISABLED},
        {IDC_CS_MEDIA_LABEL, ControlKind::Static, "Media :", 90, 50, 41, 10},
        {IDC_CS_DIRECT, ControlKind::RadioButton, "Direct ", 134, 50, 64, 10, WS_GROUP},
        {IDC_CS_MODEM, ControlKind::RadioButton, "Modem", 134, 62, 53, 10, hiddenOff},
        {IDC_CS_DIAL_LABEL, ControlKind::Static, "Dial No :", 195, 62, 38, 10, hiddenOff},
        {IDC_CS_DIAL, ControlKind::Edit, "", 237, 61, 80, 12, hiddenOff},
        {IDC_CS_STATUS_LABEL, ControlKind::Static, "Status :", 195, 77, 35, 8},
        {IDC_CS_STATUS, ControlKind::Static, "Offline", 237, 77, 61, 8},
        {IDC_CS_ETHERNET_FRAME, ControlKind::GroupBox, " Ethernet ", 7, 95, 317, 65},
        {IDC_CS_ADDRESS_LIST, ControlKind::ListBox, "", 18, 107, 101, 43},
        {IDC_CS_ADD, ControlKind::PushButton, "< Add", 134, 115, 58, 11},
        {IDC_CS_REMOVE, ControlKind::PushButton, "> Remove", 134, 133, 58, 11},
        {IDC_CS_IP_LABEL, ControlKind::Static, "IP Address :", 212, 106, 73, 8},
        {IDC_CS_IP1, ControlKind::Edit, "", 212, 119, 20, 12},
        {IDC_CS_DOT1, ControlKind::Static, ".", 234, 122, 8, 8},
        {IDC_CS_IP2, ControlKind::Edit, "", 241, 119, 20, 12},
        {IDC_CS_DOT2, ControlKind::Static, ".", 262, 122, 8, 8},
        {IDC_CS_IP3, ControlKind::Edit, "", 270, 119, 20, 12},
        {IDC_CS_DOT3, ControlKind::Static, ".", 292, 122, 8, 8},
        {IDC_CS_IP4, ControlKind::Edit, "", 300, 119, 20, 12},
        {IDC_CS_PORTNO_LABEL, ControlKind::Static, "Port No. :", 212, 134, 66, 8},
        {IDC_CS_PORTNO, ControlKind::Edit, "", 211, 143, 38, 12},
        {IDC_CS_CANCEL, ControlKind::PushButton, "Cancel", 208, 168, 50, 14},
        {IDC_CS_OK, ControlKind::DefPushButton, "OK", 274, 168, 50, 14},
    };
    return t;
}

void CComSet::SetDocument(CCorvantaDoc* doc)
{
    if (!doc)
        return;
    auto lock = doc->Lock();
    std::copy(std::begin(doc->comChannels), std::end(doc->comChannels), m_ComChannels);
    std::copy(std::begin(doc->tcpLinks), std::end(doc->tcpLinks), m_TcpLinks);
    m_nComCountAtOpen = m_nComCount = std::clamp(doc->comChannelCount, 0, kMaxComChannels);
    m_nTcpCountAtOpen = m_nTcpCount = std::clamp(doc->tcpLinkCount, 0, kMaxTcpLinks);
    m_nLanguage = EffectiveLanguage(*doc);
}

int CComSet::Run(CCorvantaDoc& doc, QWidget* parent)
{
    CComSet dialog(parent);
    dialog.SetDocument(&doc);
    const int result = dialog.DoModal();
    if (result == IDOK)
        doc.ApplyCommSettings(dialog.Edit());
    return result;
}

CCommSettings CComSet::Edit() const
{
    CCommSettings edit;
    std::copy(std::begin(m_ComChannels), std::end(m_ComChannels), edit.channels);
    std::copy(std::begin(m_bNumbered), std::end(m_bNumbered), edit.numbered);
    edit.channelCount = m_nComCount;
    std::copy(std::begin(m_TcpLinks), std::end(m_TcpLinks), edit.links);
    edit.linkCount = m_nTcpCount;
    return edit;
}

std::string CComSet::StatusText(bool online, int language)
{
    const int l = EffectiveLanguage(language);
    return online ? GetLangStr_Online(l) : GetLangStr_Offline(l);
}

std::string CComSet::OctetMessage(int language)
{
    return GetLangStr_IpOctetRange(EffectiveLanguage(language));
}

std::string CComSet::SelectionMessage(int language)
{
    return GetLangStr_SelectIpFirst(EffectiveLanguage(language));
}

std::string CComSet::LinkText(const TcpLink& link)
{
    const uint32_t ip = link.ip;
    return platform::Format("%d.%d.%d.%d:%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, ip >> 24,
                            unsigned(link.port));
}

bool CComSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    ResetContent(IDC_CS_PORT);
    for (int n = 1; n <= kMaxComChannels; ++n)
        AddString(IDC_CS_PORT, QStringLiteral("COM%1").arg(n));
    FillAddressList();
    m_nCurPort = 0;
    SetCurSel(IDC_CS_PORT, 0);
    ShowPort();
    TranslateDialog(this, IDD_COM_SET);
    return true;
}

void CComSet::EnableMedia(bool enable)
{
    EnableDlgItem(IDC_CS_DIRECT, enable);
    EnableDlgItem(IDC_CS_MODEM, enable);
    EnableDlgItem(IDC_CS_DIAL, enable);
}

void CComSet::ShowPort()
{
    // Showing a channel changes none of its fields: the dial-number edit
    // reports the texts put into it, and they are not the user's.
    m_bShowing = true;
    const ComChannel& ch = m_ComChannels[m_nCurPort];
    EnableMedia(ch.enabled != 0);
    SetDlgItemText(IDC_CS_BAUD, QStringLiteral("Auto"));
    SetDlgItemText(IDC_CS_DATABITS, QStringLiteral("8"));
    SetDlgItemText(IDC_CS_PARITY, QStringLiteral("None"));
    SetDlgItemText(IDC_CS_STOPBITS, QStringLiteral("1"));
    if (ch.direct) {
        CheckDlgButton(IDC_CS_DIRECT, 1);
        CheckDlgButton(IDC_CS_MODEM, 0);
        EnableDlgItem(IDC_CS_DIAL, false);
        SetDlgItemText(IDC_CS_DIAL, QString());
    } else {
        CheckDlgButton(IDC_CS_DIRECT, 0);
        CheckDlgButton(IDC_CS_MODEM, 1);
        EnableDlgItem(IDC_CS_DIAL, true);
        SetDlgItemText(IDC_CS_DIAL, Q(std::string(FieldText(ch.dialNo))));
    }
    CheckDlgButton(IDC_CS_ENABLE, ch.enabled ? 1 : 0);
    SetDlgItemText(IDC_CS_STATUS, Q(StatusText(platform::LoadShared(ch.online) != 0, m_nLanguage)));
    // The device this channel's port opens on this machine; none while the
    // entry names no port.
    SetDlgItemText(IDC_CS_DEVICE, ch.portNo ? Q(CSeries::DeviceName(int32_t(ch.portNo))) : QStringLiteral("-"));
    m_bShowing = false;
}

void CComSet::FillAddressList()
{
    ResetContent(IDC_CS_ADDRESS_LIST);
    for (int i = 0; i < m_nTcpCount; ++i)
        AddString(IDC_CS_ADDRESS_LIST, Q(LinkText(m_TcpLinks[i])));
    EnableDlgItem(IDC_CS_REMOVE, m_nTcpCount > 0);
    EnableDlgItem(IDC_CS_ADD, m_nTcpCount < kMaxTcpLinks);
    if (m_nTcpCount > 0)
        SetCurSel(IDC_CS_ADDRESS_LIST, 0);
    ShowSelectedLink();
}

void CComSet::ShowSelectedLink()
{
    const int sel = GetCurSel(IDC_CS_ADDRESS_LIST);
    if (sel < 0 || sel >= m_nTcpCount)
        return;
    const uint32_t ip = m_TcpLinks[sel].ip;
    for (int n = 0; n < 4; ++n)
        SetDlgItemText(kOctetEdits[n], QString::number((ip >> (8 * n)) & 0xFF));
    SetDlgItemText(IDC_CS_PORTNO, QString::number(m_TcpLinks[sel].port));
}

void CComSet::OnPortSelChange()
{
    const int sel = GetCurSel(IDC_CS_PORT);
    if (sel < 0 || sel >= kMaxComChannels)
        return;
    m_nCurPort = sel;
    ShowPort();
}

int CComSet::FreePortNumber(const ComChannel (&channels)[kMaxComChannels], int index)
{
    const auto used = [&](int portNo) {
        return std::any_of(std::begin(channels), std::end(channels),
                           [portNo](const ComChannel& ch) { return ch.portNo == uint32_t(portNo); });
    };
    if (!used(index + 1))
        return index + 1;
    int portNo = 1;
    while (used(portNo))
        ++portNo;
    return portNo;
}

void CComSet::OnEnable()
{
    const bool on = IsDlgButtonChecked(IDC_CS_ENABLE) != 0;
    ComChannel& ch = m_ComChannels[m_nCurPort];
    ch.enabled = on ? 1 : 0;
    // An entry without a port number is saved nowhere: the one shown as
    // COM n takes port n, with the line settings a section without them
    // loads as. Unticked again before OK, it gives the number back.
    if (on && ch.portNo == 0) {
        ch.portNo = uint32_t(FreePortNumber(m_ComChannels, m_nCurPort));
        ch.baudRate = kDefaultBaudRate;
        ch.dataBits = kDefaultDataBits;
        ch.parity = 0;
        ch.stopBits = 0;
        ch.direct = 1;
        m_bNumbered[m_nCurPort] = true;
    } else if (!on && m_bNumbered[m_nCurPort]) {
        ch.portNo = 0;
        m_bNumbered[m_nCurPort] = false;
    }
    ShowPort();
}

void CComSet::OnDirect()
{
    CheckDlgButton(IDC_CS_DIRECT, 1);
    CheckDlgButton(IDC_CS_MODEM, 0);
    EnableDlgItem(IDC_CS_DIAL, false);
    m_ComChannels[m_nCurPort].direct = 1;
}

void CComSet::OnDialChange()
{
    if (m_bShowing)
        return;
    platform::CopyField(m_ComChannels[m_nCurPort].dialNo, GetDlgItemText(IDC_CS_DIAL).toStdString());
}

void CComSet::OnAddressSelChange()
{
    ShowSelectedLink();
}

void CComSet::OnAdd()
{
    if (m_nTcpCount >= kMaxTcpLinks)
        return;
    uint32_t ip = 0;
    for (int n = 0; n < 4; ++n) {
        const int64_t octet = TypedNumber(GetDlgItemText(kOctetEdits[n]));
        if (octet < 0 || octet > 255) {
            ShowMessage(OctetMessage(m_nLanguage));
            return;
        }
        ip |= uint32_t(octet) << (8 * n);
    }
    // Links are told apart by their address alone (OK compares addresses).
    for (int i = 0; i < m_nTcpCount; ++i)
        if (m_TcpLinks[i].ip == ip) {
            ShowMessage(platform::Format(GetLangStr_AddressListed(m_nLanguage).c_str(), LinkText(m_TcpLinks[i]).c_str()));
            return;
        }
    // A port outside the 16 bits of the entry would be stored as another one.
    const int64_t port = TypedNumber(GetDlgItemText(IDC_CS_PORTNO));
    if (port < 1 || port > 65535) {
        ShowMessage(GetLangStr_TcpPortRange(m_nLanguage));
        return;
    }
    TcpLink& link = m_TcpLinks[m_nTcpCount];
    link = {};
    link.ip = ip;
    link.port = static_cast<uint16_t>(port);
    ++m_nTcpCount;
    FillAddressList();
}

void CComSet::OnRemove()
{
    const int sel = GetCurSel(IDC_CS_ADDRESS_LIST);
    if (sel < 0 || sel >= m_nTcpCount) {
        ShowMessage(SelectionMessage(m_nLanguage));
        return;
    }
    std::copy(m_TcpLinks + sel + 1, m_TcpLinks + m_nTcpCount, m_TcpLinks + sel);
    m_TcpLinks[m_nTcpCount - 1] = {};
    m_nTcpCount = std::max(m_nTcpCount - 1, 0);
    FillAddressList();
}

const CommandMap* CComSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_NOTIFY(CBN_SELCHANGE, IDC_CS_PORT, &CComSet::OnPortSelChange),
        ON_COMMAND(IDC_CS_ENABLE, &CComSet::OnEnable),
        ON_COMMAND(IDC_CS_DIRECT, &CComSet::OnDirect),
        ON_NOTIFY(EN_CHANGE, IDC_CS_DIAL, &CComSet::OnDialChange),
        ON_NOTIFY(LBN_SELCHANGE, IDC_CS_ADDRESS_LIST, &CComSet::OnAddressSelChange),
        ON_COMMAND(IDC_CS_ADD, &CComSet::OnAdd),
        ON_COMMAND(IDC_CS_REMOVE, &CComSet::OnRemove),
        ON_COMMAND(IDC_CS_OK, &CComSet::OnButtonOk),
        ON_COMMAND(IDC_CS_CANCEL, &CComSet::OnButtonCancel),
    });
    return &map;
}
