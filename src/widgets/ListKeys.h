#pragma once
// Lists, grids and graphs that take the keyboard as they take the mouse: the entry a list shows
// chosen is the one its highlight stands on however the highlight got there, and Enter on the
// current entry does what a click on it does.
#include <functional>

class QAbstractItemView;
class QListWidget;
class QModelIndex;
class QWidget;

namespace vemo {

class SheetView;

// `choose` runs with the row of the list's current entry whenever it changes: by the arrows,
// Home, End and the page keys, by typing an entry's beginning, by a click or by the program.
// The current entry is kept selected, so that the entry the keyboard reaches when the list
// takes the focus is shown as chosen, as it is.
void ChooseAtHighlight(QListWidget* list, std::function<void(int row)> choose);

// Enter (or the keypad's Enter) on the view's current entry, while no editor of the view is
// open, runs `act` with that entry, as a click on it does. When `act` takes the key (returns
// true) it goes no further; else the view has it as before (a grid's move down). Enter held
// down acts once: its repeats go where its first press went, taken or the view's.
void ActOnEnter(QAbstractItemView* view, std::function<bool(const QModelIndex& at)> act);

// The same for a grid, with the sheet's row and column (from 1) of its current cell.
void ChooseAtHighlight(SheetView* grid, std::function<void(int row, int col)> choose);
void ActOnEnter(SheetView* grid, std::function<bool(int row, int col)> act);

// Enter on the grid's current cell is a double click on it (the grid's cellDoubleClicked)
// wherever `where` allows (everywhere without it); elsewhere the grid has the key as before.
void DoubleClickOnEnter(SheetView* grid, std::function<bool(int row, int col)> where = {});

// Whether Enter held down acts on each of its repeats or once.
enum class HeldEnter { ActsOnce, Repeats };

// Enter on a box that is no list while it has the keyboard runs `act`: a click on a graph
// (once for a held-down Enter), the move to the next box in an entry window (repeated, as
// the entry boxes beside it move on).
void OnEnter(QWidget* box, std::function<void()> act, HeldEnter held = HeldEnter::ActsOnce);

// The keys that open a combo box's list, F4 and Alt+Down, in a box whose list opens by a
// click (its list button, a double click) run `open`; the box keeps the keys from shortcuts.
void OpenListOnKeys(QWidget* box, std::function<void()> open);

} // namespace vemo
