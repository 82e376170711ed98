// The overview tiles against a document filled by hand: tile colours and
// boxes in the painted picture, channel texts as strings, paging, clicks,
// the selection that follows the document, the full view a double click
// opens, and the background picture.
#include "views/InvOverView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "views/PlantDocument.h"
#include "tests/support/FastTiming.h"
#include "tests/support/LetTimersFire.h"
#include "uikit/CreateContext.h"
#include "uikit/TileDrawing.h"
#include "uikit/Wnd.h"

namespace {

// Records which inverter a double click opened; shows the dialog itself only when asked.
class OverViewProbe : public CInvOverView {
public:
    std::vector<InvRecord*> opened;
    bool showDialog = false;

protected:
    void OpenFullView(InvRecord& inv) override
    {
        opened.push_back(&inv);
        if (showDialog)
            CInvOverView::OpenFullView(inv);
    }
};

// 1020 x 600: tiles of 200 x 150.
constexpr int kWidth = 1020;
constexpr int kHeight = 600;
constexpr int kTileW = 200;
constexpr int kTileH = 150;

class InvOverViewTest : public ::testing::Test {
protected:
    InvOverViewTest()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        testing_support::NoPauses(doc->timing);
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        // A window of its own, so that a resize reaches it at once.
        holder = std::make_unique<OverViewProbe>();
        view = holder.get();
        view->Create(nullptr, QRect(0, 0, kWidth, kHeight), 5, &context);
        view->OnInitialUpdate();
    }
    ~InvOverViewTest() override
    {
        holder.reset();
        document.reset();
    }

    // An inverter on COM port 1 with one sample of the given mode.
    InvRecord* AddInverter(const std::string& serial, uint8_t linkState = kLinkOnline, uint16_t mode = kModeNormal)
    {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(inv);
        platform::CopyField(inv.model, "PV-5000");
        platform::CopyField(inv.serial, serial);
        inv.linkState = linkState;
        inv.samples[0].mode = mode;
        inv.openFault.code = mode;
        inv.sampleCount = 1;
        inv.writeIndex = 1;
        inv.answered = 1;
        doc->portInverters[0][doc->portInverterCount[0]++] = &inv;
        doc->treeNodeCount = doc->portInverterCount[0];
        return &inv;
    }
    void AddInverters(int n)
    {
        for (int i = 0; i < n; ++i)
            AddInverter("SN" + std::to_string(1000 + i));
    }

    static COLORREF Pixel(const QImage& image, int x, int y)
    {
        const QRgb c = image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    // A point of tile k's body below its value lines.
    static COLORREF Body(const QImage& image, int k)
    {
        return Pixel(image, k % 5 * kTileW + 100, k / 5 * kTileH + 140);
    }
    // A point of tile k's title band right of its title.
    static COLORREF Band(const QImage& image, int k)
    {
        return Pixel(image, k % 5 * kTileW + 170, k / 5 * kTileH + 12);
    }
    static QPoint Centre(int k) { return QPoint(k % 5 * kTileW + 100, k / 5 * kTileH + 75); }

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<OverViewProbe> holder;
    OverViewProbe* view = nullptr;
};

TEST_F(InvOverViewTest, TileColoursFollowSamplesLinkAndOpenFaultMode)
{
    struct Case {
        uint8_t link;
        uint16_t mode;
        int samples;
        COLORREF color;
    };
    const Case cases[] = {
        {kLinkOnline, kModeWait, 1, CInvOverView::kGrey},
        {kLinkOnline, kModeNormal, 1, CInvOverView::kGreen},
        {kLinkOnline, kModeFault, 1, CInvOverView::kRed},
        {kLinkOnline, kModePermanentFault, 1, CInvOverView::kRed},
        {kLinkOnline, 7, 1, CInvOverView::kNearWhite},
        {kLinkOffline, kModeNormal, 1, CInvOverView::kGrey},
        {kLinkRemoved, kModeFault, 1, CInvOverView::kGrey},
        {kLinkOnline, kModeNormal, 0, CInvOverView::kGrey},
    };
    std::vector<InvRecord*> records;
    for (const Case& c : cases) {
        InvRecord* inv = AddInverter("SN" + std::to_string(records.size()), c.link, c.mode);
        inv->sampleCount = c.samples;
        inv->lastFaultMode = 2;
        records.push_back(inv);
    }

    const QImage image = view->DrawOverview();

    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    for (size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Body(image, int(k)), cases[k].color);
        // Title band of an unselected tile: the tile colour; the line under it: the border grey.
        EXPECT_EQ(Band(image, int(k)), cases[k].color);
        EXPECT_EQ(Pixel(image, int(k) % 5 * kTileW + 100, int(k) / 5 * kTileH + 25), CInvOverView::kBorder);
    }
    // Between two tiles the border; where no tile is, the plain background.
    EXPECT_EQ(Pixel(image, kTileW - 1, 60), CInvOverView::kBorder);
    EXPECT_EQ(Body(image, 8), CInvOverView::kBackground);
    EXPECT_EQ(Body(image, 19), CInvOverView::kBackground);
    // A record seen not online forgets its open fault mode; the others keep it.
    EXPECT_EQ(records[5]->lastFaultMode, 0);
    EXPECT_EQ(records[6]->lastFaultMode, 0);
    EXPECT_EQ(records[2]->lastFaultMode, 2);
}

