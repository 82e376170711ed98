#include "uikit/DialogFit.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace {

// A box along one axis, with its extent across for telling neighbours apart.
struct Span {
    int pos, len, least;
    int crossPos, crossLen;
    bool stretches;
    int End() const { return pos + len; }
};

bool Across(const Span& a, const Span& b)
{
    return a.crossPos < b.crossPos + b.crossLen && b.crossPos < a.crossPos + a.crossLen;
}

// How many boxes a cut at c shrinks by excess, or -1 where one of them cannot
// shrink as far, a box that stays would stick out of the smaller extent or a
// box moving in would run into one that stays.
int CutCost(const std::vector<Span>& spans, int c, int excess, int extent)
{
    int crossed = 0;
    for (const Span& s : spans) {
        if (s.End() <= c) {
            if (s.End() > extent - excess)
                return -1;
        } else if (s.pos < c) {
            if (s.len - excess < s.least)
                return -1;
            ++crossed;
        } else if (s.pos >= c) {
            // Clear of what stays before the cut, and inside what the cut crosses.
            for (const Span& stays : spans) {
                if (stays.pos >= c || !Across(s, stays))
                    continue;
                if (s.pos - excess < (stays.End() <= c ? stays.End() : stays.pos))
                    return -1;
            }
        }
    }
    return crossed;
}

// Gives up excess of an extent along one axis; false, with nothing changed,
// where no cut can.
bool ShrinkAxis(std::vector<Span>& spans, int excess, int extent)
{
    int best = -1, bestCost = INT_MAX;
    for (const Span& s : spans) {
        if (!s.stretches || s.len - excess < s.least)
            continue;
        for (int c = s.pos + 1; c < s.End(); ++c) {
            const int cost = CutCost(spans, c, excess, extent);
            if (cost >= 0 && cost < bestCost) {
                best = c;
                bestCost = cost;
            }
        }
    }
    if (best < 0)
        return false;
    for (Span& s : spans) {
        if (s.pos >= best)
            s.pos -= excess;
        else if (s.End() > best)
            s.len -= excess;
    }
    return true;
}

} // namespace

QSize DialogFit::Shrink(std::vector<Box>& boxes, const QSize& client, const QSize& room)
{
    // Down is across with rectangles mirrored on the diagonal.
    auto mirror = [](const QRect& r, bool down) { return down ? QRect(r.y(), r.x(), r.height(), r.width()) : r; };
    QSize reached = client;
    for (const bool down : {false, true}) {
        const int extent = down ? client.height() : client.width();
        const int limit = down ? room.height() : room.width();
        std::vector<Span> spans;
        for (const Box& b : boxes) {
            const QRect r = mirror(b.rect, down);
            spans.push_back({r.x(), r.width(), down ? b.least.height() : b.least.width(), r.y(), r.height(), b.stretches});
        }
        if (extent <= limit || !ShrinkAxis(spans, extent - limit, extent))
            continue;
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i].rect = mirror(QRect(spans[i].pos, spans[i].crossPos, spans[i].len, spans[i].crossLen), down);
        (down ? reached.rheight() : reached.rwidth()) = limit;
    }
    return reached;
}

QSize DialogFit::Room(const QRect& available, const QMargins& frame)
{
    return available.marginsRemoved(frame).size().expandedTo(QSize(0, 0));
}

QPoint DialogFit::PlaceInside(const QRect& frame, const QRect& available)
{
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

QSize DialogFit::ScreenRoom(const QWidget* near)
{
    const QWidget* top = near ? near->window() : nullptr;
    const QScreen* screen = top && top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A title bar and thin borders until the window manager has framed a
    // window; the main window's frame where it is larger.
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QMargins frame(4, title + 4, 4, 4);
    if (top && top->isVisible()) {
        const QRect outer = top->frameGeometry(), inner = top->geometry();
        frame.setLeft(std::max(frame.left(), inner.left() - outer.left()));
        frame.setTop(std::max(frame.top(), inner.top() - outer.top()));
        frame.setRight(std::max(frame.right(), outer.right() - inner.right()));
        frame.setBottom(std::max(frame.bottom(), outer.bottom() - inner.bottom()));
    }
    return Room(screen->availableGeometry(), frame);
}
