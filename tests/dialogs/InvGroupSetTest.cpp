// The group settings dialog driven without a window: a table of what the user
// does, the messages it gets and what OK writes back; plus the run from the
// document that saves the groups to Melrix.ini.
#include "dialogs/InvGroupSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/MakeInvGroup.h"
#include "tests/support/ModalDialog.h"
#include "uikit/MessageBox.h"
#include "uikit/Wnd.h"

namespace {

// Twenty inverters S01 to S20 of model M1, but S03 of M2; S02 has a short
// alias, S04 one of 17 characters that a member entry cannot hold.
std::vector<CInvGroupSet::Inverter> Plant()
{
    std::vector<CInvGroupSet::Inverter> out;
    for (int n = 20; n >= 1; --n)  // unsorted on purpose
        out.push_back({platform::Format("S%02d", n), "", n == 3 ? "M2" : "M1"});
    out[20 - 2].alias = "Roof-East";
    out[20 - 4].alias = "LongAliasOver16ch";
    return out;
}

// "name[member,...|channel,...]" for each group, joined by ';'.
std::string Describe(const InvGroup* groups, int count)
{
    std::ostringstream out;
    for (int g = 0; g < count; ++g) {
        out << (g ? ";" : "") << platform::FieldText(groups[g].name) << '[';
        for (int m = 0; m < groups[g].memberCount; ++m)
            out << (m ? "," : "") << platform::FieldText(groups[g].members[m]);
        out << '|';
        for (int c = 0; c < groups[g].channelCount; ++c)
            out << (c ? "," : "") << groups[g].channels[c];
        out << ']';
    }
    return out.str();
}

int Find(const CInvGroupSet& dlg, unsigned id, const std::string& text)
{
    for (int k = 0; k < dlg.GetCount(id); ++k)
        if (dlg.GetLBText(id, k).toStdString() == text)
            return k;
    ADD_FAILURE() << "no entry " << text << " in list " << id;
    return -1;
}

// One user step: "add", "del", "name=X", "pick=X" (select in the available
// list, then >), "all" (>>), "drop=X" (select a member, then <), "clear" (<<),
// "ch+=X", "ch-=X", "default", "model=X", "group=N", "ok", "cancel".
void Do(CInvGroupSet& dlg, const std::string& step)
{
    const size_t eq = step.find('=');
    const std::string verb = step.substr(0, eq), arg = eq == std::string::npos ? "" : step.substr(eq + 1);
    if (verb == "add") dlg.Click(IDC_GS_ADD);
    else if (verb == "del") dlg.Click(IDC_GS_DELETE);
    else if (verb == "name") dlg.TypeText(IDC_GS_NAME, QString::fromStdString(arg));
    else if (verb == "pick") { dlg.Select(IDC_GS_AVAILABLE, Find(dlg, IDC_GS_AVAILABLE, arg)); dlg.Click(IDC_GS_ADD_ONE); }
    else if (verb == "all") dlg.Click(IDC_GS_ADD_ALL);
    else if (verb == "drop") { dlg.Select(IDC_GS_MEMBERS, Find(dlg, IDC_GS_MEMBERS, arg)); dlg.Click(IDC_GS_REMOVE_ONE); }
    else if (verb == "clear") dlg.Click(IDC_GS_REMOVE_ALL);
    else if (verb == "ch+") { dlg.Select(IDC_GS_CHANNELS_FREE, Find(dlg, IDC_GS_CHANNELS_FREE, arg)); dlg.Click(IDC_GS_CHOOSE_CHANNEL); }
    else if (verb == "ch-") { dlg.Select(IDC_GS_CHANNELS_CHOSEN, Find(dlg, IDC_GS_CHANNELS_CHOSEN, arg)); dlg.Click(IDC_GS_DROP_CHANNEL); }
    else if (verb == "default") dlg.Click(IDC_GS_DEFAULT);
    else if (verb == "model") dlg.Select(IDC_GS_MODEL, Find(dlg, IDC_GS_MODEL, arg));
    else if (verb == "group") dlg.Select(IDC_GS_GROUP_LIST, std::stoi(arg));
    else if (verb == "ok") dlg.Click(IDC_GS_OK);
    else if (verb == "cancel") dlg.Click(IDC_GS_CANCEL);
    else ADD_FAILURE() << "unknown step " << step;
}

std::string Entries(const CInvGroupSet& dlg, unsigned id)
{
    std::string out;
    for (int k = 0; k < dlg.GetCount(id); ++k)
        out += (k ? "," : "") + dlg.GetLBText(id, k).toStdString();
    return out;
}

struct Case {
    const char* what;
    std::vector<InvGroup> start;
    std::vector<std::string> steps;
    std::vector<std::string> messages;  // in order
    std::string saved;                  // the caller's groups afterwards; "-" when untouched
    std::string working;                // the working copy; "" to skip
    int result;                         // IDOK, IDCANCEL, or 0 while still open
    int answer = IDYES;                 // to the deletion question
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

const InvGroup kRoof = MakeInvGroup("Roof", {"S01", "Roof-East"}, {0, 6});
const InvGroup kShed = MakeInvGroup("Shed", {"S05"}, {1});

std::vector<InvGroup> Sixteen()
{
    std::vector<InvGroup> out;
    for (int g = 0; g < 16; ++g)
        out.push_back(MakeInvGroup(platform::Format("G%d", g).c_str(), {"S01"}, {0}));
    return out;
}

const Case kCases[] = {
    {"a new group gets the default channels and is saved once complete", {},
     {"add", "name=Barn", "pick=S01", "pick=Roof-East", "ok"}, {},
     "Barn[S01,Roof-East|0,1,2,3,6]", "", IDOK},
    {"a group without a name is refused", {}, {"add", "pick=S01", "ok"},
     {"Please input group name first!"}, "-", "[S01|0,1,2,3,6]", 0},
    {"a group without members is refused by name", {}, {"add", "name=Barn", "ok"},
     {"Please select inverter first! -- Barn"}, "-", "", 0},
    {"a group without channels is refused by name", {},
     {"add", "name=Barn", "pick=S01", "ch-=Pac", "ch-=E-Total", "ch-=E-Today", "ch-=Operation Time", "ch-=Detected",
      "ok"},
     {"Please select channel first! -- Barn"}, "-", "Barn[S01|]", 0},
    {"the seventeenth group is refused with the limit", Sixteen(), {"add"},
     {"The Max. inverter group is 16"}, "-", "", 0},
    {">> fills the group up to twelve members in serial order", {MakeInvGroup("Big", {"S20", "S19", "S18", "S17", "S16"}, {0})},
     {"all", "ok"}, {},
     "Big[S20,S19,S18,S17,S16,S01,Roof-East,S03,S04,S05,S06,S07|0]", "", IDOK},
    {"channels are stored in the order chosen", {},
     {"add", "name=Barn", "pick=S01", "ch-=Pac", "ch-=E-Total", "ch-=E-Today", "ch-=Operation Time", "ch-=Detected",
      "ch+=Error", "ch+=Pac", "ok"},
     {}, "Barn[S01|5,0]", "", IDOK},
    {"a sixth channel is ignored", {}, {"add", "name=Barn", "pick=S01", "ch+=Mode", "ok"}, {},
     "Barn[S01|0,1,2,3,6]", "", IDOK},
    {"a long alias is stored by its serial", {}, {"add", "name=Barn", "pick=LongAliasOver16ch", "ok"}, {},
     "Barn[S04|0,1,2,3,6]", "", IDOK},
    {"a group list change waits for a complete group", {kRoof}, {"add", "group=0"},
     {"Please input group name first!"}, "-", "Roof[S01,Roof-East|0,6];[|0,1,2,3,6]", 0},
    {"a complete group lets another be chosen and edited", {kRoof, kShed}, {"group=1", "drop=S05", "pick=S06", "ok"},
     {}, "Roof[S01,Roof-East|0,6];Shed[S06|1]", "", IDOK},
    {"deleting the only group writes a count of 0", {kRoof}, {"group=0", "del", "ok"},
     {"Remove this group -- Roof (Y/N)?"}, "", "", IDOK},
    {"deleting the first of two keeps the second", {kRoof, kShed}, {"group=0", "del", "ok"},
     {"Remove this group -- Roof (Y/N)?"}, "Shed[S05|1]", "",
     IDOK},
    {"a deletion answered No changes nothing", {kRoof}, {"group=0", "del", "ok"},
     {"Remove this group -- Roof (Y/N)?"}, "Roof[S01,Roof-East|0,6]", "", IDOK, IDNO},
    {"cancel after changes leaves the groups as they were", {kRoof},
     {"name=Attic", "clear", "add", "name=Barn", "cancel"}, {}, "-", "", IDCANCEL},
};

class GroupSetTable : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxCall& call) {
            messages.push_back(call.text.toStdString());
            EXPECT_TRUE(call.caption.isEmpty());
            return (call.type & MB_YESNO) ? int(GetParam().answer) : int(IDOK);
        });
    }
    void TearDown() override { SetMessageBoxHandler(m_previous); }

    std::vector<std::string> messages;
    MessageBoxHandler m_previous;
};

