#pragma once
#include <QFont>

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

} // namespace tile
