// The full view of one inverter: the text of each value control for records
// single- and three-phase, offline and without samples, the refresh, and the
// device tree's double click that opens it.
#include "views/InvFullView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <map>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/DialogHost.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/Wnd.h"
#include "views/InvTreeView.h"

namespace {

std::map<unsigned, std::string> Texts(const InvRecord& inv, int language = 0)
{
    std::map<unsigned, std::string> out;
    for (const auto& [id, text] : CInvFullView::FieldTexts(CInvFullView::TakeSnapshot(inv), language))
        out[id] = text;
    return out;
}

// An online inverter whose newest sample sits in the last ring entry (write
// index 0), with an older sample before it that must not show.
void FillSingle(InvRecord& inv)
{
    inv = {};
    std::memcpy(inv.serial, "ABCDEFGHIJKLMNOP", 16);  // 16 characters, no terminator
    inv.linkState = kLinkOnline;
    inv.sampleCount = 600;
    inv.writeIndex = 0;
    inv.samples[598].Pac = 1;
    InvSample& s = inv.samples[599];
    s.temperature = -25;
    s.Vpv1 = 3605;
    s.Vpv2 = 0;  // an unused string
    s.Vpv3 = 3000;
    s.Ipv1 = 52;
    s.Ipv2 = 0;
    s.Ipv3 = 0;
    s.Iac = 87;
    s.Vac = 2301;
    s.Fac = 5003;
    s.Pac = 1950;
    s.ETotal = 123456;
    s.EToday = 1207;
    s.hTotal = 4321;
    s.mode = kModeFault;
    s.errorBits = 0x24;  // bits 2 and 5: the lowest counts
    const uint16_t words[10] = {1450, 30, 0, 0, 1980, 2510, 4981, 5019, 0, 0};
    std::copy(std::begin(words), std::end(words), inv.paramWords);
}

TEST(InvFullViewTexts, SingleAndThreePhaseOnlineOfflineAndWithoutSamples)
{
    auto inv = std::make_unique<InvRecord>();
    FillSingle(*inv);
    auto t = Texts(*inv);
    EXPECT_EQ(t[IDC_FV_SERIAL], "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(t[IDC_FV_TEMP], " -2.5");
    EXPECT_EQ(t[IDC_FV_VPV], "360.5/NA/300.0");
    EXPECT_EQ(t[IDC_FV_IPV], "  5.2/NA/NA");
    EXPECT_EQ(t[IDC_FV_PPV], "  1874/NA/NA");
    EXPECT_EQ(t[IDC_FV_IAC], "  8.7");
    EXPECT_EQ(t[IDC_FV_VAC], "230.1");
    EXPECT_EQ(t[IDC_FV_FAC], " 50.03");
    EXPECT_EQ(t[IDC_FV_PAC], "  1950");
    EXPECT_EQ(t[IDC_FV_ETOTAL], " 12345.6");
    EXPECT_EQ(t[IDC_FV_ETODAY], "    12.07");
    EXPECT_EQ(t[IDC_FV_HTOTAL], "  4321");
    EXPECT_EQ(t[IDC_FV_MODE], "Fault");
    EXPECT_EQ(t[IDC_FV_ERROR], "Ref. Vol. Fault");
    EXPECT_EQ(t[IDC_FV_VPV_START], "145.0");
    EXPECT_EQ(t[IDC_FV_T_START], "  30");
    EXPECT_EQ(t[IDC_FV_VAC_MIN], "198.0");
    EXPECT_EQ(t[IDC_FV_VAC_MAX], "251.0");
    EXPECT_EQ(t[IDC_FV_FAC_MIN], " 49.81");
    EXPECT_EQ(t[IDC_FV_FAC_MAX], " 50.19");
    EXPECT_EQ(Texts(*inv, 5)[IDC_FV_MODE], "错误");

    // Temperatures near zero keep their sign; values above 32767 tenths stay unsigned.
    const std::pair<int16_t, const char*> temps[] = {{-5, " -0.5"}, {-10, " -1.0"}, {0, "  0.0"}, {7, "  0.7"}};
    for (const auto& [value, text] : temps) {
        inv->samples[599].temperature = value;
        EXPECT_EQ(Texts(*inv)[IDC_FV_TEMP], text) << value;
    }
    inv->samples[599].Vac = 65535;
    EXPECT_EQ(Texts(*inv)[IDC_FV_VAC], "6553.5");
    inv->samples[599].Vac = 2301;

    // Three-phase: Iac and Vac per phase from the block at the same ring entry.
    inv->threePhase = 1;
    inv->samples3P[599] = {{41, 42, 43}, {2301, 2302, 2303}, {}, {}, {}};
    t = Texts(*inv);
    EXPECT_EQ(t[IDC_FV_IAC], "  4.1/  4.2/  4.3");
    EXPECT_EQ(t[IDC_FV_VAC], "230.1/230.2/230.3");

    // Offline: live values read NA and the mode Disconnect; totals and parameters stay.
    inv->linkState = kLinkOffline;
    t = Texts(*inv);
    EXPECT_EQ(t[IDC_FV_TEMP], "NA");
    EXPECT_EQ(t[IDC_FV_VPV], "NA/NA/NA");
    EXPECT_EQ(t[IDC_FV_IPV], "NA/NA/NA");
    EXPECT_EQ(t[IDC_FV_PPV], "NA/NA/NA");
    EXPECT_EQ(t[IDC_FV_IAC], "NA/NA/NA");
    EXPECT_EQ(t[IDC_FV_VAC], "NA/NA/NA");
    EXPECT_EQ(t[IDC_FV_FAC], "NA");
    EXPECT_EQ(t[IDC_FV_PAC], "NA");
    EXPECT_EQ(t[IDC_FV_ETOTAL], " 12345.6");
    EXPECT_EQ(t[IDC_FV_ETODAY], "    12.07");
    EXPECT_EQ(t[IDC_FV_HTOTAL], "  4321");
    EXPECT_EQ(t[IDC_FV_MODE], "Disconnect");
    EXPECT_EQ(t[IDC_FV_ERROR], "");
    EXPECT_EQ(t[IDC_FV_VPV_START], "145.0");
    EXPECT_EQ(Texts(*inv, 5)[IDC_FV_MODE], "已断开");
    inv->threePhase = 0;
    EXPECT_EQ(Texts(*inv)[IDC_FV_IAC], "NA");

    // A removed inverter is not offline: its values show.
    inv->linkState = kLinkRemoved;
    EXPECT_EQ(Texts(*inv)[IDC_FV_PAC], "  1950");

    // No samples: ring entry 0, not the stale last entry.
    inv->linkState = kLinkOnline;
    inv->sampleCount = 0;
    inv->samples[0] = {};
    inv->samples[0].mode = kModeWait;
    t = Texts(*inv);
    EXPECT_EQ(t[IDC_FV_PAC], "     0");
    EXPECT_EQ(t[IDC_FV_VPV], "NA/NA/NA");
    EXPECT_EQ(t[IDC_FV_MODE], "Wait");
    EXPECT_EQ(t[IDC_FV_ERROR], "");
}

TEST(InvFullViewTexts, WritesEveryValueControlInTemplateOrderOfTheTable)
{
    auto inv = std::make_unique<InvRecord>();
    FillSingle(*inv);
    const auto fields = CInvFullView::FieldTexts(CInvFullView::TakeSnapshot(*inv), 0);
    const unsigned order[] = {IDC_FV_SERIAL, IDC_FV_TEMP,   IDC_FV_VPV,       IDC_FV_IPV,     IDC_FV_PPV,
                              IDC_FV_IAC,    IDC_FV_VAC,    IDC_FV_FAC,       IDC_FV_PAC,     IDC_FV_ETOTAL,
                              IDC_FV_ETODAY, IDC_FV_HTOTAL, IDC_FV_MODE,      IDC_FV_ERROR,   IDC_FV_VPV_START,
                              IDC_FV_T_START, IDC_FV_VAC_MIN, IDC_FV_VAC_MAX, IDC_FV_FAC_MIN, IDC_FV_FAC_MAX};
    ASSERT_EQ(fields.size(), std::size(order));
    for (size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ(fields[k].first, order[k]) << k;
    // Each value control exists in the template, and the template fits its frames.
    const DialogTemplate t = CInvFullView::Template();
    for (unsigned id : order)
        EXPECT_TRUE(std::any_of(t.controls.begin(), t.controls.end(),
                                [id](const DialogControl& c) { return c.id == id; }))
            << id;
    for (const DialogControl& c : t.controls) {
        EXPECT_LE(c.x + c.cx, t.cx) << c.id;
        EXPECT_LE(c.y + c.cy, t.cy) << c.id;
    }
}

// Every dialog key of each shipped language file names a control of the
// template, and every control that is not a value has its text there.
TEST(InvFullViewTexts, LanguageFilesTranslateEveryFixedText)
{
    const DialogTemplate t = CInvFullView::Template();
    std::set<unsigned> values;
    for (const auto& [id, text] : CInvFullView::FieldTexts({}, 0))
        values.insert(id);
    for (const char* file : {"lang_eng.ini", "lang_ger.ini", "lang_fre.ini", "lang_spa.ini", "lang_ita.ini",
                             "lang_chn.ini"}) {
        std::ifstream in(std::filesystem::path(TARX_SOURCE_DIR) / "res/Language" / file);
        ASSERT_TRUE(in) << file;
        std::set<unsigned> keyed;
        bool title = false;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("IDD135_Title=", 0) == 0)
                title = true;
            else if (line.rfind("IDD135_", 0) == 0)
                keyed.insert(unsigned(std::stoul(line.substr(7))));
        }
        EXPECT_TRUE(title) << file;
        for (const DialogControl& c : t.controls)
            EXPECT_EQ(keyed.count(c.id), values.count(c.id) ? 0u : 1u) << file << " " << c.id;
        EXPECT_EQ(keyed.size(), t.controls.size() - values.size()) << file;
    }
}

class InvFullViewDialog : public ::testing::Test {
protected:
    InvFullViewDialog()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        inv = &doc->inverters[doc->inverterCount++];
        FillSingle(*inv);
    }
    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    InvRecord* inv = nullptr;
};

