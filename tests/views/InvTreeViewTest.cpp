// The device tree against a document filled by hand: nodes, labels, order
// and icons, the selection, alias edits, the language, and the start of the
// workers at the first update.
#include "views/InvTreeView.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "res/TreeIcons.h"
#include "platform/IniFile.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "lang/LangText.h"
#include "tests/sim/DluSim.h"
#include "tests/support/FastTiming.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDir.h"
#include "tests/support/TreeDump.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "tests/support/WaitFor.h"

namespace {

using testing_support::MessageBoxScript;

// Label edits end through the event loop.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs save on this thread with Melrix.ini replaced by a pipe, so that the
// save stops at its first read of the file until the pipe is fed. Meanwhile
// a worker takes the document lock. True when the worker got it while the
// save was waiting for the file.
bool LockFreeWhileSaving(CCorvantaDoc& doc, const std::function<void()>& save)
{
    const std::string text = testing_support::ReadFile("Melrix.ini");
    std::filesystem::remove("Melrix.ini");
    if (::mkfifo("Melrix.ini", 0644) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    std::atomic<bool> locked{false};
    bool lockedWhileSaving = false;
    std::thread feeder([&] {
        // Opening for writing succeeds once the save has the file open to read.
        int fd = -1;
        testing_support::WaitFor([&] { return (fd = ::open("Melrix.ini", O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
        if (fd < 0)
            return;
        std::thread worker([&] {
            auto lock = doc.Lock();
            locked = true;
        });
        lockedWhileSaving = testing_support::WaitFor([&] { return locked.load(); });
        // The save goes on with the settings as they were.
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
        worker.join();
    });
    save();
    feeder.join();
    return lockedWhileSaving;
}

class InvTree : public ::testing::Test {
protected:
    InvTree() { Open(); }
    ~InvTree() override { Close(); }

    // A fresh document from the Melrix.ini of the test folder, and the view in a frame.
    void Open()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        testing_support::NoPauses(doc->timing);
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = new CInvTreeView;
        ASSERT_TRUE(view->Create(frame.get(), QRect(0, 0, 240, 600), AFX_IDW_PANE_FIRST, &context));
        frame->SetPane(view);
        frame->resize(240, 600);
        frame->show();
    }
    void Close()
    {
        frame.reset();
        document.reset();
    }

    CTreeCtrl& Tree() { return view->GetTreeCtrl(); }

    InvRecord* AddInverter(const char* model, const char* serial, uint8_t linkState, const char* alias = "")
    {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        platform::CopyField(inv.model, model);
        platform::CopyField(inv.serial, serial);
        platform::CopyField(inv.alias, alias);
        inv.linkState = linkState;
        return &inv;
    }
    void OnPort(int port, InvRecord* inv) { doc->portInverters[port][doc->portInverterCount[port]++] = inv; }
    DluRecord* AddDlu(const char* serial, const char* alias = "")
    {
        DluRecord& dlu = doc->dlus[doc->dluCount++];
        platform::CopyField(dlu.model, "DLU-4000");
        platform::CopyField(dlu.serial, serial);
        platform::CopyField(dlu.alias, alias);
        return &dlu;
    }
    void UnderDlu(DluRecord* dlu, int slot, InvRecord* inv)
    {
        dlu->inverters[slot] = inv;
        dlu->inverterCount = std::max(dlu->inverterCount, slot + 1);
    }
    void LinkUp(DluRecord* dlu)
    {
        doc->tcpLinks[doc->tcpLinkCount++] = {0x0100007F, 8080, 2, 1, dlu};
    }

    std::vector<std::string> Dump() { return testing_support::DumpTree(Tree()); }

    std::string Label(TreeNodeId node) { return Tree().GetItemText(node).toStdString(); }

    // Starts an alias edit the way a rename command does, types text and ends it.
    void EditAlias(InvRecord* inv, const QString& text)
    {
        doc->currentInverter = inv;
        inv->selected = 1;
        inv->renameRequest = 1;
        view->SyncSelection();
        ASSERT_EQ(inv->renameRequest, 0u);
        Type(text);
    }
    void Type(const QString& text)
    {
        QLineEdit* edit = Tree().GetEditControl();
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }
    void Click(TreeNodeId node, bool rightOfLabel = false)
    {
        QRect label;
        ASSERT_TRUE(Tree().GetItemRect(node, &label, true));
        const QPoint at = rightOfLabel ? QPoint(label.right() + 10, label.center().y()) : label.center();
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, at);
    }
    std::string IniAlias(const char* section)
    {
        return platform::IniFile(std::filesystem::current_path() / "Melrix.ini").GetString(section, "Alias Name");
    }

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvTreeView* view = nullptr;
};

TEST_F(InvTree, NodesLabelsOrderAndIconsOfDlusAndPorts)
{
    DluRecord* roof = AddDlu("DL-ROOF");
    DluRecord* barn = AddDlu("DL-BARN", "Barn");
    LinkUp(roof);
    // Same model: by alias where there is one, else by serial, as bytes.
    InvRecord* b = AddInverter("PV-5000", "S-B", kLinkOnline);
    InvRecord* a = AddInverter("PV-5000", "S-Z", kLinkOffline, "Attic");
    InvRecord* big = AddInverter("PV-12K", "S-C", kLinkRemoveRequested);
    UnderDlu(roof, 0, b);
    UnderDlu(roof, 2, a);  // slot 1 is empty: the DLU has not named that inverter yet
    UnderDlu(roof, 3, big);
    InvRecord* gone = AddInverter("PV-5000", "S-G", kLinkRemoved);
    UnderDlu(barn, 0, gone);
    InvRecord* p1 = AddInverter("SIM3K6", "COM-2", kLinkOnline, "zeta");
    InvRecord* p2 = AddInverter("SIM3K6", "COM-1", kLinkOffline);
    InvRecord* p3 = AddInverter("AB1000", "COM-9", kLinkOnline);
    OnPort(0, p1);
    OnPort(0, p2);
    OnPort(3, p3);

    view->RebuildTree();

    EXPECT_EQ(Dump(), (std::vector<std::string>{
                          "Root #0",
                          " DL-ROOF #3",
                          "  PV-12K-S-C #2",
                          "  Attic #2",
                          "  PV-5000-S-B #1",
                          " Barn #2",
                          "  PV-5000-S-G #2",
                          " SIM3K6-COM-1 #2",
                          " zeta #1",
                          " AB1000-COM-9 #1",
                      }));
    // Sorted in place among the filled slots; the empty slot stays empty.
    EXPECT_EQ(roof->inverters[0], big);
    EXPECT_EQ(roof->inverters[1], nullptr);
    EXPECT_EQ(roof->inverters[2], a);
    EXPECT_EQ(roof->inverters[3], b);
    EXPECT_EQ(doc->portInverters[0][0], p2);
    EXPECT_EQ(doc->treeNodeCount, 7);
    // Records know their nodes by id.
    EXPECT_EQ(Label(roof->treeNode), "DL-ROOF");
    EXPECT_EQ(Label(a->treeNode), "Attic");
    EXPECT_EQ(Label(p3->treeNode), "AB1000-COM-9");
    EXPECT_EQ(big->lastStateDrawn, kLinkRemoveRequested);
}

TEST_F(InvTree, RefreshFollowsLinkStatesAndBuildsAgainWhenDevicesComeOrModelsArrive)
{
    DluRecord* dlu = AddDlu("DL-1");
    LinkUp(dlu);
    InvRecord* d1 = AddInverter("PV-5000", "D-1", kLinkOnline);
    UnderDlu(dlu, 0, d1);
    InvRecord* c1 = AddInverter("SIM3K6", "C-1", kLinkOnline);
    OnPort(0, c1);
    view->RefreshTree();
    ASSERT_EQ(Dump().size(), 4u);
    const TreeNodeId dluNode = dlu->treeNode;

    // Link states change: icons follow without a new build.
    d1->linkState = kLinkOffline;
    doc->tcpLinks[0].state = 0;
    view->RefreshTree();
    EXPECT_EQ(dlu->treeNode, dluNode);
    EXPECT_EQ(Tree().GetItemImage(d1->treeNode), CInvTreeView::kImageOffline);
    EXPECT_EQ(Tree().GetItemImage(dlu->treeNode), CInvTreeView::kImageOffline);
    d1->linkState = kLinkOnline;
    doc->tcpLinks[0].state = 2;
    view->RefreshTree();
    EXPECT_EQ(Tree().GetItemImage(d1->treeNode), CInvTreeView::kImageOnline);
    EXPECT_EQ(Tree().GetItemImage(dlu->treeNode), CInvTreeView::kImageDluOnline);

    // A COM inverter and a DLU inverter whose models are not known yet.
    InvRecord* c2 = AddInverter("", "C-2", kLinkOnline);
    OnPort(0, c2);
    InvRecord* d2 = AddInverter("", "D-2", kLinkOnline);
    UnderDlu(dlu, 1, d2);
    for (int tick = 0; tick < 2; ++tick) {
        view->RefreshTree();
        EXPECT_EQ(Dump().size(), 4u);
        EXPECT_EQ(c2->treeNode, 0);
        EXPECT_EQ(d2->treeNode, 0);
    }
    platform::CopyField(c2->model, "SIM3K6");
    platform::CopyField(d2->model, "PV-5000");
    view->RefreshTree();
    EXPECT_EQ(Label(c2->treeNode), "SIM3K6-C-2");
    EXPECT_EQ(Label(d2->treeNode), "PV-5000-D-2");
    EXPECT_EQ(Tree().GetParentItem(d2->treeNode), dlu->treeNode);
    // Built once more, then steady.
    const TreeNodeId node = c2->treeNode;
    view->RefreshTree();
    EXPECT_EQ(c2->treeNode, node);
}

TEST_F(InvTree, SelectionFollowsTheDocumentClicksAndKeys)
{
    DluRecord* dlu = AddDlu("DL-1");
    InvRecord* r0 = AddInverter("SIM3K6", "R-0", kLinkOnline);
    InvRecord* r1 = AddInverter("SIM3K6", "R-1", kLinkOnline);
    InvRecord* r2 = AddInverter("SIM3K6", "R-2", kLinkOnline);
    OnPort(0, r0);
    OnPort(0, r1);
    UnderDlu(dlu, 0, r2);
    view->RebuildTree();

    // The overview marks an inverter: the tree follows on its next tick.
    r1->selected = 1;
    doc->currentInverter = r1;
    view->SyncSelection();
    EXPECT_EQ(Tree().GetSelectedItem(), r1->treeNode);
    EXPECT_EQ(view->CurrentRecord(), r1);

    // A click on a label makes its inverter current; one on a DLU leaves none.
    Click(r2->treeNode);
    EXPECT_EQ(doc->currentInverter, r2);
    EXPECT_EQ(r2->selected, 1u);
    EXPECT_EQ(r1->selected, 0u);
    Click(dlu->treeNode);
    EXPECT_EQ(doc->currentInverter, nullptr);
    EXPECT_EQ(doc->currentDlu, dlu);
    EXPECT_EQ(view->CurrentDlu(), dlu);
    EXPECT_EQ(r2->selected, 0u);
    view->SyncSelection();
    EXPECT_EQ(view->CurrentRecord(), nullptr);
    // Right of a label nothing changes.
    Click(r0->treeNode, true);
    EXPECT_EQ(doc->currentInverter, nullptr);
    EXPECT_EQ(doc->currentDlu, dlu);

    // Keys move through the array in storage order.
    struct Step {
        int key;
        InvRecord* current;
    } steps[] = {
        {Qt::Key_Down, r0},       // nothing marked: the first
        {Qt::Key_Down, r1},
        {Qt::Key_Down, r2},       // the one before the last marks the last
        {Qt::Key_Down, r2},       // the last stays
        {Qt::Key_Up, r1},
        {Qt::Key_Up, r0},
        {Qt::Key_Up, nullptr},    // up from the first leaves none
    };
    Tree().setFocus();
    for (const Step& s : steps) {
        QTest::keyClick(&Tree(), Qt::Key(s.key));
        EXPECT_EQ(doc->currentInverter, s.current);
        int marks = 0;
        for (int i = 0; i < doc->inverterCount; ++i)
            marks += doc->inverters[i].selected ? 1 : 0;
        EXPECT_EQ(marks, s.current ? 1 : 0);
    }
}

TEST_F(InvTree, AliasEditOutcomes)
{
    DluRecord* dlu = AddDlu("DL-1");
    InvRecord* mine = AddInverter("SIM3K6", "S-1", kLinkOnline);
    InvRecord* other = AddInverter("SIM3K6", "S-2", kLinkOnline, "Garage");
    OnPort(0, mine);
    OnPort(0, other);
    view->RebuildTree();
    const std::string section = "SIM3K6-S-1";

    struct Case {
        const char* typed;
        const char* alias;    // the alias afterwards
        const char* message;  // the message box, or none
    } cases[] = {
        {"SIM3K6-S-1", "", nullptr},                              // unchanged: nothing to store
        {"SIM3K6-S-2", "", "Duplicated name, try another one!"},  // another's model and serial
        {"Garage", "", "Duplicated name, try another one!"},      // another's alias
        {"12345678901234567890", "", "Name too long, try a shorter one!"},
        {"1234567890123456789", "1234567890123456789", nullptr},
        {"1234567890123456789", "1234567890123456789", nullptr},  // unchanged alias
        // The limit is 19 bytes of the legacy code page: nine Chinese characters.
        {"南屋顶一号逆变器甲乙", "1234567890123456789", "Name too long, try a shorter one!"},
        {"南屋顶一号逆变器甲", "南屋顶一号逆变器甲", nullptr},
        {"Südhaus-Dach-Reihe3", "Südhaus-Dach-Reihe3", nullptr},
        {"Roof east", "Roof east", nullptr},
    };
    for (const Case& c : cases) {
        MessageBoxScript boxes;
        EditAlias(mine, c.typed);
        EXPECT_EQ(platform::FieldText(mine->alias), c.alias) << c.typed;
        EXPECT_EQ(Label(mine->treeNode), mine->alias[0] ? c.alias : "SIM3K6-S-1") << c.typed;
        ASSERT_EQ(boxes.calls.size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
            EXPECT_EQ(boxes.calls[0].caption, "");
        }
    }
    EXPECT_EQ(IniAlias(section.c_str()), "Roof east");

    // A model-and-serial label longer than an alias, left as it was.
    InvRecord* wide = AddInverter("PV-5000-TL", "1234567890ABCDEF", kLinkOnline);
    OnPort(1, wide);
    view->RebuildTree();
    mine->selected = 0;
    {
        MessageBoxScript boxes;
        EditAlias(wide, QString::fromStdString(Label(wide->treeNode)));
        EXPECT_EQ(boxes.calls.size(), 0u) << (boxes.calls.empty() ? "" : boxes.calls[0].text.toStdString());
        EXPECT_EQ(wide->alias[0], '\0');
    }
    wide->selected = 0;
    mine->selected = 1;
    doc->currentInverter = mine;

    // Back to the serial.
    mine->renameRequest = 2;
    view->SyncSelection();
    EXPECT_EQ(mine->alias[0], '\0');
    EXPECT_EQ(Label(mine->treeNode), "SIM3K6-S-1");
    EXPECT_EQ(IniAlias(section.c_str()), "");

    // A DLU: "name (Free...)" keeps the name and the blank.
    Click(dlu->treeNode);
    view->SyncSelection();
    ASSERT_EQ(view->CurrentRecord(), nullptr);
    view->StartAliasEdit();
    Type("Shed (Free 12 MB)");
    EXPECT_EQ(platform::FieldText(dlu->alias), "Shed ");
    EXPECT_EQ(Label(dlu->treeNode), "Shed ");
    EXPECT_EQ(IniAlias("DLU-4000-DL-1"), "Shed ");  // stored in quotes, so the blank survives

    // Nothing current: the user is told to pick a DLU.
    Click(Tree().GetRootItem());
    view->SyncSelection();
    MessageBoxScript boxes;
    view->StartAliasEdit();
    view->ClearAlias();
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, "Please select DLU first!");
    EXPECT_EQ(boxes.calls[1].text, "Please select DLU first!");
    EXPECT_EQ(Tree().GetEditControl(), nullptr);
}

TEST_F(InvTree, ALanguageChangeTitlesTheFrameAndRebuilds)
{
    OnPort(0, AddInverter("SIM3K6", "S-1", kLinkOnline));
    view->CheckLanguage();
    EXPECT_EQ(Dump().front(), "Root #0");
    EXPECT_EQ(frame->GetWindowText(), "Main");
    EXPECT_EQ(Dump().size(), 2u);

    doc->language = kLangGerman;
    view->CheckLanguage();
    EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()).toStdString(), GetLangStr_Root(kLangGerman));
    EXPECT_EQ(frame->GetWindowText().toStdString(), GetLangStr_Main(kLangGerman));
    EXPECT_EQ(Dump().size(), 2u);
}

TEST_F(InvTree, TheFirstUpdateStartsTheWorkersOnce)
{
    sim::DluSimulator sim;
    sim.AddInverter("PV-5000", "INV-A", false);
    Close();
    testing_support::WriteFile("Melrix.ini", platform::Format("[TCPIP1]\nAddress=127.0.0.1\nPort=%u\n", sim.Port()));
    Open();

    view->OnInitialUpdate();
    EXPECT_EQ(document->GetTitle(), "TARX");
    EXPECT_EQ(frame->GetWindowText(), "Main");
    EXPECT_EQ(Dump(), std::vector<std::string>{"Root #0"});

    // The DLU logs in, names its inverter, then reports it online.
    const std::vector<std::string> expected = {"Root #0", " DL20240001 #3", "  PV-5000-INV-A #1"};
    testing_support::WaitFor([&] { return Dump() == expected; }, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        view->RefreshTree();
    });
    EXPECT_EQ(Dump(), expected);

