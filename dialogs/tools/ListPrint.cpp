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

QStringList CListPrint::WrapText(CDC& dc, const QString& text, double room, int maxLines)
{
    const QFontMetrics metrics(dc.Painter().font());
    const auto fits = [&](const QString& t) { return metrics.horizontalAdvance(t) <= room; };
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty() && int(lines.size()) + 1 < maxLines && !fits(rest)) {
        // The longest head that fits, ended at a blank where there is one.
        int end = 1;
        while (end < rest.size() && fits(rest.left(end + 1)))
            ++end;
        const int blank = rest.lastIndexOf(QLatin1Char(' '), end);
        if (blank > 0 && end < rest.size())
            end = blank;
        lines.append(rest.left(end).trimmed());
        rest = rest.mid(end).trimmed();
    }
    if (!rest.isEmpty() || lines.isEmpty())
        lines.append(fits(rest) ? rest : metrics.elidedText(rest, Qt::ElideRight, int(room)));
    return lines;
}

double CListPrint::Room(const std::vector<double>& advances, int column, double at)
{
    // The last column may run to the rule's end; the others stop short of the next.
    return column + 1 < int(advances.size()) ? advances[size_t(column)] - kCellGap / 2 : kRuleRight - at;
}

int CListPrint::LinesOf(CDC& dc, int x, const std::vector<double>& advances, const QStringList& cells)
{
    int lines = 1;
    double at = x;
    for (int c = 0; c < cells.size() && c < int(advances.size()); ++c) {
        if (dc.GetTextExtent(cells[c]).width() > Room(advances, c, at))
            lines = std::max(lines, int(WrapText(dc, cells[c], Room(advances, c, at), kMaxLines).size()));
        at += advances[size_t(c)];
    }
    return lines;
}

void CListPrint::DrawCells(CDC& dc, int x, int y, const std::vector<double>& advances, const QStringList& cells,
                           int maxLines)
{
    double at = x;
    for (int c = 0; c < cells.size() && c < int(advances.size()); ++c) {
        const QStringList lines = WrapText(dc, cells[c], Room(advances, c, at), maxLines);
        for (int n = 0; n < lines.size(); ++n)
            dc.TextOut(int(at), y + n * kRowStep, lines[n]);
        at += advances[size_t(c)];
    }
}

CListPrint::PagePlan CListPrint::Plan(CDC& dc, int page, int first, const Layout& layout, int rowCount,
                                      const Cell& cell)
{
    // Columns are fitted to the rows that could stand on the page at one line
    // each; then rows are taken while the page has room for their lines.
    PagePlan plan;
    plan.first = first;
    const int last = int(std::min<int64_t>(rowCount, int64_t(first) + RowsPerPage()));
    for (int r = first; r < last; ++r) {
        QStringList cells;
        for (int c = 0; c < int(layout.advances.size()); ++c)
            cells.append(cell(r, c));
        plan.rows.push_back(std::move(cells));
    }
    const int titleX = page == 0 ? layout.firstTitleX : layout.titleX;
    plan.advances = FitAdvances(dc, std::max(titleX, layout.rowX), layout, plan.rows, 0, plan.rows.size());
    int y = kTitleY + kRowStep + kRuleGap;
    size_t taken = 0;
    while (taken < plan.rows.size()) {
        // A page breaks after the row that brings y below the bottom margin.
        plan.lines.push_back(LinesOf(dc, layout.rowX, plan.advances, plan.rows[taken]));
        y += kRowStep * plan.lines.back() + kRuleGap;
        ++taken;
        if (y > PrintJob::kPageHeight - kBottomMargin)
            break;
    }
    plan.rows.resize(taken);
    return plan;
}

bool CListPrint::DrawPage(CDC& dc, int page, const Layout& layout, int rowCount, const Cell& cell, Pages& pages)
{
    dc.SetFont(layout.tableFont);
    if (page == 0 || pages.starts.empty())
        pages.starts = {0};
    while (int(pages.starts.size()) <= page) {
        const int n = int(pages.starts.size()) - 1;
        const PagePlan before = Plan(dc, n, pages.starts.back(), layout, rowCount, cell);
        if (before.rows.empty())
            return false;
        pages.starts.push_back(before.first + int(before.rows.size()));
    }
    const PagePlan plan = Plan(dc, page, pages.starts[size_t(page)], layout, rowCount, cell);

    dc.SetBkMode(TRANSPARENT);
    dc.SetPen(kRuleColour, kRuleWidth);
    if (page == 0) {
        dc.SetFont(layout.headingFont);
        for (const auto& [at, text] : layout.heading)
            dc.TextOut(at.x(), at.y(), text);
        dc.SetFont(layout.tableFont);
    }
    int y = kTitleY;
    DrawCells(dc, page == 0 ? layout.firstTitleX : layout.titleX, y, plan.advances, layout.titles, 1);
    dc.TextOut(kPageLabelX, kPageLabelY, layout.pageLabel.arg(page + 1));
    y += kRowStep;
    Rule(dc, y);
    y += kRuleGap;
    for (size_t r = 0; r < plan.rows.size(); ++r) {
        DrawCells(dc, layout.rowX, y, plan.advances, plan.rows[r], kMaxLines);
        y += kRowStep * plan.lines[r];
        Rule(dc, y);
        y += kRuleGap;
    }
    return plan.first + int(plan.rows.size()) < rowCount;
}