TEST_F(InvOverViewTest, SelectedTileHasTheBlackTitleBand)
{
    AddInverters(3);
    doc->inverters[1].selected = 1;

    const QImage image = view->DrawOverview();

    EXPECT_EQ(Band(image, 0), CInvOverView::kGreen);
    EXPECT_EQ(Band(image, 1), RGB(0, 0, 0));
    EXPECT_EQ(Body(image, 1), CInvOverView::kGreen);
    EXPECT_EQ(Band(image, 2), CInvOverView::kGreen);
}

TEST_F(InvOverViewTest, TilesOnlyForTheDevicesTheTreeHasCounted)
{
    AddInverters(3);
    doc->treeNodeCount = 2;

    const QImage image = view->DrawOverview();

    EXPECT_EQ(view->DeviceCount(), 2);
    EXPECT_EQ(Body(image, 1), CInvOverView::kGreen);
    EXPECT_EQ(Body(image, 2), CInvOverView::kBackground);
}

TEST_F(InvOverViewTest, ChannelTextsFollowTheirFormatsAndNotAvailableRules)
{
    InvRecord* inv = AddInverter("SN1");
    InvSample& s = inv->samples[0];
    s.temperature = -25;
    s.Iac = 123;
    s.Vac = 2301;
    s.Fac = 5003;
    s.Pac = 60000;  // read unsigned
    s.warningCode = 3;
    s.ETotal = 4000000123u;
    s.EToday = 1234;
    s.hTotal = 98765;
    s.errorBits = 0;
    s.Vpv1 = 3500;
    s.Ipv1 = 45;
    s.Vpv2 = 0;
    s.Ipv3 = 12;
    inv->samples3P[0] = {{101, 102, 0}, {2301, 2302, 2303}, {}, {}, {}};

    auto text = [&](int index) { return CInvOverView::FormatChannelValue(index, *inv, nullptr, kLangEnglish); };
    EXPECT_EQ(text(0), "-2.5 °C");
    EXPECT_EQ(text(1), "12.3 A");
    EXPECT_EQ(text(2), "230.1 V");
    EXPECT_EQ(text(3), "50.03 Hz");
    EXPECT_EQ(text(4), "60000 W");
    EXPECT_EQ(text(5), GetInvStateText(3));
    EXPECT_EQ(text(6), "400000012.3 kWh");
    EXPECT_EQ(text(7), "12.34 kWh");
    EXPECT_EQ(text(8), "98765 h");
    EXPECT_EQ(text(9), "Normal");
    EXPECT_EQ(text(10), std::string(16, ' '));
    EXPECT_EQ(text(11), "350.0 V");
    EXPECT_EQ(text(12), "NA V");
    EXPECT_EQ(text(14), "4.5 A");
    EXPECT_EQ(text(15), "NA A");
    EXPECT_EQ(text(17), "1575 W");  // 45 x 3500 / 100
    EXPECT_EQ(text(18), "NA W");   // no voltage
    EXPECT_EQ(text(19), "NA W");   // current but no voltage
    // Single phase: the per-phase channels are not available.
    EXPECT_EQ(text(20), "NA A");
    EXPECT_EQ(text(23), "NA V");
    // Without a sensor sample the sensor channels are not available.
    EXPECT_EQ(text(26), "NA ℃");
    EXPECT_EQ(text(28), "NA W/m^2");
    // Past the table: blanks.
    EXPECT_EQ(text(30), std::string(16, ' '));
    EXPECT_EQ(text(255), std::string(16, ' '));

    s.temperature = -5;
    EXPECT_EQ(text(0), "-0.5 °C");
    s.temperature = 253;
    EXPECT_EQ(text(0), "25.3 °C");
    s.EToday = 5;
    EXPECT_EQ(text(7), "0.05 kWh");
    s.errorBits = 0x6;
    EXPECT_EQ(text(10), GetErrorBitText(0x2, kLangEnglish));
    s.mode = kModeFault;
    EXPECT_EQ(CInvOverView::FormatChannelValue(9, *inv, nullptr, kLangChinese), GetInvModeText(kModeFault, kLangChinese));

    // Three-phase: Iac and Vac are phase 1 of the block; a phase at 0 is not available.
    inv->threePhase = 1;
    EXPECT_EQ(text(1), "10.1 A");
    EXPECT_EQ(text(2), "230.1 V");
    EXPECT_EQ(text(21), "10.2 A");
    EXPECT_EQ(text(22), "NA A");
    EXPECT_EQ(text(25), "230.3 V");

    // Offline: live values are not available, energies and hours still show.
    inv->linkState = kLinkOffline;
    EXPECT_EQ(text(0), "NA °C");
    EXPECT_EQ(text(1), "NA A");
    EXPECT_EQ(text(3), "NA Hz");
    EXPECT_EQ(text(4), "NA W");
    EXPECT_EQ(text(5), "NA ");
    EXPECT_EQ(text(6), "400000012.3 kWh");
    EXPECT_EQ(text(8), "98765 h");
    EXPECT_EQ(text(9), "Disconnect");
    EXPECT_EQ(text(10), std::string(16, ' '));
    EXPECT_EQ(text(21), "NA A");
}

