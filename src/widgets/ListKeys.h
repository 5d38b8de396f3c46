#pragma once
// Lists and grids that take the keyboard as they take the mouse: the entry a list shows
// chosen is the one its highlight stands on however the highlight got there, and Enter on the
// current entry does what a click on it does.
#include <functional>

class QAbstractItemView;
class QListWidget;
class QModelIndex;

namespace vemo {

// `choose` runs with the row of the list's current entry whenever it changes: by the arrows,
// Home, End and the page keys, by typing an entry's beginning, by a click or by the program.
// The current entry is kept selected, so that the entry the keyboard reaches when the list
// takes the focus is shown as chosen, as it is.
void ChooseAtHighlight(QListWidget* list, std::function<void(int row)> choose);

// Enter (or the keypad's Enter) on the view's current entry, while no editor of the view is
// open, runs `act` with that entry, as a click on it does. When `act` takes the key (returns
// true) it goes no further; else the view has it as before (a grid's move down).
void ActOnEnter(QAbstractItemView* view, std::function<bool(const QModelIndex& at)> act);

} // namespace vemo
