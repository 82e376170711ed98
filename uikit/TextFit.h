#pragma once

class QAbstractButton;
class QHeaderView;
class QLabel;
class QTreeView;
class QWidget;

// Dialog controls whose translated text is wider than the box the template
// gives them (the template counts in another system's font). A control that
// its text fits keeps its box; one that it does not fit takes free room
// beside it, and where a neighbour is in the way, that neighbour moves
// aside into the room beyond it. Rooms end 2 px short of the next control.
namespace textfit {

// Makes w at least needed pixels wide. A left-aligned text grows to the
// right first, a centred one on both sides; then the free room on the other
// side, then the room won by moving the neighbour on the right. Returns
// whether the box reached needed.
bool Widen(QWidget* w, int needed, bool centred);

// A label takes the room its text needs on one line; a text with blanks
// that still does not fit wraps, and the box grows down to show every line.
void FitLabel(QLabel* label);
// A push button, check box or radio button fits its text.
void FitButton(QAbstractButton* button);
// The width a list column's section shows: its given width, or its
// title's width when that is wider.
int SectionWidth(const QHeaderView* header, int section, int width);
// The width a list column needs to show each of its cells whole.
int CellsWidth(const QTreeView* view, int column);

} // namespace textfit
