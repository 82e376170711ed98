#pragma once
#include <QFont>
#include <QString>

#include "uikit/DC.h"

// The tile of the live views (overview, group view, communication status):
// a cell from (x0, y0) to (x1, y1) with its 4 px border, its raised body in
// the state colour and the rule under its title.
namespace tile {

// A page of tiles: columns by rows, filling the client.
constexpr int kColumns = 5;
constexpr int kRows = 4;
// Behind the tiles when the view has no picture.
constexpr COLORREF kPlainBackground = 0xD3D3D3;
constexpr COLORREF kBorderColor = 0x646464;
constexpr int kBorderWidth = 4;
// A client wider than this writes the lines of a tile in the larger font.
constexpr int kWideClient = 800;

// The font of a tile's title.
QFont TitleFont();
// The font of a tile's lines, larger for a wide client.
QFont LineFont(bool wide);

// The view's own top edge to right - 2 and left edge to bottom - 2.
void DrawViewEdges(CDC& dc, int left, int top, int right, int bottom);
// The left, right and bottom border of one cell.
void DrawBorder(CDC& dc, int x0, int y0, int x1, int y1);
// The body in colour with its white highlight and black shadow.
void FillBody(CDC& dc, int x0, int y0, int x1, int y1, COLORREF color);
// The 2 px rule under the title band.
void DrawTitleRule(CDC& dc, int x0, int y0, int x1);

// A title written at x in font as far as kEdgeGap short of right: what
// does not fit is cut at a character and ends in "...".
QString FitTitle(const QFont& font, const QString& title, int x, int right);

// From one line of a tile to the next.
constexpr int kLineStep = 17;
// Least room between a label and its value.
constexpr int kLabelGap = 6;
// Where a tile line's value stands: at valueX, right of a label wider than
// its column, and moved left towards the label when it would cross right.
// Text gives the value's width in the value's font; fit is the room left,
// less than the width when even that move is not enough.
struct ValuePlace {
    int x;
    int fit;
};
ValuePlace PlaceValue(int labelEnd, int valueX, int right, int valueWidth);
// Least room between a value and the tile's edge.
constexpr int kEdgeGap = 3;
// How one line of a tile fits: the label at x in lineFont, the value placed
// as above in valueFont and kept kEdgeGap short of right. A line that does
// not fit even so gets smaller fonts, none lower than two thirds of
// lineFont's height.
// Where it still does not fit and the line may wrap (a tile's last line has
// free room below it), the value takes a line of its own below, its label
// in the line's font, and gets smaller fonts there as needed. What does not
// fit then is cut.
struct LineFit {
    QFont labelFont, valueFont;
    ValuePlace place;
    bool cut;      // the value does not fit, even on a line of its own
    bool wrapped;  // the value stands on the line below
};
LineFit FitLine(int x, const QString& label, int valueX, int right, const QString& value, const QFont& lineFont,
                const QFont& valueFont, bool mayWrap);
// Draws such a line at y in the current font (the value in valueFont when
// given, valueDy lower); a wrapStep lets it wrap, its value wrapStep lower.
// A cut value ends in "...".
void DrawLine(CDC& dc, int x, int y, const QString& label, int valueX, int right, const QString& value,
              const QFont* valueFont = nullptr, int valueDy = 0, int wrapStep = 0);

} // namespace tile
