#include "uikit/DC.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <cstdlib>

QColor ColorFromRef(COLORREF color)
{
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

COLORREF GetSysColor(int index)
{
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (index) {
    case COLOR_WINDOW: c = pal.color(QPalette::Base); break;
    case COLOR_WINDOWTEXT: c = pal.color(QPalette::Text); break;
    case COLOR_BTNSHADOW: c = pal.color(QPalette::Dark); break;
    case COLOR_BTNTEXT: c = pal.color(QPalette::ButtonText); break;
    case COLOR_BTNHIGHLIGHT: c = pal.color(QPalette::Light); break;
    case COLOR_3DLIGHT: c = pal.color(QPalette::Midlight); break;
    case COLOR_BTNFACE:
    default: c = pal.color(QPalette::Button); break;
    }
    return RGB(c.red(), c.green(), c.blue());
}

QFont MakeFont(const QString& face, int height, int weight, bool italic)
{
    QFont font(face);
    font.setWeight(QFont::Weight(weight > 0 ? weight : 400));
    font.setItalic(italic);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // The cell is ascent plus descent; scale the em size to make it fit.
        font.setPixelSize(height);
        const int cell = QFontMetrics(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(height) * height / cell))));
    }
    return font;
}

CDC::CDC(QPainter& painter) : m_painter(painter)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    SetPen(RGB(0, 0, 0));
}

void CDC::SetPen(COLORREF color, int width, Qt::PenStyle style)
{
    QPen pen(ColorFromRef(color));
    pen.setStyle(style);
    if (width <= 1) {
        pen.setWidth(0);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);  // both end points drawn; LineTo leaves out the last
    } else {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(pen);
}

void CDC::SetBrush(COLORREF color)
{
    m_brush = color;
    m_nullBrush = false;
}

void CDC::SetNullBrush()
{
    m_nullBrush = true;
}

void CDC::SetFont(const QFont& font)
{
    m_painter.setFont(font);
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    std::swap(m_textColor, color);
    return color;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    std::swap(m_bkColor, color);
    return color;
}

int CDC::SetBkMode(int mode)
{
    std::swap(m_bkMode, mode);
    return mode;
}

void CDC::MoveTo(int x, int y)
{
    m_pos = QPoint(x, y);
}

void CDC::LineTo(int x, int y)
{
    const QPoint from = m_pos, to(x, y);
    m_pos = to;
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    if (m_painter.pen().isCosmetic()) {
        // One step short along the longer axis: the end point is left out.
        const QPoint last(int(std::lround(to.x() - double(dx) / steps)),
                          int(std::lround(to.y() - double(dy) / steps)));
        m_painter.drawLine(from, last);
    } else {
        m_painter.drawLine(from, to);
    }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    if (cx > 0 && cy > 0)
        m_painter.fillRect(QRect(x, y, cx, cy), ColorFromRef(color));
}

void CDC::FillRect(int left, int top, int right, int bottom, COLORREF color)
{
    FillSolidRect(left, top, right - left, bottom - top, color);
}

void CDC::FrameRect(int left, int top, int right, int bottom, COLORREF color)
{
    if (right <= left || bottom <= top)
        return;
    FillRect(left, top, right, top + 1, color);
    FillRect(left, bottom - 1, right, bottom, color);
    FillRect(left, top, left + 1, bottom, color);
    FillRect(right - 1, top, right, bottom, color);
}

void CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    if (!m_nullBrush)
        FillRect(left, top, right, bottom, m_brush);
    if (m_painter.pen().style() == Qt::NoPen)
        return;
    const QPoint saved = m_pos;
    MoveTo(left, top);
    LineTo(right - 1, top);
    LineTo(right - 1, bottom - 1);
    LineTo(left, bottom - 1);
    LineTo(left, top);
    m_pos = saved;
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics fm(m_painter.font());
    if (m_bkMode == OPAQUE)
        FillSolidRect(x, y, fm.horizontalAdvance(text), fm.height(), m_bkColor);
    const QPen pen = m_painter.pen();
    m_painter.setPen(ColorFromRef(m_textColor));
    m_painter.drawText(QPoint(x, y + fm.ascent()), text);
    m_painter.setPen(pen);
}

QSize CDC::GetTextExtent(const QString& text) const
{
    const QFontMetrics fm(m_painter.font());
    return QSize(fm.horizontalAdvance(text), fm.height());
}
