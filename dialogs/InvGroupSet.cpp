#include "dialogs/InvGroupSet.h"

#include <algorithm>
#include <cstring>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/MessageBox.h"

using platform::FieldText;

namespace {

constexpr int kDefaultChannels[] = {0, 1, 2, 3, 6};

// The message texts carry one printf field; the argument replaces the first
// "%d" or "%s" so that a text from a table never acts as a format.
std::string FillIn(const std::string& pattern, const std::string& argument)
{
    std::string out = pattern;
    for (size_t at = out.find('%'); at != std::string::npos && at + 1 < out.size(); at = out.find('%', at + 1)) {
        if (out[at + 1] == 'd' || out[at + 1] == 's')
            return out.replace(at, 2, argument);
    }
    return out;
}

void Message(const std::string& text)
{
    MessageBox(QString::fromStdString(text), QString(), MB_OK);
}

std::string TrimRight(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

CInvGroupSet::CInvGroupSet(QWidget* parent)
    : CDialog(Template(), parent)
{
    std::memset(m_Groups, 0, sizeof m_Groups);
}

DialogTemplate CInvGroupSet::Template()
{
    DialogTemplate t;
    t.idd = IDD_INV_GROUP_SET;
    t.caption = QStringLiteral("Inverter Group Setting");
    t.cx = 383;
    t.cy = 243;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_GS_GROUP_FRAME, ControlKind::GroupBox, " Inverter Group ", 7, 7, 129, 208},
        {IDC_GS_GROUP_LIST, ControlKind::ListBox, "", 15, 19, 113, 174},
        {IDC_GS_ADD, ControlKind::PushButton, "Add", 86, 198, 43, 11},
        {IDC_GS_DELETE, ControlKind::PushButton, "Delete", 36, 198, 43, 11},
        {IDC_GS_SETTING_FRAME, ControlKind::GroupBox, " Group Setting ", 151, 7, 225, 208},
        {IDC_GS_NAME_LABEL, ControlKind::Static, "Group Name:", 158, 20, 71, 10},
        {IDC_GS_NAME, ControlKind::Edit, "", 234, 19, 129, 13},
        {IDC_GS_INVERTER_FRAME, ControlKind::GroupBox, " Inverter Selection ", 158, 39, 206, 89},
        {IDC_GS_AVAILABLE, ControlKind::ListBox, "", 164, 53, 70, 66},
        {IDC_GS_MEMBERS, ControlKind::ListBox, "", 288, 53, 70, 66},
        {IDC_GS_MODEL_LABEL, ControlKind::Static, "Model:", 238, 52, 37, 8},
        {IDC_GS_MODEL, ControlKind::DropList, "", 236, 62, 50, 48},
        {IDC_GS_ADD_ONE, ControlKind::PushButton, ">", 244, 78, 30, 9},
        {IDC_GS_ADD_ALL, ControlKind::PushButton, ">>", 244, 89, 30, 9},
        {IDC_GS_REMOVE_ONE, ControlKind::PushButton, "<", 244, 100, 30, 9},
        {IDC_GS_REMOVE_ALL, ControlKind::PushButton, "<<", 244, 111, 30, 9},
        {IDC_GS_CHANNEL_FRAME, ControlKind::GroupBox, " Channel Selection ", 159, 130, 205, 73},
        {IDC_GS_CHANNELS_FREE, ControlKind::ListBox, "", 165, 144, 70, 50},
        {IDC_GS_CHANNELS_CHOSEN, ControlKind::ListBox, "", 289, 144, 70, 50},
        {IDC_GS_CHOOSE_CHANNEL, ControlKind::PushButton, ">", 245, 145, 30, 11},
        {IDC_GS_DROP_CHANNEL, ControlKind::PushButton, "<", 245, 162, 30, 11},
        {IDC_GS_DEFAULT, ControlKind::PushButton, "Default", 238, 181, 49, 11},
        {IDC_GS_CANCEL, ControlKind::PushButton, "Cancel", 287, 222, 44, 14},
        {IDC_GS_OK, ControlKind::DefPushButton, "OK", 340, 222, 36, 14},
    };
    return t;
}

