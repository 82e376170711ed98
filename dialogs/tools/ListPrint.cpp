#include "dialogs/tools/ListPrint.h"

#include <algorithm>

#include "uikit/DC.h"
#include "uikit/PrintJob.h"

namespace {

constexpr COLORREF kRuleColour = RGB(160, 160, 160);
constexpr int kRuleWidth = 6;
constexpr int kRuleLeft = 30;
constexpr int kRuleRight = 4770;
constexpr int kPageLabelX = 4400;
constexpr int kPageLabelY = 250;

void Rule(CDC& dc, int y)
{
    dc.MoveTo(kRuleLeft, y);
    dc.LineTo(kRuleRight, y);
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

void CListPrint::DrawCells(CDC& dc, int x, int y, const Layout& layout, const QStringList& cells)
{
    double at = x;
    for (int c = 0; c < cells.size() && c < int(layout.advances.size()); ++c) {
        dc.TextOut(int(at), y, cells[c]);
        at += layout.advances[size_t(c)];
    }
}

bool CListPrint::DrawPage(CDC& dc, int page, const Layout& layout, const std::vector<QStringList>& rows)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetPen(kRuleColour, kRuleWidth);
    if (page == 0) {
        dc.SetFont(layout.headingFont);
        for (const auto& [at, text] : layout.heading)
            dc.TextOut(at.x(), at.y(), text);
    }
    dc.SetFont(layout.tableFont);
    int y = kTitleY;
    DrawCells(dc, page == 0 ? layout.firstTitleX : layout.titleX, y, layout, layout.titles);
    dc.TextOut(kPageLabelX, kPageLabelY, layout.pageLabel.arg(page + 1));
    y += kRowStep;
    Rule(dc, y);
    y += kRuleGap;
    const size_t first = size_t(page) * size_t(RowsPerPage());
    const size_t last = std::min(rows.size(), first + size_t(RowsPerPage()));
    for (size_t r = first; r < last; ++r) {
        DrawCells(dc, layout.rowX, y, layout, rows[r]);
        y += kRowStep;
        Rule(dc, y);
        y += kRuleGap;
    }
    return last < rows.size();
}
