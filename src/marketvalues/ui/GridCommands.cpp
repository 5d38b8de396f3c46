/*
 * Places windows in the main window's child area, keeps layout room for hidden controls and
 * deletes grid rows after a question. The two placing functions act on the QMdiSubWindow around
 * the window and do nothing when its parent is no such frame.
 */
#include "marketvalues/ui/GridCommands.h"
#include "core/Twips.h"
#include "reflists/ui/GridRows.h"
#include "reflists/CodeLists.h"
#include "core/App.h"
#include "widgets/SheetView.h"
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vemo {

void PlaceAtTopLeft(QWidget* window, const App& app, double widthTwips)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub)
        return;
    sub->move(0, 0);
    const int width = widthTwips > 0 ? twipsToPixels(widthTwips) : sub->width();
    // Without a ChildHeight neither height nor width is changed; the frame is only moved.
    if (app.hand.ChildHeight > 0)
        sub->resize(width, twipsToPixels(app.hand.ChildHeight));
}

void FitAtTopLeft(QWidget* window)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub)
        return;
    sub->adjustSize();
    if (QMdiArea* area = sub->mdiArea()) {
        // Each side is cut down separately: a frame of 900 by 400 in a room of 800 by 600 becomes
        // 800 by 400.
        const QSize room = area->viewport()->size();
        sub->resize(std::min(sub->width(), room.width()), std::min(sub->height(), room.height()));
    }
    sub->move(0, 0);
}

void KeepRoomWhenHidden(std::initializer_list<QWidget*> controls)
{
    for (QWidget* w : controls) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

bool DeleteSelectedRows(App& app, SheetView& grid, bool savedOnClose)
{
    const RowRange rows = SelectedRowRange(&grid);
    // A range that starts outside the sheet's rows ends here, before the question is asked.
    if (rows.first < 1 || rows.first > grid.sheet().maxRow())
        return false;
    if (rows.first == rows.last)
        grid.setActiveCell(rows.first, 1);
    if (app.prompter->message(DeleteRowsQuestion(rows.first, rows.last) + QStringLiteral(" ?"),
                              QStringLiteral("Delete Rows"),
                              savedOnClose ? MsgButtons::OkCancelDefaultCancel : MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return false;
    DeleteGridRows(&grid, rows);
    grid.setFocus();
    return true;
}

} // namespace vemo