void CInvGroupSet::SetGroups(InvGroup* groups, int* count)
{
    std::memset(m_Groups, 0, sizeof m_Groups);
    m_pGroupTarget = groups;
    m_pCountTarget = count;
    m_nGroupCount = count ? std::clamp(*count, 0, kMaxGroups) : 0;
    if (groups)
        std::copy(groups, groups + m_nGroupCount, m_Groups);
    // Records from a hand-edited file may hold more than the dialog allows.
    for (InvGroup& g : m_Groups) {
        g.memberCount = std::clamp(g.memberCount, 0, kMaxMembers);
        g.channelCount = std::clamp(g.channelCount, 0, kMaxChannels);
    }
}

void CInvGroupSet::SetCurrentGroup(const char* name)
{
    if (!name) {
        m_nCurGroup = 0;
        return;
    }
    for (int g = 0; g < m_nGroupCount; ++g) {
        if (FieldText(m_Groups[g].name) == name) {
            m_nCurGroup = g;
            return;
        }
    }
}

void CInvGroupSet::TakeDocument(const CCorvantaDoc& doc)
{
    auto lock = doc.Lock();
    m_nLanguage = EffectiveLanguage(doc);
    std::vector<Inverter> inverters;
    const int count = std::clamp(platform::LoadShared(doc.inverterCount), 0, kMaxInverters);
    for (int i = 0; i < count; ++i) {
        const InvRecord& inv = doc.inverters[i];
        inverters.push_back({std::string(FieldText(inv.serial)), std::string(FieldText(inv.alias)),
                             std::string(FieldText(inv.model))});
    }
    SetInverters(std::move(inverters));
    std::vector<std::string> models;
    const int modelCount = std::clamp(doc.modelChannelCount, 0, kMaxModels);
    for (int m = 0; m < modelCount; ++m)
        models.emplace_back(FieldText(doc.modelChannels[m].model));
    SetModels(std::move(models));
}

int CInvGroupSet::Run(CCorvantaDoc& doc, const char* currentName, QWidget* parent)
{
    InvGroup groups[kMaxGroups];
    int count = 0;
    {
        auto lock = doc.Lock();
        std::copy(std::begin(doc.groups), std::end(doc.groups), groups);
        count = std::clamp(doc.groupCount, 0, kMaxGroups);
    }
    CInvGroupSet dialog(parent);
    dialog.SetGroups(groups, &count);
    dialog.TakeDocument(doc);
    dialog.SetCurrentGroup(currentName);
    const int result = dialog.DoModal();
    if (result != IDOK)
        return result;
    {
        auto lock = doc.Lock();
        std::copy(groups, groups + count, doc.groups);
        doc.groupCount = count;
        // The current group may be gone; a pointer past the count would name a stale record.
        if (doc.currentGroup && doc.currentGroup - doc.groups >= count)
            doc.currentGroup = nullptr;
    }
    doc.SaveInverterGroups();
    return result;
}

std::string CInvGroupSet::ChannelText(int index) const
{
    return GetGroupChannelText(index, m_nLanguage);
}

bool CInvGroupSet::IsMember(const std::string& text) const
{
    const InvGroup& g = m_Groups[m_nCurGroup];
    const std::string key = TrimRight(text);
    for (int m = 0; m < g.memberCount; ++m)
        if (TrimRight(FieldText(g.members[m])) == key)
            return true;
    return false;
}

std::string CInvGroupSet::MemberTextOf(const Inverter& inv)
{
    // An alias that would be cut is stored as the serial instead, so the member
    // is still found by its text and its inverter leaves the available list.
    if (!inv.alias.empty() && platform::LegacySize(inv.alias) <= kMemberText)
        return inv.alias;
    return std::string(platform::CutLegacy(inv.serial, kMemberText));
}

bool CInvGroupSet::AddMember(const Inverter& inv)
{
    InvGroup& g = Current();
    if (g.memberCount >= kMaxMembers)
        return false;
    platform::CopyField(g.members[g.memberCount], MemberTextOf(inv));
    ++g.memberCount;
    return true;
}

bool CInvGroupSet::ChooseChannel(const QString& text)
{
    InvGroup& g = Current();
    if (g.channelCount >= kMaxChannels)
        return false;
    for (int index = 0; index < kOfferedChannels; ++index) {
        if (QString::fromStdString(ChannelText(index)) == text) {
            g.channels[g.channelCount++] = index;
            return true;
        }
    }
    return false;
}

