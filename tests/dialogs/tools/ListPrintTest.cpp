#include "dialogs/tools/ListPrint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <numeric>

#include "uikit/DC.h"

namespace {

// The printed error list: a 16-character serial is wider than the 16
// characters its column was given, so the column grows into the spare room
// right of the table; columns whose texts fit keep their place.
TEST(ListPrint, AColumnGrowsToItsWidestTextWithinTheRoomOfThePage)
{
    CListPrint::Layout layout;
    layout.tableFont = MakeFont(QStringLiteral("Arial"), 56, 700);
    layout.titles = {"Serial No.", "Error time", "Recovery time", "Mode", "Error Message", "Error Value"};
    for (int chars : {16, 25, 25, 25, 45, 30})
        layout.advances.push_back(chars * 27.27);
    QImage image(480, 668, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(painter);
    dc.SetFont(layout.tableFont);

    const QStringList shortRow = {"S1", "26/03/01 00:00:00", "26/03/01 00:01:00", "Normal", "Isolation", ""};
    const QStringList longRow = {"SN-A1001B2002C30", "26/03/01 00:00:00", "26/03/01 00:01:00", "Fault", "Isolation", "1"};
    const std::vector<QStringList> rows = {shortRow, longRow};

    EXPECT_EQ(CListPrint::FitAdvances(dc, 40, layout, rows, 0, 1), layout.advances);
    const std::vector<double> fitted = CListPrint::FitAdvances(dc, 40, layout, rows, 0, 2);
    EXPECT_GE(fitted[0], dc.GetTextExtent(longRow[0]).width() + CListPrint::kCellGap);
    for (size_t c = 1; c < fitted.size(); ++c)
        EXPECT_EQ(fitted[c], layout.advances[c]) << c;
    EXPECT_LE(40 + std::accumulate(fitted.begin(), fitted.end(), 0.0), CListPrint::kRuleRight);

    // No room left on the page: nothing grows (the text is cut instead).
    EXPECT_EQ(CListPrint::FitAdvances(dc, CListPrint::kRuleRight - 4520, layout, rows, 0, 2), layout.advances);
}

} // namespace