TEST_F(InvOverViewTest, SensorChannelsComeFromTheNewestSampleOfTheInvertersDlu)
{
    InvRecord* inv = AddInverter("SN-D");
    InvRecord* other = AddInverter("SN-P");
    DluRecord& dlu = doc->dlus[doc->dluCount++];
    dlu.inverters[1] = inv;
    dlu.inverterCount = 2;
    EXPECT_EQ(view->GetDluSensorSample("SN-D"), nullptr);  // ring still empty

    dlu.sensors[599] = {CTime(1000), 850, -9999, -75, 215};
    dlu.sensors[0] = {CTime(2000), -9999, 640, 215, -9999};
    dlu.sensorCount = 600;
    dlu.sensorWriteIndex = 0;  // newest wraps to 599
    const SensorSample* sensor = view->GetDluSensorSample("SN-D");
    ASSERT_EQ(sensor, &dlu.sensors[599]);
    EXPECT_EQ(view->GetDluSensorSample("SN-P"), nullptr);

    auto text = [&](int index) { return CInvOverView::FormatChannelValue(index, *inv, sensor, kLangEnglish); };
    EXPECT_EQ(text(26), "-7.5 ℃");
    EXPECT_EQ(text(27), "21.5 ℃");
    EXPECT_EQ(text(28), "850 W/m^2");
    EXPECT_EQ(text(29), "NA W/m^2");
    // Sensor values do not depend on the inverter's link.
    inv->linkState = kLinkOffline;
    EXPECT_EQ(text(28), "850 W/m^2");
    (void)other;
}