void CInvGroupSet::ApplyDefaultChannels()
{
    InvGroup& g = Current();
    g.channelCount = kMaxChannels;
    std::copy(std::begin(kDefaultChannels), std::end(kDefaultChannels), g.channels);
}

void CInvGroupSet::EnableEditing(bool enable)
{
    for (unsigned id : {IDC_GS_DELETE, IDC_GS_ADD_ONE, IDC_GS_ADD_ALL, IDC_GS_REMOVE_ONE, IDC_GS_REMOVE_ALL,
                        IDC_GS_CHOOSE_CHANNEL, IDC_GS_DROP_CHANNEL, IDC_GS_DEFAULT, IDC_GS_NAME, IDC_GS_MODEL})
        EnableDlgItem(id, enable);
    if (enable)
        EnableMemberButtons();
}

void CInvGroupSet::EnableMemberButtons()
{
    const InvGroup& g = m_Groups[m_nCurGroup];
    EnableDlgItem(IDC_GS_ADD_ONE, g.memberCount < kMaxMembers);
    EnableDlgItem(IDC_GS_ADD_ALL, g.memberCount < kMaxMembers);
    EnableDlgItem(IDC_GS_REMOVE_ONE, g.memberCount > 0);
    EnableDlgItem(IDC_GS_REMOVE_ALL, g.memberCount > 0);
    EnableDlgItem(IDC_GS_CHOOSE_CHANNEL, g.channelCount < kMaxChannels);
    EnableDlgItem(IDC_GS_DROP_CHANNEL, g.channelCount > 0);
}

bool CInvGroupSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::sort(m_inverters.begin(), m_inverters.end(),
              [](const Inverter& a, const Inverter& b) { return a.serial < b.serial; });
    if (m_nCurGroup >= m_nGroupCount)
        m_nCurGroup = 0;

    ResetContent(IDC_GS_MODEL);
    AddString(IDC_GS_MODEL, QString::fromStdString(GetLangStr_All(m_nLanguage)));
    for (const std::string& model : m_models)
        AddString(IDC_GS_MODEL, QString::fromStdString(model));
    SetCurSel(IDC_GS_MODEL, 0);

    if (m_nGroupCount == 0) {
        EnableEditing(false);
    } else {
        EnableEditing(true);
        ShowCurrentGroup();
    }
    FillGroupList();
    TranslateDialog(this, IDD_INV_GROUP_SET);
    return true;
}

void CInvGroupSet::ShowCurrentGroup()
{
    m_bShowing = true;
    SetDlgItemText(IDC_GS_NAME, QString::fromStdString(std::string(FieldText(m_Groups[m_nCurGroup].name))));
    m_bShowing = false;
    FillInverterLists();
    FillChannelLists();
    if (m_nGroupCount > 0)
        EnableMemberButtons();
}

void CInvGroupSet::FillGroupList()
{
    ResetContent(IDC_GS_GROUP_LIST);
    for (int g = 0; g < m_nGroupCount; ++g)
        AddString(IDC_GS_GROUP_LIST, QString::fromStdString(std::string(FieldText(m_Groups[g].name))));
    SetCurSel(IDC_GS_GROUP_LIST, m_nGroupCount > 0 ? m_nCurGroup : -1);
}

void CInvGroupSet::FillInverterLists()
{
    ResetContent(IDC_GS_AVAILABLE);
    ResetContent(IDC_GS_MEMBERS);
    m_available.clear();
    const InvGroup& g = m_Groups[m_nCurGroup];
    for (int m = 0; m < g.memberCount; ++m)
        AddString(IDC_GS_MEMBERS, QString::fromStdString(std::string(FieldText(g.members[m]))));
    const int filter = GetCurSel(IDC_GS_MODEL);
    const std::string* model = filter > 0 && filter <= int(m_models.size()) ? &m_models[filter - 1] : nullptr;
    for (const Inverter& inv : m_inverters) {
        if (model && inv.model != *model)
            continue;
        if (IsMember(inv.serial) || (!inv.alias.empty() && IsMember(inv.alias)))
            continue;
        AddString(IDC_GS_AVAILABLE, QString::fromStdString(inv.alias.empty() ? inv.serial : inv.alias));
        m_available.push_back(&inv);
    }
}

