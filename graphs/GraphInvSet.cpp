#include "graphs/GraphInvSet.h"

#include <algorithm>

#include "lang/LangText.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

using platform::FieldText;

namespace {

constexpr int kSerialChars = 16;

bool IsOffered(int channel)
{
    // Alarm, Mode and Error are states, not curves.
    return channel != 5 && channel != 9 && channel != 10;
}

QString SerialOf(const GraphInverter& slot)
{
    return QString::fromStdString(std::string(FieldText(slot.serial)));
}

} // namespace

CGraphInvSet::CGraphInvSet(QWidget* parent) : CDialog(Template(), parent)
{
    for (GraphInverter& slot : m_Slots) {
        slot = {};
        slot.channel1 = slot.channel2 = -1;
    }
}

DialogTemplate CGraphInvSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_GRAPH_INV_SET;
    t.caption = QStringLiteral("RealTime graph selection");
    t.cx = 254;
    t.cy = 173;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_GIS_INV_FRAME, ControlKind::GroupBox, " Inverter Selection ", 7, 7, 240, 67},
        {IDC_GIS_INV_AVAILABLE, ControlKind::ListBox, "", 18, 18, 78, 48},
        {IDC_GIS_INV_ADD, ControlKind::PushButton, "> Add", 104, 31, 47, 10},
        {IDC_GIS_INV_REMOVE, ControlKind::PushButton, "< Remove", 104, 46, 47, 10},
        {IDC_GIS_INV_SELECTED, ControlKind::ListBox, "", 158, 19, 78, 48},
        {IDC_GIS_CHN_FRAME, ControlKind::GroupBox, " Channel Selection ", 7, 79, 240, 69},
        {IDC_GIS_CHN_AVAILABLE, ControlKind::ListBox, "", 18, 92, 78, 48},
        {IDC_GIS_CHN_ADD, ControlKind::PushButton, "> Add", 104, 103, 47, 10},
        {IDC_GIS_CHN_REMOVE, ControlKind::PushButton, "< Remove", 104, 118, 47, 10},
        {IDC_GIS_CHN_SELECTED, ControlKind::ListBox, "", 158, 92, 78, 48},
        {IDC_GIS_CANCEL, ControlKind::PushButton, "Cancel", 138, 152, 50, 14},
        {IDC_GIS_OK, ControlKind::DefPushButton, "OK", 197, 152, 50, 14},
    };
    return t;
}

void CGraphInvSet::SetInverters(std::vector<std::string> serials)
{
    m_SortedInverters = std::move(serials);
}

void CGraphInvSet::SetSlots(const GraphInverter (&source)[kGraphSlots], GraphInverter* target)
{
    std::copy(std::begin(source), std::end(source), m_Slots);
    // A channel that names no data reads as none.
    for (GraphInverter& slot : m_Slots)
        for (int32_t* channel : {&slot.channel1, &slot.channel2})
            if (*channel < 0 || *channel >= kChannelCount)
                *channel = -1;
    m_pTarget = target;
}

QString CGraphInvSet::ChannelName(int index) const
{
    return QString::fromStdString(GetDataNameText(index, m_nLanguage));
}

int CGraphInvSet::FindChannelByName(const QString& name) const
{
    for (int index = 0; index < kChannelCount; ++index)
        if (ChannelName(index) == name)
            return index;
    return -1;
}

int CGraphInvSet::UsedSlotCount() const
{
    return int(std::count_if(std::begin(m_Slots), std::end(m_Slots),
                             [](const GraphInverter& slot) { return !FieldText(slot.serial).empty(); }));
}

bool CGraphInvSet::HoldsSerial(const std::string& serial) const
{
    return std::any_of(std::begin(m_Slots), std::end(m_Slots),
                       [&](const GraphInverter& slot) { return FieldText(slot.serial) == serial; });
}

bool CGraphInvSet::OnInitDialog()
{
    // Byte-wise, as the serials are stored.
    std::sort(m_SortedInverters.begin(), m_SortedInverters.end());
    FillAvailableInverters();
    FillSelectedInverters();
    for (int n = 0; n < kGraphSlots; ++n) {
        if (!FieldText(m_Slots[n].serial).empty()) {
            m_nCurrentSlot = n;
            SetCurSel(IDC_GIS_INV_SELECTED, 0);
            FillSelectedChannels();
            break;
        }
    }
    FillAvailableChannels();
    TranslateDialog(this, IDD_GRAPH_INV_SET);
    return true;
}

void CGraphInvSet::FillAvailableInverters()
{
    ResetContent(IDC_GIS_INV_AVAILABLE);
    for (const std::string& serial : m_SortedInverters)
        if (!HoldsSerial(std::string(platform::CutUtf8(serial, kSerialChars))))
            AddString(IDC_GIS_INV_AVAILABLE, QString::fromStdString(serial));
}

void CGraphInvSet::FillSelectedInverters()
{
    ResetContent(IDC_GIS_INV_SELECTED);
    for (const GraphInverter& slot : m_Slots)
        if (!FieldText(slot.serial).empty())
            AddString(IDC_GIS_INV_SELECTED, SerialOf(slot));
    EnableDlgItem(IDC_GIS_INV_ADD, true);
    EnableDlgItem(IDC_GIS_INV_REMOVE, true);
    const int used = UsedSlotCount();
    if (used == 0) {
        EnableDlgItem(IDC_GIS_INV_REMOVE, false);
        m_nCurrentSlot = -1;
    }
    if (used == kGraphSlots || used == int(m_SortedInverters.size()))
        EnableDlgItem(IDC_GIS_INV_ADD, false);
}

