#include "uikit/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <climits>

namespace textfit {

namespace {

constexpr int kGap = 2;
// Kept clear inside a group box's frame.
constexpr int kFrameInset = 4;

// The tightest box among w's siblings that encloses box, if any.
QRect Enclosing(const QWidget* w, const QRect& box)
{
    QRect inside = w->parentWidget()->rect();
    for (const QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = other->geometry();
        if (other != w && other->isVisibleTo(w->parentWidget()) && r.contains(box) && inside.contains(r))
            inside = r.adjusted(kFrameInset, 0, -kFrameInset, 0);
    }
    return inside;
}

// Visible siblings that share a band of rows with box and do not enclose it
// (a group box around the control is no neighbour).
template <class Visit>
void ForNeighbours(const QWidget* w, const QRect& box, Visit visit)
{
    for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = other->geometry();
        if (other == w || !other->isVisibleTo(w->parentWidget()) || r.contains(box))
            continue;
        if (r.top() <= box.bottom() && r.bottom() >= box.top())
            visit(other, r);
    }
}

// Free pixels right of box up to the next control (or the parent's edge),
// and that control.
int RoomRight(const QWidget* w, const QRect& box, QWidget** next = nullptr)
{
    int room = Enclosing(w, box).right() - kGap - box.right();
    ForNeighbours(w, box, [&](QWidget* other, const QRect& r) {
        if (r.left() > box.right() && r.left() - kGap - 1 - box.right() < room) {
            room = r.left() - kGap - 1 - box.right();
            if (next)
                *next = other;
        }
    });
    return std::max(room, 0);
}

// Free pixels left of box down to the previous control, or to the leftmost
// edge of the parent's controls (the template's margin).
int RoomLeft(const QWidget* w, const QRect& box)
{
    int margin = INT_MAX;
    for (const QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other->isVisibleTo(w->parentWidget()))
            margin = std::min(margin, other->geometry().left());
    int room = std::min(box.left() - Enclosing(w, box).left(), margin == INT_MAX ? box.left() : box.left() - margin);
    ForNeighbours(w, box, [&](QWidget*, const QRect& r) {
        if (r.right() < box.left())
            room = std::min(room, box.left() - kGap - 1 - r.right());
    });
    return std::max(room, 0);
}

int TextWidth(const QWidget* w, const QString& text)
{
    return w->fontMetrics().horizontalAdvance(text);
}

} // namespace

bool Widen(QWidget* w, int needed, bool centred)
{
    QRect box = w->geometry();
    if (needed <= box.width())
        return true;
    if (!w->parentWidget())
        return false;
    int missing = needed - box.width();
    int right = RoomRight(w, box);
    int left = RoomLeft(w, box);
    // A centred text keeps its middle where it can.
    int toRight = centred ? std::min(right, (missing + 1) / 2) : std::min(right, missing);
    int toLeft = std::min(left, missing - toRight);
    toRight = std::min(right, missing - toLeft);
    box.adjust(-toLeft, 0, toRight, 0);
    missing -= toLeft + toRight;
    if (missing > 0) {
        // The neighbour on the right steps aside when the room beyond it allows.
        QWidget* next = nullptr;
        RoomRight(w, box, &next);
        if (next && RoomRight(next, next->geometry()) >= missing) {
            next->move(next->x() + missing, next->y());
            box.setRight(box.right() + missing);
            missing = 0;
        }
    }
    w->setGeometry(box);
    return missing <= 0;
}

void FitLabel(QLabel* label)
{
    const QString text = label->text();
    // A text that fits, as a progress count nearly always does, is measured once.
    const int whole = TextWidth(label, text) + kGap;
    if (whole > label->width() && label->parentWidget()) {
        // Blanks may wrap a text; a single word must stand on one line.
        int longestWord = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, TextWidth(label, word));
        // Room on the right as before, and more only as far as a word needs it.
        const QRect box = label->geometry();
        label->resize(std::min(whole, box.width() + RoomRight(label, box)), box.height());
        Widen(label, longestWord + kGap, false);
    }
    const int need = label->wordWrap() ? label->heightForWidth(label->width()) : 0;
    if (need > label->height())
        label->resize(label->width(), need);
}

void FitButton(QAbstractButton* button)
{
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        Widen(button, button->sizeHint().width(), false);
        return;
    }
    // Not the push button's size hint: the style's least width would widen
    // every short button.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    Widen(button, TextWidth(button, button->text()) + 2 * margin, true);
}

int SectionWidth(const QHeaderView* header, int section, int width)
{
    return std::max(width, header->sectionSizeHint(section));
}

int CellsWidth(const QTreeView* view, int column)
{
    const QAbstractItemModel* model = view->model();
    const QFontMetrics metrics = view->fontMetrics();
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model->index(row, column).data().toString()));
    // The item view keeps this margin on each side of a cell's text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return widest + 2 * margin;
}

} // namespace textfit
