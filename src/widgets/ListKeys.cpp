#include "widgets/ListKeys.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>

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

class EnterActs : public QObject {
public:
    EnterActs(QAbstractItemView* view, std::function<bool(const QModelIndex&)> act)
        : QObject(view), view_(view), act_(std::move(act))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != view_ || e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        // An open editor has the focus; its Enter ends the edit and is no click.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus != view_ && view_->isAncestorOf(focus))
            return false;
        const QModelIndex at = view_->currentIndex();
        if (!at.isValid())
            return false;
        return act_(at);
    }

private:
    QAbstractItemView* view_;
    std::function<bool(const QModelIndex&)> act_;
};

} // namespace

void ActOnEnter(QAbstractItemView* view, std::function<bool(const QModelIndex& at)> act)
{
    view->installEventFilter(new EnterActs(view, std::move(act)));
}

} // namespace vemo