// A title is cut by the room of its tile, never by a count of bytes.
TEST_F(InvOverViewTest, TitlesAreAliasOrSerialCutToTheTilesRoom)
{
    InvRecord* inv = AddInverter("");
    EXPECT_EQ(CInvOverView::TileTitle(*inv), "");
    std::memcpy(inv->serial, "SERIAL-0123456789", 16);  // a full field has no terminator
    EXPECT_EQ(CInvOverView::TileTitle(*inv), "SERIAL-012345678");
    const int x = 10, right = kTileW - 5;
    const struct {
        const char* alias;
        bool whole;
    } cases[] = {
        {"S\u00fcd Dach 3", true},
        {"Ost-Dach-Reihe-S\u00fcd", true},
        {"\u5357\u5c4b\u9876\u4e00\u53f7", true},
        {"A\u5357\u5c4b\u9876\u4e00\u53f7", true},
        {"\u5357\u5c4b\u9876\u4e00\u53f7\u5357\u5c4b\u9876\u4e00", true},
        {"WWWWWWWWWWWWWWWWWWW", false},
    };
    for (const auto& c : cases) {
        platform::CopyLegacyField(inv->alias, c.alias);
        ASSERT_EQ(CInvOverView::TileTitle(*inv), c.alias);
        const QString alias = QString::fromUtf8(c.alias);
        const QString shown = tile::FitTitle(tile::TitleFont(), alias, x, right);
        EXPECT_LE(QFontMetrics(tile::TitleFont()).horizontalAdvance(shown), right - tile::kEdgeGap - x) << c.alias;
        if (c.whole) {
            EXPECT_EQ(shown, alias);
        } else {
            // Cut between two characters, and said so.
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << c.alias;
            EXPECT_TRUE(alias.startsWith(shown.chopped(1))) << c.alias;
            EXPECT_GT(shown.size(), 1) << c.alias;
        }
    }
}

TEST_F(InvOverViewTest, TwentyDevicesFitOnePageAndTheTwentyFirstNeedsAScroll)
{
    AddInverters(20);
    view->DrawOverview();
    EXPECT_FALSE(view->ScrollBar()->isEnabled());
    EXPECT_EQ(view->TopRow(), 0);

    AddInverter("SN-21")->openFault.code = kModeFault;
    QImage image = view->DrawOverview();
    EXPECT_TRUE(view->ScrollBar()->isEnabled());
    EXPECT_EQ(view->ScrollBar()->minimum(), 0);
    EXPECT_EQ(view->ScrollBar()->maximum(), 4);
    EXPECT_EQ(Body(image, 19), CInvOverView::kGreen);

    view->OnVScroll(CInvOverView::SB_LINEDOWN, 0);
    image = view->DrawOverview();
    EXPECT_EQ(view->TopRow(), 1);
    EXPECT_EQ(view->ScrollBar()->value(), 1);
    // The 21st stands alone on the last row shown.
    EXPECT_EQ(Body(image, 15), CInvOverView::kRed);
    EXPECT_EQ(Body(image, 16), CInvOverView::kBackground);

    struct Step {
        int code, pos, top;
    };
    for (const Step& step : {Step{CInvOverView::SB_PAGEDOWN, 0, 4}, Step{CInvOverView::SB_LINEDOWN, 0, 4},
                             Step{CInvOverView::SB_PAGEUP, 0, 0}, Step{CInvOverView::SB_LINEUP, 0, 0},
                             Step{CInvOverView::SB_THUMBTRACK, 3, 3}, Step{CInvOverView::SB_ENDSCROLL, 0, 3},
                             Step{CInvOverView::SB_THUMBPOSITION, 9, 4}, Step{CInvOverView::SB_TOP, 0, 0},
                             Step{CInvOverView::SB_BOTTOM, 0, 4}}) {
        view->OnVScroll(step.code, step.pos);
        EXPECT_EQ(view->TopRow(), step.top) << step.code;
    }
    // The bar's own arrows move a row.
    view->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view->TopRow(), 3);
    EXPECT_EQ(view->ScrollBar()->value(), 3);
}

