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

void CListPrint::DrawCells(CDC& dc, int x, int y, const Layout& layout, int count,
                           const std::function<QString(int column)>& text)
{
    double at = x;
    for (int c = 0; c < count && c < int(layout.advances.size()); ++c) {
        dc.TextOut(int(at), y, text(c));
        at += layout.advances[size_t(c)];
    }
}

bool CListPrint::DrawPage(CDC& dc, int page, const Layout& layout, int rowCount, const Cell& cell)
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
    DrawCells(dc, page == 0 ? layout.firstTitleX : layout.titleX, y, layout, int(layout.titles.size()),
              [&](int c) { return layout.titles[c]; });
    dc.TextOut(kPageLabelX, kPageLabelY, layout.pageLabel.arg(page + 1));
    y += kRowStep;
    Rule(dc, y);
    y += kRuleGap;
    const int64_t first = int64_t(page) * RowsPerPage();
    const int64_t last = std::min<int64_t>(rowCount, first + RowsPerPage());
    for (int64_t r = first; r < last; ++r) {
        DrawCells(dc, layout.rowX, y, layout, int(layout.advances.size()), [&](int c) { return cell(int(r), c); });
        y += kRowStep;
        Rule(dc, y);
        y += kRuleGap;
    }
    return last < rowCount;
}
