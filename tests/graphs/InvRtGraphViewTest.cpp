// The real-time graph drawn into an image for a document filled by hand:
// which panels appear, in which colours the curves run, an empty or unknown
// slot, a ring that wrapped, a time window of no length, and the selection
// dialog run from the right click.
#include "graphs/InvRtGraphView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>

#include "graphs/GraphInvSet.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"

namespace {

constexpr COLORREF kBack = 0xD3D3D3, kPanel = 0xF5F5F5, kRed = 0x0000F0, kBlue = 0xFF0000;
constexpr int64_t kT0 = 1750000000;  // a summer day of 2025
const QSize kClient(800, 600);

COLORREF At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Rows of column x from y0 to y1 (exclusive) that hold colour.
std::vector<int> RowsOf(const QImage& image, int x, int y0, int y1, COLORREF colour)
{
    std::vector<int> rows;
    for (int y = y0; y < y1; ++y)
        if (At(image, x, y) == colour)
            rows.push_back(y);
    return rows;
}

// Columns of the rectangle that hold colour somewhere.
int ColumnsWith(const QImage& image, int x0, int x1, int y0, int y1, COLORREF colour)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += RowsOf(image, x, y0, y1, colour).empty() ? 0 : 1;
    return n;
}

class RtGraph : public ::testing::Test {
protected:
    RtGraph()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = new CInvRtGraphView;
        EXPECT_TRUE(view->Create(frame.get(), QRect(QPoint(0, 0), kClient), AFX_IDW_PANE_FIRST, &context));
    }

    // An inverter with count samples a minute apart from kT0; Pac = pac(k).
    template <class F>
    InvRecord& AddInverter(const char* serial, int count, F pac)
    {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        platform::CopyField(inv.serial, serial);
        inv.linkState = kLinkOnline;
        inv.sampleCount = count;
        for (int k = 0; k < count; ++k) {
            inv.samples[k].time = CTime(kT0 + 60 * k);
            inv.samples[k].Pac = uint16_t(pac(k));
            inv.samples[k].EToday = 100;
        }
        return inv;
    }
    void UseSlot(int n, const char* serial, int channel1, int channel2)
    {
        platform::CopyField(doc->graphInverters[n].serial, serial);
        doc->graphInverters[n].channel1 = channel1;
        doc->graphInverters[n].channel2 = channel2;
    }
    QImage Draw(QSize size = kClient)
    {
        CInvRtGraphView::Snapshot snap;
        {
            auto lock = doc->Lock();
            snap = CInvRtGraphView::TakeSnapshot(*doc);
        }
        return view->Render(size, snap);
    }

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvRtGraphView* view = nullptr;
};

TEST_F(RtGraph, NoSlotShowsOnlyTheBackground)
{
    const QImage image = Draw();
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(At(image, x, y), kBack) << x << "," << y;
}