TEST_P(GroupSetTable, Outcome)
{
    const Case& c = GetParam();
    InvGroup target[kMaxGroups]{};
    std::copy(c.start.begin(), c.start.end(), target);
    // A record behind the count that OK must leave alone.
    InvGroup sentinel = MakeInvGroup("Behind", {"S09"}, {3});
    if (c.start.size() < kMaxGroups)
        target[c.start.size()] = sentinel;
    int count = int(c.start.size());
    const std::string before = Describe(target, count);

    CInvGroupSet dlg;
    dlg.SetGroups(target, &count);
    dlg.SetInverters(Plant());
    dlg.SetModels({"M1", "M2"});
    dlg.InitDialog();
    for (const std::string& step : c.steps)
        Do(dlg, step);

    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(dlg.IsEnded() ? dlg.GetResult() : 0, c.result);
    EXPECT_EQ(Describe(target, count), c.saved == "-" ? before : c.saved);
    if (!c.working.empty()) {
        EXPECT_EQ(Describe(&dlg.GetGroup(0), dlg.GetGroupCount()), c.working);
    }
    if (c.start.size() < kMaxGroups && size_t(count) <= c.start.size()) {
        EXPECT_EQ(Describe(&target[c.start.size()], 1), Describe(&sentinel, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, GroupSetTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

class GroupSet : public ::testing::Test {
protected:
    GroupSet()
    {
        m_previous = SetMessageBoxHandler([](const MessageBoxCall& call) { return (call.type & MB_YESNO) ? IDYES : IDOK; });
    }
    ~GroupSet() override { SetMessageBoxHandler(m_previous); }

    void Open(std::vector<InvGroup> start)
    {
        std::copy(start.begin(), start.end(), target);
        count = int(start.size());
        dlg.SetGroups(target, &count);
        dlg.SetInverters(Plant());
        dlg.SetModels({"M1", "M2"});
        dlg.InitDialog();
    }

    InvGroup target[kMaxGroups]{};
    int count = 0;
    CInvGroupSet dlg;
    MessageBoxHandler m_previous;
};

TEST_F(GroupSet, OpeningWithoutGroupsLeavesOnlyAddAndTheListUsable)
{
    Open({});
    for (unsigned id : {IDC_GS_DELETE, IDC_GS_ADD_ONE, IDC_GS_ADD_ALL, IDC_GS_REMOVE_ONE, IDC_GS_REMOVE_ALL,
                        IDC_GS_CHOOSE_CHANNEL, IDC_GS_DROP_CHANNEL, IDC_GS_DEFAULT, IDC_GS_NAME, IDC_GS_MODEL})
        EXPECT_FALSE(dlg.IsDlgItemEnabled(id)) << id;
    for (unsigned id : {IDC_GS_ADD, IDC_GS_GROUP_LIST, IDC_GS_OK, IDC_GS_CANCEL})
        EXPECT_TRUE(dlg.IsDlgItemEnabled(id)) << id;
    // The new group is listed once it has a name.
    dlg.Click(IDC_GS_ADD);
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GS_NAME));
    EXPECT_EQ(dlg.GetFocusId(), unsigned(IDC_GS_NAME));
    EXPECT_EQ(dlg.GetCount(IDC_GS_GROUP_LIST), 0);
    dlg.TypeText(IDC_GS_NAME, "Barn");
    EXPECT_EQ(Entries(dlg, IDC_GS_GROUP_LIST), "Barn");
    EXPECT_EQ(dlg.GetCurSel(IDC_GS_GROUP_LIST), 0);
}

TEST_F(GroupSet, AddLeavesNoOtherGroupMarkedForDeletion)
{
    Open({kRoof});
    Do(dlg, "group=0");
    dlg.Click(IDC_GS_ADD);
    // The list has no entry for the new group yet; Delete must not take Roof.
    EXPECT_EQ(dlg.GetCurSel(IDC_GS_GROUP_LIST), -1);
    dlg.Click(IDC_GS_DELETE);
    EXPECT_EQ(dlg.GetGroupCount(), 2);
}

TEST_F(GroupSet, ListsShowMembersByAliasOrSerialAndChannelsInIndexOrder)
{
    Open({MakeInvGroup("Roof", {"S02", "S01"}, {5, 0})});
    // S02 is a member by its serial, so its alias is not offered either.
    EXPECT_EQ(Entries(dlg, IDC_GS_MEMBERS), "S02,S01");
    EXPECT_EQ(Entries(dlg, IDC_GS_AVAILABLE).substr(0, 19), "S03,LongAliasOver16");
    EXPECT_EQ(Entries(dlg, IDC_GS_CHANNELS_CHOSEN), "Pac,Error");
    EXPECT_EQ(Entries(dlg, IDC_GS_CHANNELS_FREE), "E-Total,E-Today,Operation Time,Mode,Detected");
    EXPECT_EQ(Entries(dlg, IDC_GS_MODEL), "All,M1,M2");
    // The model filter offers only its model; members of others stay.
    Do(dlg, "model=M2");
    EXPECT_EQ(Entries(dlg, IDC_GS_AVAILABLE), "S03");
    EXPECT_EQ(Entries(dlg, IDC_GS_MEMBERS), "S02,S01");
}

TEST_F(GroupSet, ButtonsFollowTheMemberAndChannelLimits)
{
    Open({MakeInvGroup("Roof", {"S01"}, {0})});
    Do(dlg, "all");
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_ADD_ONE));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_ADD_ALL));
    Do(dlg, "clear");
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GS_ADD_ONE));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_REMOVE_ONE));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_REMOVE_ALL));
    Do(dlg, "default");
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_CHOOSE_CHANNEL));
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GS_DROP_CHANNEL));
}