    // A second update neither starts the workers again nor clears the tree.
    const HTREEITEM built = Tree().GetRootItem();
    view->OnInitialUpdate();
    EXPECT_EQ(Tree().GetRootItem(), built);
    EXPECT_EQ(Dump().size(), 3u);
    EXPECT_EQ(sim.Connections(), 1);
}

TEST_F(InvTree, AliasesAreWrittenToMelrixIniWithoutTheDocumentLock)
{
    DluRecord* dlu = AddDlu("DL-1");
    InvRecord* inv = AddInverter("SIM3K6", "S-1", kLinkOnline);
    OnPort(0, inv);
    view->RebuildTree();

    EXPECT_TRUE(LockFreeWhileSaving(*doc, [&] { EditAlias(inv, "Roof east"); }));
    EXPECT_EQ(IniAlias("SIM3K6-S-1"), "Roof east");

    inv->renameRequest = 2;
    EXPECT_TRUE(LockFreeWhileSaving(*doc, [&] { view->SyncSelection(); }));
    EXPECT_EQ(inv->alias[0], '\0');
    EXPECT_EQ(IniAlias("SIM3K6-S-1"), "");

    Click(dlu->treeNode);
    view->SyncSelection();
    ASSERT_EQ(view->CurrentRecord(), nullptr);
    EXPECT_TRUE(LockFreeWhileSaving(*doc, [&] {
        view->StartAliasEdit();
        Type("Shed");
    }));
    EXPECT_EQ(IniAlias("DLU-4000-DL-1"), "Shed");
}