void CInvGroupSet::FillChannelLists()
{
    ResetContent(IDC_GS_CHANNELS_FREE);
    ResetContent(IDC_GS_CHANNELS_CHOSEN);
    const InvGroup& g = m_Groups[m_nCurGroup];
    for (int index = 0; index < kOfferedChannels; ++index) {
        const bool chosen = std::find(g.channels, g.channels + g.channelCount, index) != g.channels + g.channelCount;
        AddString(chosen ? IDC_GS_CHANNELS_CHOSEN : IDC_GS_CHANNELS_FREE, QString::fromStdString(ChannelText(index)));
    }
}

void CInvGroupSet::OnAdd()
{
    if (m_nGroupCount >= kMaxGroups) {
        Message(FillIn(GetLangStr_MaxInvGroup(m_nLanguage), std::to_string(kMaxGroups)));
        return;
    }
    m_nCurGroup = m_nGroupCount++;
    std::memset(&Current(), 0, sizeof(InvGroup));
    // The new group joins the group list once its name is typed; till then
    // no entry is marked, so Delete cannot take another group for it.
    SetCurSel(IDC_GS_GROUP_LIST, -1);
    ApplyDefaultChannels();
    ShowCurrentGroup();
    EnableEditing(true);
    if (m_nGroupCount == kMaxGroups)
        EnableDlgItem(IDC_GS_ADD, false);
    GotoDlgCtrl(IDC_GS_NAME);
}