TEST_F(GroupSet, DeletingTheOnlyGroupReturnsToTheOpeningState)
{
    Open({kRoof});
    Do(dlg, "group=0");
    Do(dlg, "del");
    EXPECT_EQ(dlg.GetCount(IDC_GS_GROUP_LIST), 0);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_DELETE));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_GS_NAME));
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_GS_ADD));
}

TEST_F(GroupSet, SetCurrentGroupPicksTheFirstOfThatName)
{
    InvGroup other = kShed;
    platform::CopyField(other.name, "Roof");
    dlg.SetGroups(nullptr, nullptr);
    InvGroup groups[3] = {kShed, kRoof, other};
    int n = 3;
    dlg.SetGroups(groups, &n);
    dlg.SetCurrentGroup("Roof");
    EXPECT_EQ(dlg.GetCurrentGroup(), 1);
    dlg.SetCurrentGroup("Nowhere");
    EXPECT_EQ(dlg.GetCurrentGroup(), 1);
    dlg.SetCurrentGroup(nullptr);
    EXPECT_EQ(dlg.GetCurrentGroup(), 0);
}

using testing_support::ClickButton;
using testing_support::WhenModal;

// The run from the document: the edited groups go into the document and to
// Melrix.ini; the document's current group is dropped when it is gone.
TEST_F(GroupSet, RunWritesTheDocumentAndSavesTheGroups)
{
    auto owner = std::make_unique<CCorvantaDoc>();
    CCorvantaDoc& doc = *owner;
    doc.groups[0] = kRoof;
    doc.groups[1] = kShed;
    doc.groupCount = 2;
    doc.currentGroup = &doc.groups[1];
    doc.inverterCount = 2;
    platform::CopyField(doc.inverters[0].serial, "S01");
    platform::CopyField(doc.inverters[1].serial, "S05");
    doc.SaveInverterGroups();

    // On screen: Shed is shown first, deleted (the question answered Yes), then OK.
    SetMessageBoxHandler([](const MessageBoxCall&) { return IDYES; });
    bool opened = false;
    WhenModal([&](QWidget* modal) {
        opened = true;
        ClickButton(modal, IDC_GS_DELETE);
        ClickButton(modal, IDC_GS_OK);
    });
    EXPECT_EQ(CInvGroupSet::Run(doc, "Shed", nullptr), IDOK);
    EXPECT_TRUE(opened);
    EXPECT_EQ(doc.groupCount, 1);
    EXPECT_EQ(Describe(doc.groups, 1), "Roof[S01,Roof-East|0,6]");
    EXPECT_EQ(doc.currentGroup, nullptr);
    EXPECT_EQ(doc.Profile().GetString("Inverter Group", "Group 1 name", "?"), "Roof");
    EXPECT_EQ(doc.Profile().GetString("Inverter Group", "Group 1 inv2", "?"), "Roof-East");
    EXPECT_EQ(doc.Profile().GetString("Inverter Group", "Group 2 name", "?"), "");

    // Cancel leaves the document and the file as they were.
    WhenModal([](QWidget* modal) {
        ClickButton(modal, IDC_GS_ADD);
        ClickButton(modal, IDC_GS_CANCEL);
    });
    EXPECT_EQ(CInvGroupSet::Run(doc, nullptr, nullptr), IDCANCEL);
    EXPECT_EQ(doc.groupCount, 1);
}

} // namespace
