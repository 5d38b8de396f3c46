#include "reflists/ui/GridRows.h"
#include "widgets/SheetView.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace vemo {

void AddListCommand(QMenuBar* bar, QMenu* menu, QWidget* owner, const char* name, const QString& caption,
                    std::function<void()> run, QKeySequence key)
{
    QAction* a = menu ? menu->addAction(caption) : bar->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        owner->addAction(a);
    }
    QObject::connect(a, &QAction::triggered, owner, std::move(run));
}

RowRange SelectedRowRange(const SheetView* grid)
{
    const std::vector<int> sel = grid->selectedRows();
    if (sel.empty()) {
        const int r = std::max(1, grid->sheet().activeRow());
        return {r, r};
    }
    return {sel.front(), sel.back()};
}

void DeleteGridRows(SheetView* grid, RowRange rows)
{
    Sheet& s = grid->sheet();
    s.deleteRows(rows.first, rows.last - rows.first + 1);
    if (s.maxRow() < 1)
        s.setMaxRow(1);
    grid->refresh();
    grid->setActiveCell(std::min(rows.first, s.maxRow()), 1);
}

} // namespace vemo
