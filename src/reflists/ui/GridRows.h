#pragma once
// What the list windows share: their menu commands and the row commands on their grid.
#include <QKeySequence>
#include <QString>
#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace vemo {

// A command named `name` in `menu` (or on the bar itself when `menu` is null); a shortcut
// works while the focus is anywhere in `owner`.
void AddListCommand(QMenuBar* bar, QMenu* menu, QWidget* owner, const char* name, const QString& caption,
                    std::function<void()> run, QKeySequence key = {});

class SheetView;

struct RowRange {
    int first = 1, last = 1;
};
// The first and last selected rows; the active row when nothing is selected.
RowRange SelectedRowRange(const SheetView* grid);
// Deletes the rows (those below move up), keeping at least one row, and puts the cursor on
// column 1 of the row that took the first one's place.
void DeleteGridRows(SheetView* grid, RowRange rows);

} // namespace vemo