TEST_F(InvFullViewDialog, FillsAtInitAndAgainOnItsTimer)
{
    CInvFullView dialog(*doc, inv, 0);
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FV_PAC), "  1950");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FV_MODE), "Fault");
    // The inverter drops off the bus while the dialog is open.
    inv->linkState = kLinkOffline;
    dialog.UpdateFields();
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FV_PAC), "NA");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FV_MODE), "Disconnect");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_FV_ETOTAL), " 12345.6");
    dialog.Click(IDC_FV_OK);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResult(), IDOK);
}

// The text of a control of a dialog window on screen.
QString ShownText(QWidget* window, unsigned id)
{
    for (auto* label : window->findChildren<QLabel*>())
        if (unsigned(CWnd::GetDlgCtrlID(label)) == id)
            return label->text();
    return {};
}

TEST_F(InvFullViewDialog, TreeDoubleClickOnAnInverterOpensIt)
{
    doc->portInverters[0][doc->portInverterCount[0]++] = inv;
    platform::CopyField(inv->model, "SIM3K6");
    CMDIChildWnd frame;
    CCreateContext context;
    context.m_pCurrentDoc = document.get();
    auto* view = new CInvTreeView;
    ASSERT_TRUE(view->Create(&frame, QRect(0, 0, 240, 400), AFX_IDW_PANE_FIRST, &context));
    frame.SetPane(view);
    frame.resize(240, 400);
    frame.show();
    view->RebuildTree();

    const auto doubleClick = [&](TreeNodeId node) {
        QRect label;
        ASSERT_TRUE(view->GetTreeCtrl().GetItemRect(node, &label, true));
        QTest::mouseClick(view->GetTreeCtrl().viewport(), Qt::LeftButton, {}, label.center());
        QTest::mouseDClick(view->GetTreeCtrl().viewport(), Qt::LeftButton, {}, label.center());
    };
    QString caption, serial;
    int opened = 0;
    const auto watch = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++opened;
                caption = modal->windowTitle();
                serial = ShownText(modal, IDC_FV_SERIAL);
                static_cast<QDialog*>(modal)->reject();
            }
        });
    };
    watch();
    doubleClick(inv->treeNode);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(caption, "Inverter Full View");
    EXPECT_EQ(serial, "ABCDEFGHIJKLMNOP");

    // The root is no inverter: nothing opens.
    opened = 0;
    watch();
    doubleClick(view->GetTreeCtrl().GetRootItem());
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);
}

} // namespace