TEST(TreeIcons, FourDistinctPicturesWithTheirLampColours)
{
    auto image = [](unsigned id) { return TreeIcon(id).pixmap(16, 16).toImage(); };
    auto has = [](const QImage& img, auto test) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (test(img.pixelColor(x, y)))
                    return true;
        return false;
    };
    auto green = [](QColor c) { return c.alpha() == 255 && c.green() > 140 && c.red() < 80 && c.blue() < 100; };
    auto red = [](QColor c) { return c.alpha() == 255 && c.red() > 180 && c.green() < 80 && c.blue() < 80; };
    const unsigned ids[] = {IDI_TREE_ROOT, IDI_INVERTER_ONLINE, IDI_DEVICE_OFFLINE, IDI_DLU_ONLINE};
    for (unsigned a : ids) {
        EXPECT_EQ(image(a).size(), QSize(16, 16)) << a;
        for (unsigned b : ids) {
            if (a != b) {
                EXPECT_NE(image(a), image(b)) << a << " " << b;
            }
        }
    }
    EXPECT_TRUE(has(image(IDI_INVERTER_ONLINE), green));
    EXPECT_TRUE(has(image(IDI_DLU_ONLINE), green));
    EXPECT_TRUE(has(image(IDI_DEVICE_OFFLINE), red));
    EXPECT_FALSE(has(image(IDI_DEVICE_OFFLINE), green));
    EXPECT_TRUE(TreeIcon(999).isNull());
}

} // namespace