TEST_F(RtGraph, SlotsZeroAndTwoGiveTwoPanelsWithSlotTwoBelow)
{
    AddInverter("UPPER", 50, [](int k) { return 100 + 10 * k; });
    AddInverter("LOWER", 50, [](int k) { return 100 + 10 * k; });
    UseSlot(0, "UPPER", 4, -1);   // Pac, first curve only
    UseSlot(2, "LOWER", -1, 4);   // Pac, second curve only
    const QImage image = Draw();

    const auto l = CInvRtGraphView::MakeLayout(kClient, 2);
    EXPECT_EQ(l.left, 70);
    EXPECT_EQ(l.right, 730);
    EXPECT_EQ(l.panelHeight, (600 - 30 + 1) / 2);
    const int mid = l.left + (l.right - l.left) * 3 / 8;  // between grid lines
    for (int p = 0; p < 2; ++p) {
        // Panel area, then the time row in the background colour.
        EXPECT_EQ(At(image, l.right + 1, l.PanelTop(p) + 5), kPanel) << p;
        EXPECT_EQ(At(image, l.right + 3, l.PanelTop(p) + 5), kBack) << p;
        EXPECT_EQ(At(image, mid, l.PlotBottom(p) + 25), kBack) << p;
    }
    // The upper panel has the red curve alone, the lower the blue one alone.
    const int upperTop = l.PanelTop(0), upperBottom = l.PlotBottom(0);
    const int lowerTop = l.PanelTop(1), lowerBottom = l.PlotBottom(1);
    EXPECT_GT(ColumnsWith(image, l.left + 50, l.right, upperTop, upperBottom, kRed), 500);
    EXPECT_EQ(ColumnsWith(image, l.left + 50, l.right, upperTop, upperBottom, kBlue), 0);
    EXPECT_GT(ColumnsWith(image, l.left + 50, l.right, lowerTop, lowerBottom, kBlue), 500);
    EXPECT_EQ(ColumnsWith(image, l.left + 50, l.right, lowerTop, lowerBottom, kRed), 0);
    // A rising curve: lower on the left than on the right.
    EXPECT_GT(RowsOf(image, l.left + 60, upperTop, upperBottom, kRed).front(),
              RowsOf(image, l.right - 20, upperTop, upperBottom, kRed).front());
    // Value texts on the curve's side: red left of the upper panel, blue right of the lower.
    EXPECT_GT(ColumnsWith(image, 0, l.left, upperTop - 18, upperBottom, kRed), 0);
    EXPECT_GT(ColumnsWith(image, l.right + 1, kClient.width(), lowerTop - 18, lowerBottom, kBlue), 0);
    EXPECT_EQ(ColumnsWith(image, l.right + 3, kClient.width(), upperTop - 18, upperBottom, kBlue), 0);
}

TEST_F(RtGraph, TwoCurvesOfOnePanelInTheirColours)
{
    AddInverter("ONE", 30, [](int k) { return k % 2 ? 900 : 100; });
    UseSlot(1, "ONE", 4, 7);  // Pac red, E-Today blue
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 1);
    EXPECT_GT(ColumnsWith(image, l.left + 50, l.right, l.top, l.PlotBottom(0), kRed), 500);
    EXPECT_GT(ColumnsWith(image, l.left + 50, l.right, l.top, l.PlotBottom(0), kBlue), 500);
}

TEST_F(RtGraph, TimeLabelsFromFiveSamplesOn)
{
    AddInverter("FOUR", 4, [](int) { return 500; });
    AddInverter("FIVE", 5, [](int) { return 500; });
    UseSlot(0, "FOUR", 4, -1);
    UseSlot(1, "FIVE", 4, -1);
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 2);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(ColumnsWith(image, l.left + 30, l.right, l.PlotBottom(p) + 2, l.PlotBottom(p) + 10, kBlue) > 0, p == 1)
            << p;
}

TEST_F(RtGraph, UnknownInverterKeepsItsPanelEmpty)
{
    AddInverter("KNOWN", 20, [](int) { return 500; });
    UseSlot(0, "GONE", 4, 7);
    UseSlot(1, "KNOWN", 4, -1);
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 2);
    // The unknown slot keeps its place and draws nothing but its grid.
    EXPECT_EQ(ColumnsWith(image, 0, kClient.width(), 0, l.PanelTop(1) - 20, kRed), 0);
    EXPECT_EQ(ColumnsWith(image, 0, kClient.width(), 0, l.PanelTop(1) - 20, kBlue), 0);
    EXPECT_GT(ColumnsWith(image, l.left + 50, l.right, l.PanelTop(1), l.PlotBottom(1), kRed), 500);
}

TEST_F(RtGraph, OneSampleShowsCaptionButNoCurveOrAxis)
{
    AddInverter("SINGLE", 1, [](int) { return 500; });
    UseSlot(0, "SINGLE", 4, 7);
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 1);
    EXPECT_EQ(ColumnsWith(image, 0, kClient.width(), 0, kClient.height(), kRed), 0);
    // The caption, blue, at the panel's lower left corner only.
    EXPECT_GT(ColumnsWith(image, l.left + 5, l.left + 80, l.PlotBottom(0) - 14, l.PlotBottom(0), kBlue), 0);
    EXPECT_EQ(ColumnsWith(image, l.left + 200, kClient.width(), 0, kClient.height(), kBlue), 0);
}