TEST_F(InvOverViewTest, ClickMakesTheTilesInverterCurrentAndMarked)
{
    AddInverters(7);
    InvRecord* treePick = &doc->inverters[0];
    treePick->selected = 1;
    doc->currentInverter = treePick;
    view->DrawOverview();

    QTest::mouseClick(view, Qt::LeftButton, {}, Centre(6));

    EXPECT_EQ(doc->currentInverter, &doc->inverters[6]);
    EXPECT_EQ(view->SelectedRecord(), &doc->inverters[6]);
    EXPECT_EQ(doc->inverters[6].selected, 1u);
    EXPECT_EQ(treePick->selected, 0u);

    view->OnLButtonDown(Centre(2));
    EXPECT_EQ(doc->currentInverter, &doc->inverters[2]);
    EXPECT_EQ(doc->inverters[6].selected, 0u);
    EXPECT_EQ(doc->inverters[2].selected, 1u);
}

TEST_F(InvOverViewTest, ClicksBesideTheTilesAreIgnored)
{
    AddInverters(7);
    // Before the first paint the tiles have no size.
    view->OnLButtonDown(Centre(0));
    view->OnLButtonDblClk(Centre(0));
    EXPECT_EQ(doc->currentInverter, nullptr);

    view->DrawOverview();
    const QPoint ignored[] = {
        {kWidth - 10, 75},           // scroll bar strip
        {kWidth - 19, 75},           // right of the fifth column
        {100, 4 * kTileH + 1},       // below the last row (600 / 4 leaves no rest here)
        {100, kHeight + 40},         // outside
        {-5, 75},
        Centre(8),                   // a place without a device
    };
    for (const QPoint& p : ignored) {
        view->OnLButtonDown(p);
        view->OnLButtonDblClk(p);
        EXPECT_EQ(doc->currentInverter, nullptr) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(view->opened.empty());
}

TEST_F(InvOverViewTest, DoubleClickOpensTheFullViewOfTheTile)
{
    AddInverters(21);
    view->DrawOverview();
    view->OnVScroll(CInvOverView::SB_LINEDOWN, 0);

    QTest::mouseDClick(view, Qt::LeftButton, {}, Centre(15));

    ASSERT_EQ(view->opened.size(), 1u);
    EXPECT_EQ(view->opened[0], &doc->inverters[20]);
}

TEST_F(InvOverViewTest, DoubleClickShowsTheFullViewDialogOfThatInverter)
{
    AddInverters(3);
    view->DrawOverview();
    view->showDialog = true;
    QString caption, serial;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            caption = modal->windowTitle();
            for (auto* label : modal->findChildren<QLabel*>())
                if (unsigned(CWnd::GetDlgCtrlID(label)) == IDC_FV_SERIAL)
                    serial = label->text();
            static_cast<QDialog*>(modal)->reject();
        }
    });

    QTest::mouseDClick(view, Qt::LeftButton, {}, Centre(2));
    QApplication::processEvents();  // a watch that found no dialog runs here, not later

    EXPECT_EQ(caption, "Inverter Full View");
    EXPECT_EQ(serial, "SN1002");
}

TEST_F(InvOverViewTest, SelectionMadeElsewhereScrollsItsRowToTheTopOnce)
{
    AddInverters(40);
    view->DrawOverview();
    doc->inverters[27].selected = 1;

    view->FollowSelection();
    EXPECT_EQ(view->TopRow(), 5);
    EXPECT_EQ(view->SelectedRecord(), &doc->inverters[27]);
    const QImage image = view->DrawOverview();
    EXPECT_EQ(Band(image, 2), RGB(0, 0, 0));
    EXPECT_EQ(Band(image, 3), CInvOverView::kGreen);

    // The user scrolls away; the same selection does not pull the page back.
    view->OnVScroll(CInvOverView::SB_TOP, 0);
    view->FollowSelection();
    EXPECT_EQ(view->TopRow(), 0);

    // A mark on a visible tile does not scroll.
    doc->inverters[27].selected = 0;
    doc->inverters[12].selected = 1;
    view->FollowSelection();
    EXPECT_EQ(view->TopRow(), 0);
    EXPECT_EQ(view->SelectedRecord(), &doc->inverters[12]);
}

