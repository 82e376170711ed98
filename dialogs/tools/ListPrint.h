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
// page as fit above its bottom margin, a page label on every page. A cell too
// long for its column takes more lines (its row grows), as many as kMaxLines.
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

    // Rows of one line each that fit one page.
    static int RowsPerPage();
    static int PageCount(int rows);
    static constexpr int kMaxLines = 3;

    // The first row of each page laid out so far in one printing; page 0
    // starts it again.
    struct Pages {
        std::vector<int> starts;
    };
    // Draws page (from 0) of the rows; true when another page follows.
    // A cell of the rows, by row and column.
    using Cell = std::function<QString(int row, int column)>;
    // Draws page (from 0) of rowCount rows, asking only for the cells it
    // prints and those of the pages before it that pages does not know yet;
    // true when another page follows.
    static bool DrawPage(CDC& dc, int page, const Layout& layout, int rowCount, const Cell& cell, Pages& pages);
    // The lines a text takes in room logical units of the current font:
    // broken between words, or between characters where a word is wider
    // than the room; the last of maxLines lines ends in "..." when text is left.
    static QStringList WrapText(CDC& dc, const QString& text, double room, int maxLines);

    // Logical units kept clear between a column's text and the next column.
    static constexpr int kCellGap = 27;
    // The rule's end: the right edge of the table.
    static constexpr int kRuleRight = 4770;
    // The layout's advances, each column but the last widened to its widest
    // text on the page (from the first row to before the last) as far as
    // the room right of the table allows.
    static std::vector<double> FitAdvances(CDC& dc, int x, const Layout& layout, const std::vector<QStringList>& rows,
                                           size_t first, size_t last);

private:
    struct PagePlan {
        int first = 0;
        std::vector<QStringList> rows;
        std::vector<int> lines;  // of each row
        std::vector<double> advances;
    };
    static PagePlan Plan(CDC& dc, int page, int first, const Layout& layout, int rowCount, const Cell& cell);
    static double Room(const std::vector<double>& advances, int column, double at);
    static int LinesOf(CDC& dc, int x, const std::vector<double>& advances, const QStringList& cells);
    // Draws a row's cells from y, each in as many lines as it needs up to
    // maxLines, kRowStep apart.
    static void DrawCells(CDC& dc, int x, int y, const std::vector<double>& advances, const QStringList& cells,
                          int maxLines);
};