TEST_F(RtGraph, WrappedRingStartsAtTheWriteIndex)
{
    // 600 samples; the oldest sits at the write index 100. The older half
    // reads 0 W, the newer half 1000 W.
    InvRecord& inv = AddInverter("WRAP", 600, [](int) { return 0; });
    inv.writeIndex = 100;
    for (int age = 0; age < 600; ++age) {
        InvSample& s = inv.samples[(100 + age) % 600];
        s.time = CTime(kT0 + 60 * age);
        s.Pac = age < 300 ? 0 : 1000;
    }
    UseSlot(0, "WRAP", 4, -1);
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 1);
    const int middle = l.top + (l.PlotBottom(0) - l.top) / 2;
    const auto leftRows = RowsOf(image, l.left + 10, l.top, l.PlotBottom(0) + 1, kRed);
    const auto rightRows = RowsOf(image, l.right - 10, l.top, l.PlotBottom(0) + 1, kRed);
    ASSERT_FALSE(leftRows.empty());
    ASSERT_FALSE(rightRows.empty());
    EXPECT_GT(leftRows.front(), middle);   // old, low values on the left
    EXPECT_LT(rightRows.back(), middle);   // new, high values on the right
    // The step lies in the middle of the time axis.
    EXPECT_EQ(RowsOf(image, l.left + l.width / 4, l.top, middle, kRed).size(), 0u);
}

TEST_F(RtGraph, TimeWindowOfNoLengthPutsEveryPointAtTheLeftEdge)
{
    InvRecord& inv = AddInverter("SAME", 10, [](int k) { return 100 * k; });
    for (int k = 0; k < 10; ++k)
        inv.samples[k].time = CTime(kT0);
    UseSlot(0, "SAME", 4, -1);
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 1);
    EXPECT_GT(ColumnsWith(image, l.left - 1, l.left + 2, l.top, l.PlotBottom(0), kRed), 0);
    EXPECT_EQ(ColumnsWith(image, l.left + 3, l.right, l.top, l.PlotBottom(0), kRed), 0);
}

TEST(RtGraphMath, PositionsUse64BitArithmetic)
{
    const auto l = CInvRtGraphView::MakeLayout(QSize(1140, 400), 1);  // W = 1001
    const int64_t first = int64_t(4) << 32, span = 3000000000;         // products beyond 32 bits
    EXPECT_EQ(CInvRtGraphView::TimeX(l, first, first, span), l.left);
    EXPECT_EQ(CInvRtGraphView::TimeX(l, first + span, first, span), l.left + l.width);
    EXPECT_EQ(CInvRtGraphView::TimeX(l, first + span / 2, first, span), l.left + l.width / 2);
    EXPECT_EQ(CInvRtGraphView::TimeX(l, first + 99, first, 0), l.left);
    const int64_t h = l.panelHeight - 30;
    EXPECT_EQ(CInvRtGraphView::ValueY(l, 0, 2000000000, 0, 4000000001), l.top + h - h / 2);
}

TEST(RtGraphMath, ItemNamesStayInsideTheClientArea)
{
    const auto l = CInvRtGraphView::MakeLayout(QSize(800, 600), 1);  // right = 730
    const struct {
        int side, width, x;
    } cases[] = {{0, 40, 20}, {0, 200, 20}, {1, 50, 730}, {1, 70, 730}, {1, 100, 700}, {1, 2000, 70}};
    for (const auto& c : cases)
        EXPECT_EQ(CInvRtGraphView::ItemLabelX(l, c.side, c.width), c.x) << c.side << " " << c.width;
}

TEST(RtGraphMath, ChannelCodesAndOutOfRangeChannels)
{
    const struct {
        int channel, code;
    } cases[] = {{-1, -1}, {30, -1}, {9999, -1}, {-7, -1}, {0, 0},   {4, 11},
                 {7, 13},  {10, 12}, {20, 65},   {25, 194}, {26, 32}, {29, 35}};
    for (const auto& c : cases)
        EXPECT_EQ(CInvRtGraphView::ChannelCode(c.channel), c.code) << c.channel;
    EXPECT_TRUE(CInvRtGraphView::IsSensorCode(34));
    EXPECT_FALSE(CInvRtGraphView::IsSensorCode(11));
}

