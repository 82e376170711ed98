#include "res/TreeIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 16;

const QColor kInk(40, 48, 64);
const QColor kCase(200, 206, 214);
const QColor kGreen(30, 170, 60);
const QColor kRed(215, 35, 35);
const QColor kGrey(150, 150, 150);
const QColor kSun(245, 180, 20);
const QColor kPanel(35, 80, 160);

// An inverter: a cabinet with a wave on its front and a lamp.
void DrawInverter(QPainter& p, const QColor& lamp, bool greyed)
{
    p.setPen(QPen(greyed ? kGrey : kInk, 1));
    p.setBrush(greyed ? QColor(225, 225, 225) : kCase);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(greyed ? kGrey : kPanel, 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath wave(QPointF(4.5, 7));
    wave.cubicTo(6, 3.5, 7, 3.5, 8, 7);
    wave.cubicTo(9, 10.5, 10, 10.5, 11.5, 7);
    p.drawPath(wave);
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawEllipse(QRectF(5.5, 10, 5, 3.5));
}

// A data logger: a flat box with a mast and a link lamp.
void DrawDlu(QPainter& p, const QColor& lamp)
{
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(11.5, 7.5), QPointF(11.5, 1.5));
    p.setBrush(kInk);
    p.drawEllipse(QRectF(10.5, 0.5, 2, 2));
    p.setBrush(kCase);
    p.drawRect(QRectF(1.5, 7.5, 13, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawRect(QRectF(3.5, 10, 4, 2.5));
    p.setBrush(kInk);
    for (qreal x : {9.5, 11.5})
        p.drawRect(QRectF(x, 10, 1, 2.5));
}

// The plant: a sun over a solar panel.
void DrawRoot(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSun);
    p.drawEllipse(QRectF(8, 0.5, 7, 7));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPanel);
    const QPolygonF panel{{3, 8.5}, {14, 8.5}, {12, 15}, {1, 15}};
    p.drawPolygon(panel);
    p.setPen(QPen(QColor(190, 210, 240), 0.8));
    p.drawLine(QPointF(7.5, 8.8), QPointF(6.5, 14.7));
    p.drawLine(QPointF(2.3, 11.7), QPointF(13, 11.7));
}

} // namespace

QIcon TreeIcon(unsigned resourceId)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (resourceId) {
    case IDI_TREE_ROOT:
        DrawRoot(p);
        break;
    case IDI_INVERTER_ONLINE:
        DrawInverter(p, kGreen, false);
        break;
    case IDI_DEVICE_OFFLINE:
        DrawInverter(p, kRed, true);
        break;
    case IDI_DLU_ONLINE:
        DrawDlu(p, kGreen);
        break;
    default:
        return {};
    }
    p.end();
    return QIcon(pm);
}
