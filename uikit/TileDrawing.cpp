#include "uikit/TileDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace tile {

namespace {

void Line(CDC& dc, int xa, int ya, int xb, int yb)
{
    dc.MoveTo(xa, ya);
    dc.LineTo(xb, yb);
}

QFont SansFont(int height, int weight)
{
    QFont font = MakeFont("Arial", height, weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont TitleFont()
{
    return SansFont(18, 700);
}

QFont LineFont(bool wide)
{
    return wide ? SansFont(16, 400) : SansFont(14, 600);
}

void DrawViewEdges(CDC& dc, int left, int top, int right, int bottom)
{
    dc.SetPen(kBorderColor, kBorderWidth);
    Line(dc, left, top, right - 2, top);
    Line(dc, left, top, left, bottom - 2);
}

void DrawBorder(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.SetPen(kBorderColor, kBorderWidth);
    Line(dc, x0, y0, x0, y1 - 2);
    Line(dc, x1, y0, x1, y1 - 2);
    Line(dc, x0, y1 - 2, x1 - 2, y1 - 2);
}

void FillBody(CDC& dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    dc.FillRect(x0 + 1, y0, x1 - 3, y1 - 2, color);
    dc.SetPen(RGB(255, 255, 255));
    Line(dc, x0 + 2, y0 + 2, x0 + 2, y1 - 3);
    // Below the view's top edge the highlight moves down a pixel.
    const int highlight = y0 < 20 ? y0 + 2 : y0 + 1;
    Line(dc, x0 + 3, highlight, x1 - 3, highlight);
    dc.SetPen(RGB(0, 0, 0), 2);
    Line(dc, x1 - 3, y0 + 1, x1 - 3, y1 - 3);
    Line(dc, x0 + 3, y1 - 3, x1 - 3, y1 - 3);
}

void DrawTitleRule(CDC& dc, int x0, int y0, int x1)
{
    dc.SetPen(kBorderColor, 2);
    Line(dc, x0, y0 + 25, x1 - 2, y0 + 25);
}

ValuePlace PlaceValue(int labelEnd, int valueX, int right, int valueWidth)
{
    const int least = labelEnd + kLabelGap;
    int x = std::max(valueX, least);
    if (x + valueWidth > right)
        x = std::max(least, right - valueWidth);
    return {x, right - x};
}

void DrawLine(CDC& dc, int x, int y, const QString& label, int valueX, int right, const QString& value,
              const QFont* valueFont, int valueDy)
{
    dc.TextOut(x, y, label);
    // Blanks that end a label only aligned it in another system's font.
    QString shownLabel = label;
    while (shownLabel.endsWith(QLatin1Char(' ')))
        shownLabel.chop(1);
    const int labelEnd = x + dc.GetTextExtent(shownLabel).width();
    if (valueFont)
        dc.SetFont(*valueFont);
    const ValuePlace place = PlaceValue(labelEnd, valueX, right, dc.GetTextExtent(value).width());
    QString shown = value;
    if (dc.GetTextExtent(value).width() > place.fit)
        shown = QFontMetrics(dc.Painter().font()).elidedText(value, Qt::ElideRight, std::max(place.fit, 0));
    dc.TextOut(place.x, y + valueDy, shown);
}

} // namespace tile
