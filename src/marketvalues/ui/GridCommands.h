#pragma once
// What the market-value windows do alike: their place in the main window, controls that keep
// their room while hidden, and deleting the rows selected in a grid.
#include <initializer_list>

class QWidget;

namespace vemo {

struct App;
class SheetView;

// Puts a child window at the top left of the main window's child area, as tall as the area
// (ChildHeight) and, when `widthTwips` is more than 0, that wide; nothing outside the main window.
void PlaceAtTopLeft(QWidget* window, const App& app, double widthTwips = 0);

// Puts a child window at the top left of the main window's child area at its own size, or
// the area's where the area is smaller.
void FitAtTopLeft(QWidget* window);

// The controls keep their room in the layout while hidden, so that nothing moves or crowds
// when they show.
void KeepRoomWhenHidden(std::initializer_list<QWidget*> controls);

// "Delete Row": the rows selected (else the active one) after the question "Delete row n ?"
// or "Delete items a to b ?" (OK and Cancel, titled "Delete Rows"). One empty row stays where
// none would; column 1 of the first row deleted, or of the new last row, becomes the active
// cell. True when rows were deleted. `savedOnClose`: the window writes its rows as it closes,
// unasked, so rows deleted are gone for good: Enter answers Cancel.
bool DeleteSelectedRows(App& app, SheetView& grid, bool savedOnClose = false);

} // namespace vemo
