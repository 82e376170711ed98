#include "dialogs/tools/ListPrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "uikit/DC.h"
#include "uikit/PrintJob.h"

namespace {

constexpr COLORREF kRuleColour = RGB(160, 160, 160);
constexpr int kRuleWidth = 6;
constexpr int kRuleLeft = 30;
constexpr int kPageLabelX = 4400;
constexpr int kPageLabelY = 250;

void Rule(CDC& dc, int y)
{
    dc.MoveTo(kRuleLeft, y);
    dc.LineTo(CListPrint::kRuleRight, y);
}

} // namespace

int CListPrint::RowsPerPage()
{
    // A page breaks after the row that brings y below the bottom margin.
    int y = kTitleY + kRowStep + kRuleGap;
    int rows = 0;
    do {
        y += kRowStep + kRuleGap;
        ++rows;
    } while (y <= PrintJob::kPageHeight - kBottomMargin);
    return rows;
}

int CListPrint::PageCount(int rows)
{
    return std::max(1, (rows + RowsPerPage() - 1) / RowsPerPage());
}

std::vector<double> CListPrint::FitAdvances(CDC& dc, int x, const Layout& layout,
                                            const std::vector<QStringList>& rows, size_t first, size_t last)
{
    // A column whose widest text on the page would reach the next grows
    // into the room the table leaves on the right; what still does not fit
    // is cut by DrawCells.
    std::vector<double> advances = layout.advances;
    const int columns = int(advances.size());
    std::vector<int> widest(advances.size(), 0);
    auto measure = [&](const QStringList& cells) {
        for (int c = 0; c + 1 < columns && c < cells.size(); ++c)
            widest[size_t(c)] = std::max(widest[size_t(c)], dc.GetTextExtent(cells[c]).width());
    };
    measure(layout.titles);
    for (size_t r = first; r < last; ++r)
        measure(rows[r]);
    double spare = kRuleRight - x;
    for (double a : advances)
        spare -= a;
    for (int c = 0; c + 1 < columns && spare > 0; ++c) {
        const double grow = std::min(spare, widest[size_t(c)] + kCellGap - advances[size_t(c)]);
        if (grow > 0) {
            advances[size_t(c)] += grow;
            spare -= grow;
        }
    }
    return advances;
}

void CListPrint::DrawCells(CDC& dc, int x, int y, const std::vector<double>& advances, const QStringList& cells)
{
    double at = x;
    const QFontMetrics metrics(dc.Painter().font());
    for (int c = 0; c < cells.size() && c < int(advances.size()); ++c) {
        // The last column may run to the rule's end; the others stop short of the next.
        const double room = c + 1 < int(advances.size()) ? advances[size_t(c)] - kCellGap / 2 : kRuleRight - at;
        const QString& text = cells[c];
        dc.TextOut(int(at), y,
                   dc.GetTextExtent(text).width() > room ? metrics.elidedText(text, Qt::ElideRight, int(room)) : text);
        at += advances[size_t(c)];
    }
}

bool CListPrint::DrawPage(CDC& dc, int page, const Layout& layout, int rowCount, const Cell& cell)
{
    // Only this page's rows are made into texts.
    const int64_t pageFirst = int64_t(page) * RowsPerPage();
    const int64_t pageLast = std::min<int64_t>(rowCount, pageFirst + RowsPerPage());
    std::vector<QStringList> rows;
    for (int64_t r = pageFirst; r < pageLast; ++r) {
        QStringList cells;
        for (int c = 0; c < int(layout.advances.size()); ++c)
            cells.append(cell(int(r), c));
        rows.push_back(std::move(cells));
    }

    dc.SetBkMode(TRANSPARENT);
    dc.SetPen(kRuleColour, kRuleWidth);
    if (page == 0) {
        dc.SetFont(layout.headingFont);
        for (const auto& [at, text] : layout.heading)
            dc.TextOut(at.x(), at.y(), text);
    }
    dc.SetFont(layout.tableFont);
    int y = kTitleY;
    const size_t first = 0, last = rows.size();
    const int titleX = page == 0 ? layout.firstTitleX : layout.titleX;
    const std::vector<double> advances = FitAdvances(dc, std::max(titleX, layout.rowX), layout, rows, first, last);
    DrawCells(dc, titleX, y, advances, layout.titles);
    dc.TextOut(kPageLabelX, kPageLabelY, layout.pageLabel.arg(page + 1));
    y += kRowStep;
    Rule(dc, y);
    y += kRuleGap;
    for (size_t r = first; r < last; ++r) {
        DrawCells(dc, layout.rowX, y, advances, rows[r]);
        y += kRowStep;
        Rule(dc, y);
        y += kRuleGap;
    }
    return pageLast < rowCount;
}
