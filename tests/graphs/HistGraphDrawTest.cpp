// The history graphs drawn into their images and onto a printed page: the
// plot box, a curve in its colour with a gap where records are missing,
// the group's members in their colours, and the printed page.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include "graphs/InvGraphView.h"
#include "graphs/InvGrpGraphView.h"
#include "tests/graphs/HistGraphFixture.h"
#include "uikit/PrintJob.h"

using namespace histgraph_test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSerial = "A1234567";
constexpr COLORREF kBack = 0xD3D3D3, kPlot = 0xF5F5F5, kRed = 0x0000F0;

// Records every 3 minutes from 06:00 to 18:00 of 10 June 2025, none from
// 12:00 to 12:30.
std::vector<CTime> DayWithGap()
{
    std::vector<CTime> times;
    for (CTime t : Every(CTime(2025, 6, 10, 6, 0, 0), 180, 241))
        if (t < CTime(2025, 6, 10, 12, 0, 0) || t > CTime(2025, 6, 10, 12, 30, 0))
            times.push_back(t);
    return times;
}

void WriteHistory(const fs::path& root, const char* serial, const std::vector<CTime>& times)
{
    const fs::path data = CHistoryFile::DataPath(root, kPeriodDaily, SerialBytesOfText(serial));
    WriteRecords(root, data, times);
    ASSERT_TRUE(CHistoryIndex::Write(CRecordFile::IndexPath(data), IndexOf(kPeriodDaily, times)));
}

class InvGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteHistory(host.doc->RootDir(), kSerial, DayWithGap());
        host.view->SetDevice(kSerial);
        host.view->Settings().start = CTime(2025, 6, 3, 0, 0, 0);
        host.view->Settings().end = CTime(2025, 6, 10, 20, 0, 0);
    }
    const QImage& Draw()
    {
        host.view->SetGraphRect(70, 40, 830, 364);
        host.view->Reload(true);
        return host.view->Buffer();
    }
    ViewHost<CInvGraphView> host;
};

TEST_F(InvGraph, CurveInThePlotWithAGap)
{
    const QImage& image = Draw();
    ASSERT_EQ(host.view->RecordCount(), 230);
    // The plot box and the background around it.
    EXPECT_EQ(At(image, 75, 45), kPlot);
    EXPECT_EQ(At(image, 825, 358), kPlot);
    EXPECT_EQ(At(image, 60, 200), kBack);
    EXPECT_EQ(At(image, 500, 380), kBack);
    // Pac rises with the record number, so the red curve climbs from the
    // bottom left to the top right of the plot and never leaves it.
    const auto columns = ColumnsWith(image, 70, 832, 40, 364, kRed);
    ASSERT_FALSE(columns.empty());
    EXPECT_LE(columns.front(), 76);
    EXPECT_GE(columns.back(), 825);
    EXPECT_TRUE(ColumnsWith(image, 70, 832, 366, 420, kRed).empty());
    // 12:00 to 12:30 of 06:00 to 18:00 is x 450 to 482 of the 761-wide plot.
    const auto gap = ColumnsWith(image, 455, 478, 45, 360, kRed);
    EXPECT_TRUE(gap.empty()) << gap.size();
    EXPECT_FALSE(ColumnsWith(image, 430, 450, 45, 360, kRed).empty());
    EXPECT_FALSE(ColumnsWith(image, 485, 505, 45, 360, kRed).empty());
    EXPECT_EQ(host.view->Extreme(0), 100 + 229);
}

TEST_F(InvGraph, NothingToDrawLeavesTheEmptyPlot)
{
    host.view->SetDevice("B0000000");
    const QImage& image = Draw();
    EXPECT_EQ(At(image, 75, 45), kPlot);
    EXPECT_TRUE(ColumnsWith(image, 70, 832, 40, 364, kRed).empty());
}

TEST_F(InvGraph, KeysStepItemsScaleAndEntries)
{
    CHistGraphView::KeyState leftCtrl;
    leftCtrl.ctrl = leftCtrl.leftCtrl = true;
    host.view->Settings().firstItem = 74;
    host.view->OnKeyDown(40, leftCtrl);
    EXPECT_EQ(host.view->Settings().firstItem, 1);
    host.view->OnKeyDown(40, leftCtrl);
    EXPECT_EQ(host.view->Settings().firstItem, 65);
    CHistGraphView::KeyState rightCtrl;
    rightCtrl.ctrl = rightCtrl.rightCtrl = true;
    host.view->Settings().secondItem = 1;
    host.view->OnKeyDown(38, rightCtrl);
    host.view->OnKeyDown(38, rightCtrl);
    EXPECT_EQ(host.view->Settings().secondItem, 0);
    CHistGraphView::KeyState shift;
    shift.shift = true;
    host.view->OnKeyDown(38, shift);
    EXPECT_EQ(host.view->Settings().scale, 0);
    host.view->OnKeyDown(40, shift);
    EXPECT_EQ(host.view->Settings().scale, 1);
    EXPECT_EQ(host.view->CurrentEntry(), -1);
}