void CGraphInvSet::FillAvailableChannels()
{
    ResetContent(IDC_GIS_CHN_AVAILABLE);
    if (m_nCurrentSlot < 0)
        return;
    const GraphInverter& slot = m_Slots[m_nCurrentSlot];
    for (int index = 0; index < kChannelCount; ++index)
        if (index != slot.channel1 && index != slot.channel2 && IsOffered(index))
            AddString(IDC_GIS_CHN_AVAILABLE, ChannelName(index));
}

void CGraphInvSet::FillSelectedChannels()
{
    ResetContent(IDC_GIS_CHN_SELECTED);
    if (m_nCurrentSlot < 0)
        return;
    const GraphInverter& slot = m_Slots[m_nCurrentSlot];
    int chosen = 0;
    for (int channel : {slot.channel1, slot.channel2}) {
        if (channel != -1) {
            AddString(IDC_GIS_CHN_SELECTED, ChannelName(channel));
            ++chosen;
        }
    }
    EnableDlgItem(IDC_GIS_CHN_ADD, chosen < 2);
    EnableDlgItem(IDC_GIS_CHN_REMOVE, chosen > 0);
}

void CGraphInvSet::SelectFirstChosen()
{
    if (GetCount(IDC_GIS_INV_SELECTED) > 0) {
        SetCurSel(IDC_GIS_INV_SELECTED, 0);
        OnSelChangeSelected();
    }
}

void CGraphInvSet::OnAddInverter()
{
    const int row = GetCurSel(IDC_GIS_INV_AVAILABLE);
    if (row < 0)
        return;
    for (GraphInverter& slot : m_Slots) {
        if (FieldText(slot.serial).empty()) {
            platform::CopyField(slot.serial, kSerialChars + 1, GetLBText(IDC_GIS_INV_AVAILABLE, row).toStdString());
            slot.channel1 = kNewChannel1;
            slot.channel2 = kNewChannel2;
            break;
        }
    }
    FillAvailableInverters();
    FillSelectedInverters();
    SelectFirstChosen();
    FillAvailableChannels();
    FillSelectedChannels();
}

void CGraphInvSet::OnRemoveInverter()
{
    const int row = GetCurSel(IDC_GIS_INV_SELECTED);
    if (row < 0)
        return;
    const std::string serial = GetLBText(IDC_GIS_INV_SELECTED, row).toStdString();
    for (GraphInverter& slot : m_Slots) {
        if (FieldText(slot.serial) == serial) {
            slot = {};
            slot.channel1 = slot.channel2 = -1;
            break;
        }
    }
    FillSelectedInverters();
    SelectFirstChosen();
    FillAvailableInverters();
    FillAvailableChannels();
    FillSelectedChannels();
}

void CGraphInvSet::OnSelChangeSelected()
{
    const int row = GetCurSel(IDC_GIS_INV_SELECTED);
    if (row < 0) {
        m_nCurrentSlot = -1;
    } else {
        const std::string serial = GetLBText(IDC_GIS_INV_SELECTED, row).toStdString();
        for (int n = 0; n < kGraphSlots; ++n)
            if (!FieldText(m_Slots[n].serial).empty() && FieldText(m_Slots[n].serial) == serial)
                m_nCurrentSlot = n;
    }
    FillAvailableChannels();
    FillSelectedChannels();
}

void CGraphInvSet::OnAddChannel()
{
    const int row = GetCurSel(IDC_GIS_CHN_AVAILABLE);
    if (m_nCurrentSlot < 0 || row < 0)
        return;
    GraphInverter& slot = m_Slots[m_nCurrentSlot];
    const int channel = FindChannelByName(GetLBText(IDC_GIS_CHN_AVAILABLE, row));
    if (slot.channel1 == -1)
        slot.channel1 = channel;
    else if (slot.channel2 == -1)
        slot.channel2 = channel;
    FillAvailableChannels();
    FillSelectedChannels();
}

void CGraphInvSet::OnRemoveChannel()
{
    const int row = GetCurSel(IDC_GIS_CHN_SELECTED);
    if (m_nCurrentSlot < 0 || row < 0)
        return;
    GraphInverter& slot = m_Slots[m_nCurrentSlot];
    const QString name = GetLBText(IDC_GIS_CHN_SELECTED, row);
    if (slot.channel1 != -1 && ChannelName(slot.channel1) == name)
        slot.channel1 = -1;
    else if (slot.channel2 != -1 && ChannelName(slot.channel2) == name)
        slot.channel2 = -1;
    FillAvailableChannels();
    FillSelectedChannels();
}

void CGraphInvSet::OnOK()
{
    if (m_pTarget)
        std::copy(std::begin(m_Slots), std::end(m_Slots), m_pTarget);
    EndDialog(IDOK);
}

const CommandMap* CGraphInvSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_GIS_INV_ADD, &CGraphInvSet::OnAddInverter),
        ON_COMMAND(IDC_GIS_INV_REMOVE, &CGraphInvSet::OnRemoveInverter),
        ON_NOTIFY(LBN_SELCHANGE, IDC_GIS_INV_SELECTED, &CGraphInvSet::OnSelChangeSelected),
        ON_COMMAND(IDC_GIS_CHN_ADD, &CGraphInvSet::OnAddChannel),
        ON_COMMAND(IDC_GIS_CHN_REMOVE, &CGraphInvSet::OnRemoveChannel),
        ON_COMMAND(IDC_GIS_CANCEL, &CGraphInvSet::OnButtonCancel),
        ON_COMMAND(IDC_GIS_OK, &CGraphInvSet::OnOK),
    });
    return &map;
}
