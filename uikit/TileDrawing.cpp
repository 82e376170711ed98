#include "uikit/TileDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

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

QString FitTitle(const QFont& font, const QString& title, int x, int right)
{
    return QFontMetrics(font).elidedText(title, Qt::ElideRight, std::max(right - kEdgeGap - x, 0));
}

ValuePlace PlaceValue(int labelEnd, int valueX, int right, int valueWidth)
{
    const int least = labelEnd + kLabelGap;
    int x = std::max(valueX, least);
    if (x + valueWidth > right)
        x = std::max(least, right - valueWidth);
    return {x, right - x};
}

LineFit FitLine(int x, const QString& label, int valueX, int right, const QString& value, const QFont& lineFont,
                const QFont& valueFont, bool mayWrap)
{
    // Blanks that end a label only aligned it in another system's font.
    QString shownLabel = label;
    while (shownLabel.endsWith(QLatin1Char(' ')))
        shownLabel.chop(1);
    LineFit fit{lineFont, valueFont, {}, false, false};
    const auto place = [&] {
        // A value on a line of its own may start where the label starts.
        const int labelEnd = fit.wrapped ? x - kLabelGap : x + QFontMetrics(fit.labelFont).horizontalAdvance(shownLabel);
        const int width = QFontMetrics(fit.valueFont).horizontalAdvance(value);
        fit.place = PlaceValue(labelEnd, valueX, right - kEdgeGap, width);
        fit.cut = width > fit.place.fit;
    };
    // The tile's box is fixed: what does not fit it is written smaller
    // before it is cut, but no text of the line lower than two thirds of
    // the line's height (a value in a smaller font of its own included), or
    // it could no longer be read.
    const int least = (2 * QFontMetrics(lineFont).height() + 2) / 3;
    const auto smaller = [least](QFont& font) {
        QFont less = font;
        less.setPixelSize(font.pixelSize() - 1);
        if (font.pixelSize() <= 1 || QFontMetrics(less).height() < least)
            return false;
        font = less;
        return true;
    };
    const auto shrink = [&] {
        while (fit.cut) {
            const bool label = !fit.wrapped && smaller(fit.labelFont);
            if (!smaller(fit.valueFont) && !label)
                break;
            place();
        }
    };
    place();
    shrink();
    if (fit.cut && mayWrap) {
        // The last line of a tile has free room below it.
        fit = {lineFont, valueFont, {}, false, true};
        place();
        shrink();
    }
    return fit;
}

void DrawLine(CDC& dc, int x, int y, const QString& label, int valueX, int right, const QString& value,
              const QFont* valueFont, int valueDy, int wrapStep)
{
    const QFont lineFont = dc.Painter().font();
    const QFont& ownValueFont = valueFont ? *valueFont : lineFont;
    const LineFit fit = FitLine(x, label, valueX, right, value, lineFont, ownValueFont, wrapStep > 0);
    // A smaller line keeps its baseline.
    const auto drop = [](const QFont& from, const QFont& to) { return QFontMetrics(from).ascent() - QFontMetrics(to).ascent(); };
    dc.SetFont(fit.labelFont);
    dc.TextOut(x, y + drop(lineFont, fit.labelFont), label);
    dc.SetFont(fit.valueFont);
    const QString shown =
        fit.cut ? QFontMetrics(fit.valueFont).elidedText(value, Qt::ElideRight, std::max(fit.place.fit, 0)) : value;
    dc.TextOut(fit.place.x, y + valueDy + (fit.wrapped ? wrapStep : 0) + drop(ownValueFont, fit.valueFont), shown);
    dc.SetFont(lineFont);
}

} // namespace tile
