#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>

namespace vemo {

void ChooseAtHighlight(QListWidget* list, std::function<void(int row)> choose)
{
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list, choose = std::move(choose)](int row) {
        if (row < 0)
            return;
        // The focus coming in sets the current entry without selecting it.
        if (QItemSelectionModel* sel = list->selectionModel(); sel && !sel->isSelected(list->currentIndex()))
            sel->select(list->currentIndex(), QItemSelectionModel::ClearAndSelect);
        choose(row);
    });
}

namespace {

// Enter pressed, or repeated while held down.
bool isBareEnter(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

bool isRepeat(const QEvent* e) { return static_cast<const QKeyEvent*>(e)->isAutoRepeat(); }

class EnterActs : public QObject {
public:
    EnterActs(QAbstractItemView* view, std::function<bool(const QModelIndex&)> act)
        : QObject(view), view_(view), act_(std::move(act))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != view_ || !isBareEnter(e))
            return false;
        // An open editor has the focus; its Enter ends the edit and is no click.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus != view_ && view_->isAncestorOf(focus))
            return false;
        // A held-down Enter would select or add and take out again with every repeat.
        if (isRepeat(e))
            return firstTaken_;
        const QModelIndex at = view_->currentIndex();
        if (!at.isValid())
            return firstTaken_ = false;
        const QPointer<EnterActs> alive(this);  // the act may close the view's window
        const bool taken = act_(at);
        if (alive)
            firstTaken_ = taken;
        return taken;
    }

private:
    QAbstractItemView* view_;
    std::function<bool(const QModelIndex&)> act_;
    bool firstTaken_ = false;  // the last Enter pressed (not repeated) was taken by `act_`
};

bool isOpenListKey(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_F4 && mods == Qt::NoModifier) || (k->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

// Runs `act` on the keys `matches` picks out while `box` has the keyboard.
class KeysAct : public QObject {
public:
    KeysAct(QWidget* box, bool (*matches)(const QEvent*), std::function<void()> act, bool repeats)
        : QObject(box), box_(box), matches_(matches), act_(std::move(act)), repeats_(repeats)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_ || !matches_(e))
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();  // the key comes to the box as a key press
            return true;
        }
        if (repeats_ || !isRepeat(e))
            act_();
        return true;
    }

private:
    QWidget* box_;
    bool (*matches_)(const QEvent*);
    std::function<void()> act_;
    bool repeats_;  // a held-down key acts on each repeat, else once
};

} // namespace

void ActOnEnter(QAbstractItemView* view, std::function<bool(const QModelIndex& at)> act)
{
    view->installEventFilter(new EnterActs(view, std::move(act)));
}

void OnEnter(QWidget* box, std::function<void()> act, HeldEnter held)
{
    box->installEventFilter(new KeysAct(box, isBareEnter, std::move(act), held == HeldEnter::Repeats));
}

void OpenListOnKeys(QWidget* box, std::function<void()> open)
{
    box->installEventFilter(new KeysAct(box, isOpenListKey, std::move(open), true));
}

void ChooseAtHighlight(SheetView* grid, std::function<void(int row, int col)> choose)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [choose = std::move(choose)](const QModelIndex& at) {
                         if (at.isValid())
                             choose(at.row() + 1, at.column() + 1);
                     });
}

void ActOnEnter(SheetView* grid, std::function<bool(int row, int col)> act)
{
    ActOnEnter(static_cast<QAbstractItemView*>(grid),
               [act = std::move(act)](const QModelIndex& at) { return act(at.row() + 1, at.column() + 1); });
}

void DoubleClickOnEnter(SheetView* grid, std::function<bool(int row, int col)> where)
{
    ActOnEnter(grid, [grid, where = std::move(where)](int row, int col) {
        if (where && !where(row, col))
            return false;
        emit grid->cellDoubleClicked(row, col);
        return true;
    });
}

} // namespace vemo