TEST_F(InvGraph, PrintedPage)
{
    host.view->SetGraphRect(70, 40, 830, 364);
    // The page in logical units: the plot at (700, 900) - (4200, 4000).
    const QImage page = PrintJob::RenderPage(QSize(PrintJob::kPageWidth, PrintJob::kPageHeight), 0,
                                             [&](CDC& dc, int) {
                                                 host.view->PrintPage(dc);
                                                 return false;
                                             });
    EXPECT_EQ(At(page, 710, 910), 0xBCBCBC);
    EXPECT_EQ(At(page, 4190, 3990), 0xBCBCBC);
    EXPECT_EQ(At(page, 690, 2000), 0xFFFFFF);
    EXPECT_EQ(At(page, 2000, 4300), 0xFFFFFF);
    EXPECT_FALSE(ColumnsWith(page, 700, 4200, 900, 4000, 0x0000C8).empty());
    // The screen rectangle is back after printing.
    EXPECT_EQ(host.view->GraphRect(), QRect(QPoint(70, 40), QPoint(830, 364)));

    const QString pdf = QStringLiteral("graph.pdf");
    ASSERT_TRUE(PrintJob::PrintToPdf(pdf, [&](CDC& dc, int) {
        host.view->PrintPage(dc);
        return false;
    }));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    const auto match = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(text);
    ASSERT_TRUE(match.hasMatch());
    QPrinter printer(QPrinter::HighResolution);
    const QSizeF points = printer.pageLayout().fullRectPoints().size();
    EXPECT_NEAR(match.captured(1).toDouble(), points.width(), 1.0);
    EXPECT_NEAR(match.captured(2).toDouble(), points.height(), 1.0);
    EXPECT_EQ(text.count(QStringLiteral("/Type /Page\n")) + text.count(QStringLiteral("/Type /Page\r")) +
                  text.count(QStringLiteral("/Type /Page ")),
              1);
}

TEST(GrpGraph, MembersInTheirColours)
{
    ViewHost<CInvGrpGraphView> host(QSize(900, 420));
    CCorvantaDoc& doc = *host.doc;
    const char* serials[3] = {"S0000001", "S0000002", "S0000003"};
    for (int i = 0; i < 3; ++i) {
        InvRecord& inv = doc.inverters[doc.inverterCount++];
        platform::CopyField(inv.serial, serials[i]);
    }
    // The first two have history for 10 June; the third none; a fourth is unknown.
    WriteHistory(doc.RootDir(), serials[0], DayWithGap());
    WriteHistory(doc.RootDir(), serials[1], Every(CTime(2025, 6, 10, 9, 0, 0), 300, 50));
    host.view->SetMembers("G1", {serials[0], serials[1], serials[2], "NOPE"});
    host.view->OnInitialUpdate();
    host.view->SetPeriodStart(CTime(2025, 6, 10, 0, 0, 0));
    host.view->SetGraphRect(70, 40, 730, 364);
    host.view->Refresh();
    const QImage& image = host.view->Buffer();
    EXPECT_EQ(At(image, 75, 45), kPlot);
    EXPECT_FALSE(ColumnsWith(image, 70, 732, 40, 364, CInvGrpGraphView::MemberColour(0)).empty());
    EXPECT_FALSE(ColumnsWith(image, 70, 732, 40, 364, CInvGrpGraphView::MemberColour(1)).empty());
    // The second member runs from 09:00 to 13:05 only.
    EXPECT_TRUE(ColumnsWith(image, 500, 728, 40, 364, CInvGrpGraphView::MemberColour(1)).empty());
    // The axis takes the highest Pac of both members.
    EXPECT_GE(host.view->GroupMax(), 100 + 229);
    EXPECT_TRUE(host.view->CheckBox(0)->isEnabled());
    EXPECT_FALSE(host.view->CheckBox(3)->isEnabled());
    EXPECT_EQ(host.view->CheckBox(3)->text(), QStringLiteral("NOPE"));
    EXPECT_TRUE(host.view->CheckBox(4)->isHidden());
    EXPECT_FALSE(host.view->CheckBox(4)->isChecked());
    // On paper the plot lies at (480, 900) - (3900, 4000) of the logical page.
    const QImage page = PrintJob::RenderPage(QSize(PrintJob::kPageWidth, PrintJob::kPageHeight), 0,
                                             [&](CDC& dc, int) {
                                                 host.view->PrintPage(dc);
                                                 return false;
                                             });
    EXPECT_EQ(At(page, 490, 910), 0xBCBCBC);
    EXPECT_EQ(At(page, 3890, 3990), 0xBCBCBC);
    EXPECT_EQ(At(page, 470, 2000), 0xFFFFFF);
    EXPECT_FALSE(ColumnsWith(page, 480, 3900, 900, 4000, CInvGrpGraphView::MemberColour(0)).empty());
    EXPECT_EQ(host.view->GraphRect(), QRect(QPoint(70, 40), QPoint(730, 364)));
    // Unchecking the first member takes its curve away.
    host.view->OnCheck(0);
    host.view->Refresh();
    EXPECT_TRUE(ColumnsWith(host.view->Buffer(), 70, 732, 40, 364, CInvGrpGraphView::MemberColour(0)).empty());
}