void CInvGroupSet::OnDelete()
{
    const int sel = GetCurSel(IDC_GS_GROUP_LIST);
    if (sel < 0 || sel >= m_nGroupCount)
        return;
    const std::string name(FieldText(m_Groups[sel].name));
    if (MessageBox(QString::fromStdString(FillIn(GetLangStr_RemoveGroup(m_nLanguage), name)), QString(),
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    std::copy(m_Groups + sel + 1, m_Groups + m_nGroupCount, m_Groups + sel);
    std::memset(&m_Groups[m_nGroupCount - 1], 0, sizeof(InvGroup));
    --m_nGroupCount;
    EnableDlgItem(IDC_GS_ADD, true);
    if (m_nGroupCount > 0) {
        m_nCurGroup = std::min(sel, m_nGroupCount - 1);
    } else {
        m_nCurGroup = 0;
        EnableEditing(false);
    }
    ShowCurrentGroup();
    FillGroupList();
}

void CInvGroupSet::OnNameChange()
{
    if (m_bShowing || m_nGroupCount == 0)
        return;
    platform::CopyLegacyField(Current().name, GetDlgItemText(IDC_GS_NAME).toStdString());
    FillGroupList();
}

void CInvGroupSet::OnGroupSelChange()
{
    const int sel = GetCurSel(IDC_GS_GROUP_LIST);
    if (sel < 0 || sel >= m_nGroupCount)
        return;
    const InvGroup& g = Current();
    std::string text;
    if (g.name[0] == '\0')
        text = GetLangStr_InputGroupName(m_nLanguage);
    else if (g.memberCount == 0)
        text = GetLangStr_SelectInverterFirst(m_nLanguage);
    else if (g.channelCount == 0)
        text = GetLangStr_SelectChannelFirst(m_nLanguage);
    if (!text.empty()) {
        Message(text);
        // The unfinished group keeps the list's mark, when it is listed yet.
        SetCurSel(IDC_GS_GROUP_LIST, m_nCurGroup < GetCount(IDC_GS_GROUP_LIST) ? m_nCurGroup : -1);
        return;
    }
    m_nCurGroup = sel;
    ShowCurrentGroup();
    FillGroupList();
}

void CInvGroupSet::OnModelChange()
{
    if (m_nGroupCount > 0)
        FillInverterLists();
}

void CInvGroupSet::OnAddOne()
{
    const int sel = GetCurSel(IDC_GS_AVAILABLE);
    if (m_nGroupCount == 0 || sel < 0 || sel >= int(m_available.size()))
        return;
    AddMember(*m_available[sel]);
    EnableMemberButtons();
    FillInverterLists();
}

void CInvGroupSet::OnAddAll()
{
    if (m_nGroupCount == 0)
        return;
    for (const Inverter* inv : m_available)
        if (!AddMember(*inv))
            break;
    EnableMemberButtons();
    FillInverterLists();
}

void CInvGroupSet::OnRemoveOne()
{
    const int sel = GetCurSel(IDC_GS_MEMBERS);
    InvGroup& g = Current();
    if (m_nGroupCount == 0 || sel < 0 || sel >= g.memberCount)
        return;
    std::memmove(g.members[sel], g.members[sel + 1], sizeof g.members[0] * (g.memberCount - sel - 1));
    --g.memberCount;
    std::memset(g.members[g.memberCount], 0, sizeof g.members[0]);
    EnableMemberButtons();
    FillInverterLists();
}

void CInvGroupSet::OnRemoveAll()
{
    if (m_nGroupCount == 0)
        return;
    Current().memberCount = 0;
    EnableMemberButtons();
    FillInverterLists();
}

void CInvGroupSet::OnChooseChannel()
{
    const int sel = GetCurSel(IDC_GS_CHANNELS_FREE);
    if (m_nGroupCount == 0 || sel < 0)
        return;
    ChooseChannel(GetLBText(IDC_GS_CHANNELS_FREE, sel));
    EnableMemberButtons();
    FillChannelLists();
}

void CInvGroupSet::OnDropChannel()
{
    const int sel = GetCurSel(IDC_GS_CHANNELS_CHOSEN);
    if (m_nGroupCount == 0 || sel < 0)
        return;
    const QString text = GetLBText(IDC_GS_CHANNELS_CHOSEN, sel);
    InvGroup& g = Current();
    for (int n = 0; n < g.channelCount; ++n) {
        if (QString::fromStdString(ChannelText(g.channels[n])) == text) {
            std::copy(g.channels + n + 1, g.channels + g.channelCount, g.channels + n);
            --g.channelCount;
            break;
        }
    }
    EnableMemberButtons();
    FillChannelLists();
}

void CInvGroupSet::OnDefault()
{
    if (m_nGroupCount == 0)
        return;
    ApplyDefaultChannels();
    EnableMemberButtons();
    FillChannelLists();
}

void CInvGroupSet::OnOK()
{
    for (int n = 0; n < m_nGroupCount; ++n) {
        const InvGroup& g = m_Groups[n];
        const std::string name(FieldText(g.name));
        if (name.empty()) {
            Message(GetLangStr_InputGroupName(m_nLanguage));
            return;
        }
        if (g.memberCount == 0) {
            Message(GetLangStr_SelectInverterFirst(m_nLanguage) + " -- " + name);
            return;
        }
        if (g.channelCount == 0) {
            Message(GetLangStr_SelectChannelFirst(m_nLanguage) + " -- " + name);
            return;
        }
    }
    if (m_pCountTarget)
        *m_pCountTarget = m_nGroupCount;
    if (m_pGroupTarget)
        std::copy(m_Groups, m_Groups + m_nGroupCount, m_pGroupTarget);
    CDialog::OnOK();
}

const CommandMap* CInvGroupSet::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_GS_ADD, &CInvGroupSet::OnAdd),
        ON_COMMAND(IDC_GS_DELETE, &CInvGroupSet::OnDelete),
        ON_NOTIFY(EN_CHANGE, IDC_GS_NAME, &CInvGroupSet::OnNameChange),
        ON_NOTIFY(LBN_SELCHANGE, IDC_GS_GROUP_LIST, &CInvGroupSet::OnGroupSelChange),
        ON_NOTIFY(CBN_SELCHANGE, IDC_GS_MODEL, &CInvGroupSet::OnModelChange),
        ON_COMMAND(IDC_GS_ADD_ONE, &CInvGroupSet::OnAddOne),
        ON_COMMAND(IDC_GS_ADD_ALL, &CInvGroupSet::OnAddAll),
        ON_COMMAND(IDC_GS_REMOVE_ONE, &CInvGroupSet::OnRemoveOne),
        ON_COMMAND(IDC_GS_REMOVE_ALL, &CInvGroupSet::OnRemoveAll),
        ON_COMMAND(IDC_GS_CHOOSE_CHANNEL, &CInvGroupSet::OnChooseChannel),
        ON_COMMAND(IDC_GS_DROP_CHANNEL, &CInvGroupSet::OnDropChannel),
        ON_COMMAND(IDC_GS_DEFAULT, &CInvGroupSet::OnDefault),
        ON_COMMAND(IDC_GS_OK, &CInvGroupSet::OnButtonOk),
        ON_COMMAND(IDC_GS_CANCEL, &CInvGroupSet::OnButtonCancel),
    });
    return &map;
}
