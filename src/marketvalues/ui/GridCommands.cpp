#include "marketvalues/ui/GridCommands.h"
#include "reflists/CodeLists.h"
#include "core/App.h"
#include "widgets/SheetView.h"
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

namespace vemo {

void PlaceAtTopLeft(QWidget* window, const App& app, double widthTwips)
{
    constexpr double TwipsPerPixel = 15;
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub)
        return;
    sub->move(0, 0);
    const int width = widthTwips > 0 ? int(widthTwips / TwipsPerPixel + 0.5) : sub->width();
    if (app.hand.ChildHeight > 0)
        sub->resize(width, int(app.hand.ChildHeight / TwipsPerPixel + 0.5));
}

QAction* AddCommand(QMenu* menu, const char* name, const char* text, QWidget* owner, std::function<void()> run)
{
    QAction* a = menu->addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, owner, [run] { run(); });
    return a;
}

bool DeleteSelectedRows(App& app, SheetView& grid)
{
    Sheet& s = grid.sheet();
    const std::vector<int> rows = grid.selectedRows();
    const int active = grid.currentIndex().isValid() ? grid.currentIndex().row() + 1 : s.activeRow();
    const int first = rows.empty() ? active : rows.front();
    const int last = rows.empty() ? active : rows.back();
    if (first < 1 || first > s.maxRow())
        return false;
    if (first == last)
        grid.setActiveCell(first, 1);
    if (app.prompter->message(DeleteRowsQuestion(first, last) + QStringLiteral(" ?"), QStringLiteral("Delete Rows"),
                              MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return false;
    DeleteCodeRows(s, first, last);
    grid.refresh();
    grid.setFocus();
    grid.setActiveCell(first <= s.maxRow() ? first : s.maxRow(), 1);
    return true;
}

} // namespace vemo
