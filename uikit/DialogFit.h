#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Fits a dialog whose template asks for more room than the screen has. The
// controls that stretch (lists) give up the difference: a cut runs through
// them, what lies beyond the cut moves in and what the cut crosses shrinks.
class DialogFit {
public:
    struct Box {
        QRect rect;           // pixels in the client area
        QSize least;          // the size it may shrink to; its own size where it cannot
        bool stretches = false;  // a cut may run through it
    };

    // Shrinks the client area towards room, across and down separately, by
    // moving and shrinking boxes. Returns the client size reached; an axis
    // whose boxes cannot give up the difference keeps its size and boxes.
    static QSize Shrink(std::vector<Box>& boxes, const QSize& client, const QSize& room);

    // The client size a window framed by frame can have on an available area.
    static QSize Room(const QRect& available, const QMargins& frame);

    // The client size a window can have on the screen of near (the primary
    // screen without it): its available area less a frame as large as the
    // frame of near's window or, before it has one, as a title bar and thin borders.
    static QSize ScreenRoom(const QWidget* near);

    // Where a window's frame goes so that it lies wholly on the available
    // area, as near to where it is as it can (its top left where it is too large).
    static QPoint PlaceInside(const QRect& frame, const QRect& available);
};