TEST_F(InvOverViewTest, BackgroundPictureIsStretchedToTheClientAndAgainAfterAResize)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x40, 0xC0));
    ASSERT_TRUE(picture.save("sky.png"));
    doc->overviewBackground = "sky.png";
    AddInverter("SN1");

    QImage image = view->DrawOverview();
    const COLORREF sky = RGB(0x20, 0x40, 0xC0);
    EXPECT_EQ(Body(image, 4), sky);
    EXPECT_EQ(Pixel(image, kWidth - 25, kHeight - 1), sky);
    EXPECT_EQ(Body(image, 0), CInvOverView::kGreen);

    view->resize(1400, 800);
    image = view->DrawOverview();
    ASSERT_EQ(image.size(), QSize(1400, 800));
    EXPECT_EQ(Pixel(image, 1370, 790), sky);
    EXPECT_EQ(view->ScrollBar()->geometry(), QRect(1380, 0, 20, 800));

    // A picture that cannot be loaded leaves the plain background.
    doc->overviewBackground = "missing.png";
    image = view->DrawOverview();
    EXPECT_EQ(Pixel(image, 1370, 790), CInvOverView::kBackground);
}

} // namespace

namespace {

// Counts the paints that reach a widget and the region of the last.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

TEST_F(InvOverViewTest, PaintTickRedrawsOnlyChangedTilesAsAWholePaintWould)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x40, 0xC0));
    ASSERT_TRUE(picture.save("sky.png"));
    doc->overviewBackground = "sky.png";
    AddInverters(14);
    for (int i = 0; i < 14; ++i) {
        doc->inverters[i].overviewChannelCount = 3;
        for (int c = 0; c < 3; ++c)
            doc->inverters[i].overviewChannels[c] = static_cast<uint8_t>(4 + c);
    }
    doc->inverters[2].selected = 1;
    // The test runs the ticks itself: on a loaded machine the view's own
    // timers would add paints of their own between the steps.
    view->KillTimer(CInvOverView::kPaintTimer);
    view->KillTimer(CInvOverView::kFollowTimer);
    view->show();
    // The paints that showing brings may come in late on a loaded machine:
    // all of them are over before counting starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    PaintCounter counter;
    view->installEventFilter(&counter);
    view->DrawOverview();
    ASSERT_TRUE(testing_support::LetTimersFire());
    const int paintsBefore = counter.paints;

    // Nothing new: the tick neither draws nor asks for a paint.
    view->RepaintChangedTiles();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, paintsBefore);

    // A new value, a link lost (a tile on the right edge), the mark moved.
    doc->inverters[6].samples[0].Pac = 4321;
    doc->inverters[4].linkState = kLinkOffline;
    doc->inverters[2].selected = 0;
    doc->inverters[13].selected = 1;
    view->RepaintChangedTiles();
    const QImage ticked = view->Canvas().copy();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, paintsBefore + 1);
    QRegion tiles;
    for (int k : {2, 4, 6, 13})
        tiles += QRect(k % 5 * kTileW, k / 5 * kTileH, kTileW, kTileH);
    EXPECT_EQ(counter.region, tiles);

    // The same picture as a whole paint of the page.
    const QImage whole = view->DrawOverview();
    ASSERT_EQ(ticked.size(), whole.size());
    EXPECT_TRUE(ticked == whole);
    EXPECT_EQ(Body(whole, 4), CInvOverView::kGrey);
    EXPECT_EQ(Band(whole, 13), RGB(0, 0, 0));

    // Most of the page new, neighbours side by side and one above the other.
    for (int i : {0, 1, 5, 6, 7, 8, 9, 10, 11})
        doc->inverters[i].samples[0].Pac = static_cast<uint16_t>(100 + i);
    view->RepaintChangedTiles();
    const QImage ticked2 = view->Canvas().copy();
    EXPECT_TRUE(ticked2 == view->DrawOverview());
}

} // namespace
