#pragma once
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

class QPainter;

// Colours as the window system writes them: 0x00BBGGRR. Kept apart from
// QColor, whose integer constructor reads 0xAARRGGBB.
using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | COLORREF(g & 0xFF) << 8 | COLORREF(b & 0xFF) << 16;
}
QColor ColorFromRef(COLORREF color);

// System colours, taken from the application's palette.
enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DLIGHT = 22,
};
COLORREF GetSysColor(int index);

// A font by face name and height in logical units: a positive height is the
// cell height (ascent plus descent), a negative one the character height.
QFont MakeFont(const QString& face, int height, int weight = 400, bool italic = false);

enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Drawing with the window system's rules on a QPainter: rectangles leave out
// their right and bottom edge, a line leaves out its end point, text is
// placed by its top-left corner, a pen of width 0 is one device pixel wide.
// The defaults are a black pen, a white brush, black text on an opaque white
// background.
class CDC {
public:
    explicit CDC(QPainter& painter);
    QPainter& Painter() { return m_painter; }

    void SetPen(COLORREF color, int width = 0, Qt::PenStyle style = Qt::SolidLine);
    void SetBrush(COLORREF color);
    void SetNullBrush();
    void SetFont(const QFont& font);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_pos; }

    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(int left, int top, int right, int bottom, COLORREF color);
    void FrameRect(int left, int top, int right, int bottom, COLORREF color);
    // Outlined with the pen and filled with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    // Top and left edge in one colour, bottom and right in the other.
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);

    void TextOut(int x, int y, const QString& text);
    QSize GetTextExtent(const QString& text) const;

private:
    QPainter& m_painter;
    QPoint m_pos;
    bool m_nullBrush = false;
    COLORREF m_brush = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
};