TEST(GrpGraph, PrevAndNextStayWithinTheDates)
{
    ViewHost<CInvGrpGraphView> host;
    CInvGrpGraphView& view = *host.view;
    view.Settings().start = CTime(2025, 3, 24, 0, 0, 0);
    view.Settings().end = CTime(2025, 3, 31, 12, 0, 0);
    view.SetPeriodStart(CTime(2025, 3, 31, 0, 0, 0));
    // Day by day over the clock change, down to the start and no further.
    for (int day = 30; day >= 24; --day) {
        view.OnPrev();
        EXPECT_EQ(view.PeriodStart(), CTime(2025, 3, day, 0, 0, 0));
    }
    view.OnPrev();
    EXPECT_EQ(view.PeriodStart(), CTime(2025, 3, 24, 0, 0, 0));
    view.Settings().scale = 1;
    view.OnNext();
    EXPECT_EQ(view.PeriodStart(), CTime(2025, 3, 31, 0, 0, 0));
    view.OnNext();
    EXPECT_EQ(view.PeriodStart(), CTime(2025, 3, 31, 0, 0, 0));
    view.Settings().scale = 2;
    view.OnPrev();  // a month back lies before the start
    EXPECT_EQ(view.PeriodStart(), CTime(2025, 3, 31, 0, 0, 0));
}

} // namespace

namespace {

// A printed title keeps its place while it ends inside the page; a longer
// one (German "Wechselrichtergruppe Tag Diagramm") moves left to end there,
// never past the left margin.
TEST(GraphPrint, ATitleTooLongForItsPlaceMovesLeftToStayOnThePage)
{
    const struct {
        int x, width;
        double scale;
        int at;
    } cases[] = {
        {1050, 3000, 1.0, 1050}, {1050, 3720, 1.0, 1050}, {1050, 3900, 1.0, 870},
        {1050, 6000, 1.0, 30},   {2100, 7800, 2.0, 1740},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHistGraphView::PrintedTextX(c.x, c.width, c.scale), c.at) << c.width;
}

TEST(GraphTime, TimeToXByScale)
{
    ViewHost<CInvGraphView> host;
    CInvGraphView& view = *host.view;
    const struct {
        int scale;
        CTime t;
        int x;
    } cases[] = {
        {2, CTime(2025, 5, 1, 0, 0, 0), 0},
        {2, CTime(2025, 5, 16, 12, 0, 0), 1500 + 50},
        {2, CTime(2025, 5, 31, 23, 0, 0), 3000 + 95},  // beyond the right edge; the curve keeps it inside
        {2, CTime(2025, 3, 30, 12, 0, 0), 2900 + 45},  // 11 hours since the midnight of a 23-hour day
        {3, CTime(2025, 7, 1, 0, 0, 0), 1500},
        {3, CTime(2025, 1, 1, 0, 0, 0), 0},
        {3, CTime(2025, 12, 31, 0, 0, 0), 2750 + 30 * 1440 * 3000 / 525600},
        {4, CTime(2025, 7, 1, 0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        view.Settings().scale = c.scale;
        EXPECT_EQ(view.TimeToX(3000, c.t), c.x) << c.scale << " " << c.t.GetTime();
    }
}

} // namespace

namespace {

// On paper the second item's "Max:" text stands level with the right axis's
// top value; it ends short of it instead of running over it.
TEST_F(InvGraph, PrintedMaxTextEndsShortOfTheRightAxisValues)
{
    host.view->SetGraphRect(70, 40, 830, 364);
    host.view->Settings().secondItem = host.view->Settings().firstItem;
    const QImage page = PrintJob::RenderPage(QSize(PrintJob::kPageWidth, PrintJob::kPageHeight), 0,
                                             [&](CDC& dc, int) {
                                                 host.view->PrintPage(dc);
                                                 return false;
                                             });
    if (const char* shot = std::getenv("TARX_PRINT_SHOT"))
        page.save(shot);
    // The plot's right edge is x 4200 and its top y 900; the right axis's
    // values start 60 units right of it, the "Max:" text 100 units above the
    // plot: level with the top value, a clear gap before it.
    constexpr COLORREF kMaxColour = 0xFF0000;
    EXPECT_FALSE(ColumnsWith(page, 3000, 4200, 820, 870, kMaxColour).empty());
    EXPECT_FALSE(ColumnsWith(page, 4260, 4800, 900, 960, kMaxColour).empty());
    EXPECT_TRUE(ColumnsWith(page, 4230, 4256, 820, 960, kMaxColour).empty());
}

} // namespace
