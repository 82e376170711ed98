#pragma once
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class CDC;

// The printed table of the data tools on the logical page: a heading on the
// first page, then column titles and rows ruled by grey lines, as many rows a
// page as fit above its bottom margin, a page label on every page.
class CListPrint {
public:
    struct Layout {
        QFont headingFont;
        QFont tableFont;
        std::vector<std::pair<QPoint, QString>> heading;  // first page only
        QStringList titles;
        std::vector<double> advances;  // logical units from one column to the next
        int firstTitleX = 0;           // titles on the first page
        int titleX = 0;                // titles on the later pages
        int rowX = 0;
        QString pageLabel;             // "%1" is the page number, from 1
    };

    static constexpr int kTitleY = 400;
    static constexpr int kRowStep = 60;
    static constexpr int kRuleGap = 20;
    static constexpr int kBottomMargin = 200;

    // Rows that fit one page.
    static int RowsPerPage();
    static int PageCount(int rows);
    // A cell of the rows, by row and column.
    using Cell = std::function<QString(int row, int column)>;

    // Draws page (from 0) of rowCount rows; true when another page follows.
    static bool DrawPage(CDC& dc, int page, const Layout& layout, int rowCount, const Cell& cell);

private:
    static void DrawCells(CDC& dc, int x, int y, const Layout& layout, int count,
                          const std::function<QString(int column)>& text);
};
