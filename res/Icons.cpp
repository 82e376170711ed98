#include "res/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

#include "res/ResourceIds.h"

namespace {

constexpr int kButtonSize = 32;

const QColor kInk(40, 48, 64);
const QColor kPaper(250, 250, 245);
const QColor kBlue(30, 110, 200);
const QColor kGreen(40, 160, 70);
const QColor kRed(210, 40, 40);
const QColor kAmber(240, 170, 20);

// Paints on a transparent square in a 32-unit coordinate system.
QPixmap Paint(int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pm;
}

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, QRectF r)
{
    const qreal fold = 6;
    QPolygonF page{{r.left(), r.top()},
                   {r.right() - fold, r.top()},
                   {r.right(), r.top() + fold},
                   {r.right(), r.bottom()},
                   {r.left(), r.bottom()}};
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF{{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const qreal dir = to.x() > from.x() ? -1 : 1;
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{to, {to.x() + dir * 6, to.y() - 4.5}, {to.x() + dir * 6, to.y() + 4.5}});
}

void DrawExport(QPainter& p)
{
    Sheet(p, {4, 3, 18, 24});
    p.setPen(QPen(kInk, 1));
    for (int y = 10; y <= 22; y += 4)
        p.drawLine(QPointF(7, y), QPointF(18, y));
    Arrow(p, {14, 20}, {30, 20}, kBlue);
    Arrow(p, {30, 28}, {14, 28}, kGreen);
}

void DrawErrorHistory(QPainter& p)
{
    Sheet(p, {3, 2, 20, 26});
    p.setPen(QPen(kInk, 1));
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(QPointF(6, y), QPointF(19, y));
    QPolygonF warn{{22, 12}, {31, 29}, {13, 29}};
    p.setPen(QPen(kInk, 1));
    p.setBrush(kAmber);
    p.drawPolygon(warn);
    p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 18), QPointF(22, 23));
    p.drawPoint(QPointF(22, 26.5));
}

void DrawChannels(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 3, 3);
    for (int row = 0; row < 3; ++row) {
        const qreal y = 6 + row * 8;
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, y, 6, 6));
        p.drawLine(QPointF(14, y + 3), QPointF(27, y + 3));
        if (row != 1) {
            p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{{6, y + 3}, {8, y + 5}, {12, y - 1}});
        }
    }
}

void DrawHistoryGraph(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2, 2, 28, 28));
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(6, 5), QPointF(6, 26));
    p.drawLine(QPointF(6, 26), QPointF(28, 26));
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{7, 23}, {11, 18}, {15, 20}, {19, 11}, {23, 14}, {27, 7}});
    p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{7, 24}, {12, 22}, {17, 23}, {22, 19}, {27, 20}});
}

void DrawRecordSetting(QPainter& p)
{
    // A clock face for the recording times, with a red recording dot.
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(14, 14), 12, 12);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(14, 6));
    p.drawLine(QPointF(14, 14), QPointF(20, 17));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(24, 24), 6.5, 6.5);
}

void DrawMemoryStatus(QPainter& p)
{
    // A memory chip with a fill gauge.
    p.setPen(QPen(kInk, 1.5));
    for (int i = 0; i < 4; ++i) {
        const qreal x = 8 + i * 5.3;
        p.drawLine(QPointF(x, 2), QPointF(x, 6));
        p.drawLine(QPointF(x, 22), QPointF(x, 26));
    }
    p.setBrush(QColor(70, 80, 95));
    p.drawRoundedRect(QRectF(4, 6, 24, 16), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(2, 27, 28, 4));
    p.setBrush(kGreen);
    p.drawRect(QRectF(2, 27, 18, 4));
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 27, 28, 4));
}

} // namespace

QIcon ToolbarIcon(unsigned commandId)
{
    std::function<void(QPainter&)> draw;
    switch (commandId) {
    case ID_TOOLBAR_EXPORT: draw = DrawExport; break;
    case ID_TOOLBAR_ERROR_HISTORY: draw = DrawErrorHistory; break;
    case ID_TOOLBAR_CHANNELS: draw = DrawChannels; break;
    case ID_TOOLBAR_HISTORY_GRAPH: draw = DrawHistoryGraph; break;
    case ID_TOOLBAR_RECORD_SETTING: draw = DrawRecordSetting; break;
    case ID_TOOLBAR_MEMORY_STATUS: draw = DrawMemoryStatus; break;
    default: return QIcon();
    }
    return QIcon(Paint(kButtonSize, draw));
}

QPixmap ProgramIcon(int size)
{
    return Paint(size, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawEllipse(QPointF(22, 9), 6, 6);
        p.setPen(QPen(kAmber, 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(22, 9);
            p.rotate(i * 45);
            p.drawLine(QPointF(8, 0), QPointF(10.5, 0));
            p.restore();
        }
        // The panel in perspective, with its cell grid.
        const QPolygonF panel{{2, 30}, {8, 15}, {26, 15}, {30, 30}};
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kBlue);
        p.drawPolygon(panel);
        p.setPen(QPen(QColor(200, 225, 255), 0.9));
        for (int i = 1; i < 4; ++i) {
            const qreal t = i / 4.0;
            p.drawLine(QPointF(2 + 6 * t + 0, 30 - 15 * t), QPointF(30 - 4 * t, 30 - 15 * t));
            p.drawLine(QPointF(8 + 18 * t, 15), QPointF(2 + 28 * t, 30));
        }
    });
}
