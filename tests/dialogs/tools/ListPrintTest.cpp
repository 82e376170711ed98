#include "dialogs/tools/ListPrint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <numeric>
#include <vector>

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

// A message longer than its column is printed on more lines (broken
// between words, or between characters in Chinese), each within the
// column; text beyond the last allowed line ends in an ellipsis.
TEST(ListPrint, ALongCellWrapsWithinItsColumn)
{
    QImage image(480, 668, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(painter);
    dc.SetFont(MakeFont(QStringLiteral("Arial"), 56, 700));
    const double room = 45 * 27.27 - CListPrint::kCellGap / 2;
    const struct {
        QString text;
        int maxLines, lines;
    } cases[] = {
        {"Vbus low", 3, 1},
        {"Unpassende Master Slave Firmware Version (Master / Slave Firmware Version passt nicht)", 3, 2},
        {QString(40, QChar(0x9519)), 3, 2},
        {QString(200, QLatin1Char('x')), 3, 3},
        {"Unpassende Master Slave Firmware Version (Master / Slave Firmware Version passt nicht)", 1, 1},
    };
    for (const auto& c : cases) {
        const QStringList lines = CListPrint::WrapText(dc, c.text, room, c.maxLines);
        EXPECT_EQ(lines.size(), c.lines) << c.text.toStdString();
        for (const QString& line : lines)
            EXPECT_LE(dc.GetTextExtent(line).width(), room) << line.toStdString();
        const QString joined = lines.join(QString()).remove(QLatin1Char(' '));
        const QString whole = QString(c.text).remove(QLatin1Char(' '));
        if (c.lines < c.maxLines || joined == whole)
            EXPECT_EQ(joined, whole);
        else
            EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << c.text.toStdString();
    }
}

// The printed error list's layout in German.
CListPrint::Layout GermanErrorList()
{
    return {MakeFont(QStringLiteral("Arial"), 72, 700),
            MakeFont(QStringLiteral("Arial"), 56, 700),
            {},
            {"Serien Nr.", "Fehler", "Wiederherstellung", "Betriebsart", "Fehlermeldung", "Fehlerwert"},
            {16 * 27.27, 25 * 27.27, 25 * 27.27, 25 * 27.27, 45 * 27.27, 30 * 27.27},
            120,
            40,
            40,
            "Seite:%1"};
}

// Rows of two lines: a page takes fewer of them, and the pages together
// print every row once, in order.
TEST(ListPrint, RowsOfMoreLinesBreakPagesEarlierAndLoseNone)
{
    const CListPrint::Layout layout = GermanErrorList();
    const int rowCount = 2 * CListPrint::RowsPerPage();
    std::vector<int> asked;
    const CListPrint::Cell cell = [&](int row, int column) {
        asked.push_back(row);
        return column == 4 && row % 2 == 0
                   ? QStringLiteral("Unpassende Master Slave Firmware Version (Master / Slave Firmware Version passt nicht)")
                   : QStringLiteral("S%1").arg(row);
    };
    QImage image(480, 668, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(painter);
    CListPrint::Pages pages;
    int page = 0;
    while (CListPrint::DrawPage(dc, page, layout, rowCount, cell, pages))
        ++page;
    ASSERT_EQ(int(pages.starts.size()), page + 1);
    EXPECT_EQ(pages.starts.front(), 0);
    // Two rows in three lines: a page holds about two thirds of its one-line rows.
    const int first = pages.starts.size() > 1 ? pages.starts[1] : rowCount;
    EXPECT_LT(first, CListPrint::RowsPerPage() * 3 / 4);
    EXPECT_GE(first, CListPrint::RowsPerPage() * 2 / 3 - 1);
    for (size_t n = 1; n < pages.starts.size(); ++n)
        EXPECT_GT(pages.starts[n], pages.starts[n - 1]);
    EXPECT_GT(page, 1);

    // Drawn again on its own, a later page starts where the run above put it.
    CListPrint::Pages again;
    asked.clear();
    EXPECT_EQ(CListPrint::DrawPage(dc, 1, layout, rowCount, cell, again), page > 1);
    EXPECT_EQ(again.starts, std::vector<int>(pages.starts.begin(), pages.starts.begin() + 2));
    EXPECT_TRUE(std::find(asked.begin(), asked.end(), pages.starts[1]) != asked.end());
}

} // namespace