TEST_F(RtGraph, SensorItemWithoutDluEndsThePanelAfterItsAxis)
{
    AddInverter("NODLU", 20, [](int) { return 500; });
    UseSlot(0, "NODLU", 26, 4);  // Temp1 first, then Pac
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 1);
    EXPECT_GT(ColumnsWith(image, 0, l.left, 0, l.PlotBottom(0), kRed), 0);     // its axis texts
    EXPECT_EQ(ColumnsWith(image, l.right + 1, kClient.width(), 0, l.PlotBottom(0), kBlue), 0);
    EXPECT_EQ(ColumnsWith(image, l.left + 100, l.right, l.top, l.PlotBottom(0), kBlue), 0);
}

TEST_F(RtGraph, SensorCurveFromTheDluRingOfAnInverterWithAFullSerial)
{
    // 16 characters fill the field without a terminator; the alias follows.
    InvRecord& inv = AddInverter("X", 20, [](int) { return 500; });
    std::memcpy(inv.serial, "ABCDEFGHIJKLMNOP", 16);
    platform::CopyField(inv.alias, "Roof");
    DluRecord& dlu = doc->dlus[doc->dluCount++];
    platform::CopyField(dlu.serial, "DLU1");
    dlu.inUse = 1;
    dlu.inverters[0] = &doc->inverters[0];
    dlu.inverterCount = 1;
    dlu.sensorCount = 20;
    for (int k = 0; k < 20; ++k) {
        dlu.sensors[k].time = CTime(kT0 + 60 * k);
        dlu.sensors[k].irradiance1 = int16_t(k == 5 ? -9999 : 100 * k);
    }
    UseSlot(0, "ABCDEFGHIJKLMNOP", -1, 28);  // RAD1, second curve
    {
        auto lock = doc->Lock();
        EXPECT_EQ(CInvRtGraphView::TakeSnapshot(*doc).panels[0].caption, "Roof/ABCDEFGHIJKLMNOP");
    }
    const QImage image = Draw();
    const auto l = CInvRtGraphView::MakeLayout(kClient, 1);
    EXPECT_GT(ColumnsWith(image, l.left + 100, l.right, l.top, l.PlotBottom(0), kBlue), 500);
}

TEST_F(RtGraph, BufferFollowsTheClientSize)
{
    Draw(QSize(400, 300));
    EXPECT_EQ(view->Buffer().size(), QSize(400, 300));
    Draw(QSize(900, 700));
    EXPECT_EQ(view->Buffer().size(), QSize(900, 700));
}

class ScriptedRtGraphView : public CInvRtGraphView {
public:
    std::function<int(CGraphInvSet&)> script;

protected:
    int RunGraphInvSet(CGraphInvSet& dlg) override { return script(dlg); }
};

TEST_F(RtGraph, SelectionSavedOnOkAndBufferClearedEitherWay)
{
    AddInverter("B-INV", 3, [](int) { return 1; });
    AddInverter("A-INV", 3, [](int) { return 1; });
    auto* scripted = new ScriptedRtGraphView;
    CCreateContext context;
    context.m_pCurrentDoc = document.get();
    ASSERT_TRUE(scripted->Create(frame.get(), QRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST, &context));
    int answer = IDCANCEL;
    scripted->script = [&](CGraphInvSet& dlg) {
        dlg.InitDialog();
        dlg.Select(1056, 0);  // "A-INV", the first by serial
        dlg.Click(1060);
        if (answer == IDOK)
            dlg.PressEnter();
        else
            dlg.PressEscape();
        return dlg.GetResult();
    };
    scripted->OnGraphSetting();
    EXPECT_STREQ(doc->graphInverters[0].serial, "");
    EXPECT_EQ(scripted->Buffer().pixelColor(10, 10), QColor(Qt::white));

    answer = IDOK;
    scripted->OnGraphSetting();
    EXPECT_STREQ(doc->graphInverters[0].serial, "A-INV");
    EXPECT_EQ(doc->graphInverters[0].channel1, 4);
    EXPECT_EQ(doc->graphInverters[0].channel2, 7);
    EXPECT_EQ(doc->Profile().GetString("Graph Inverter", "Inverter 1 serno"), "A-INV");
}

} // namespace
