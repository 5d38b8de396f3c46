#include "widgets/MenuKeys.h"
#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QShortcutEvent>
#include <QTabBar>
#include <utility>

namespace vemo {

namespace {

const QString CycleName = QStringLiteral("vemoMenuKeyCycle");

// Watches the bar (its shortcut events, and its keys while it holds a command highlighted)
// and the menus of its top items (their keys while they are open).
class MenuKeyCycle : public QObject {
public:
    explicit MenuKeyCycle(QMenuBar* bar) : QObject(bar), bar_(bar)
    {
        setObjectName(CycleName);
        bar->installEventFilter(this);
        for (QAction* a : bar->actions())
            watchMenuOf(a);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == bar_)
            return barEvent(e);
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* menu = qobject_cast<QMenu*>(o);
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!menu || !menu->isVisible())
            return false;
        if (k->key() == Qt::Key_Alt) {
            // The Alt of the next Alt and letter closes the menu first: the letter then moves
            // on from this menu.
            altFrom_ = menu->menuAction();
            return false;
        }
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
            return false;
        // Alt and a shared letter in an open top menu: on to the next item of that letter.
        const QList<QAction*> items = sharing(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(k->key()))));
        if (items.size() < 2)
            return false;
        go(after(items, menu->menuAction()));
        return true;
    }

private:
    bool barEvent(QEvent* e)
    {
        switch (e->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
            watchMenuOf(static_cast<QActionEvent*>(e)->action());
            return false;
        case QEvent::Shortcut: {
            const QList<QAction*> items = sharing(static_cast<QShortcutEvent*>(e)->key());
            QAction* from = bar_->activeAction();
            if (!items.contains(from))
                from = altFrom_;
            altFrom_ = nullptr;
            if (items.size() < 2)
                return false;  // a letter of one item: the bar's own way
            go(after(items, from));
            return true;
        }
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && bar_->hasFocus()
                && !QApplication::activePopupWidget()) {
                // Tab on the bar (a menu highlighted, none open: a disabled one, reached by its
                // letter) leaves it, the keyboard back where it was, as Esc does; Qt's bar went
                // on to the next menu that opens.
                if (holding_) {
                    release();
                } else {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(bar_, &esc);
                }
                return true;
            }
            return holding_ && heldKey(k);
        }
        case QEvent::FocusOut:
            if (holding_ && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
                holding_ = false;
                returnFocus_ = nullptr;
                bar_->setActiveAction(nullptr);
            }
            return false;
        default:
            return false;
        }
    }

    // Keys while a command of the bar is highlighted.
    bool heldKey(const QKeyEvent* k)
    {
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            QPointer<QAction> a = bar_->activeAction();
            release();
            if (a)
                a->trigger();
            return true;
        }
        case Qt::Key_Escape:
            release();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            go(neighbour(bar_->activeAction(), k->key() == Qt::Key_Right ? 1 : -1));
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            break;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || k->text().size() != 1)
            return false;
        // A letter alone, as in the bar's own keyboard mode.
        const QList<QAction*> items = sharing(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(k->key()))));
        if (items.size() == 1 && !items.first()->menu<QMenu*>()) {
            QPointer<QAction> a = items.first();
            release();
            if (a)
                a->trigger();
        } else if (!items.isEmpty()) {
            go(after(items, bar_->activeAction()));
        }
        return true;
    }

    // The shown, enabled top items whose access key is `key`, in the bar's order.
    QList<QAction*> sharing(const QKeySequence& key) const
    {
        QList<QAction*> out;
        for (QAction* a : bar_->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && QKeySequence::mnemonic(a->text()) == key)
                out << a;
        return out;
    }

    static QAction* after(const QList<QAction*>& items, QAction* current)
    {
        const qsizetype at = items.indexOf(current);
        return items.at(at < 0 ? 0 : (at + 1) % items.size());
    }

    QAction* neighbour(QAction* from, int step) const
    {
        QList<QAction*> shown;
        for (QAction* a : bar_->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                shown << a;
        if (shown.isEmpty())
            return nullptr;
        const qsizetype at = shown.indexOf(from);
        return shown.at(((at < 0 ? 0 : at) + step + shown.size()) % shown.size());
    }

    // A menu is opened on it; a command of the bar is highlighted, the bar taking the keys.
    void go(QAction* a)
    {
        if (!a)
            return;
        if (a->menu<QMenu*>()) {
            if (holding_) {
                holding_ = false;
                if (QPointer<QWidget> back = std::exchange(returnFocus_, nullptr))
                    back->setFocus(Qt::MenuBarFocusReason);
            }
            bar_->setActiveAction(a);
            return;
        }
        if (!holding_) {
            QWidget* fw = QApplication::focusWidget();
            returnFocus_ = fw != bar_ ? fw : nullptr;
        }
        bar_->setActiveAction(a);  // closes a menu of the bar that is open
        holding_ = true;
        bar_->setFocus(Qt::MenuBarFocusReason);
    }

    void release()
    {
        holding_ = false;
        bar_->setActiveAction(nullptr);
        if (QPointer<QWidget> back = std::exchange(returnFocus_, nullptr))
            back->setFocus(Qt::MenuBarFocusReason);
    }

    void watchMenuOf(QAction* a)
    {
        if (QMenu* m = a ? a->menu<QMenu*>() : nullptr)
            m->installEventFilter(this);  // once: Qt keeps one entry per filter
    }

    QMenuBar* bar_;
    QPointer<QWidget> returnFocus_;  // where the keyboard was before a command was highlighted
    QPointer<QAction> altFrom_;      // the top item whose menu Alt closed last
    bool holding_ = false;           // a command of the bar is highlighted, the bar has the keys
};

// The item a bar holds the keyboard on is drawn as the one whose menu is open. The desktop's
// own style draws a bar's item only while its menu is open: after Alt alone, or the letter of a
// disabled menu, the keyboard was on the bar with nothing to show it.
class HeldItemShown : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem shown = *item;
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* heldItemStyle()
{
    static const QString name = QStringLiteral("vemoHeldMenuItemStyle");
    if (auto* style = qApp->findChild<QProxyStyle*>(name, Qt::FindDirectChildrenOnly))
        return style;
    auto* style = new HeldItemShown;  // on the program's own style
    style->setObjectName(name);
    style->setParent(qApp);
    return style;
}

} // namespace

QList<AccessKey> WindowAccessKeys(QWidget* window, QList<QWidget*>* all)
{
    QList<AccessKey> out;
    if (!window)
        return out;
    const auto take = [&](QWidget* control, const QString& caption, bool shown) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (key.isEmpty())
            return;
        if (all && !all->contains(control))
            *all << control;
        if (shown)
            out.append({key, control});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow())  // a menu's popup, a window of its own
            continue;
        const bool shown = w->isVisibleTo(window) && w->isEnabled();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            take(b, b->text(), shown);
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            take(l, l->text(), shown && l->buddy()->isVisibleTo(window) && l->buddy()->isEnabled());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            take(g, g->title(), shown);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                take(t, t->tabText(i), shown && t->isTabVisible(i) && t->isTabEnabled(i));
        else if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (const QAction* a : bar->actions())
                if (!a->isSeparator())
                    take(bar, a->text(), shown && a->isVisible());
    }
    return out;
}

void CycleSharedMenuKeys(QMenuBar* bar)
{
    if (!bar || bar->findChild<QObject*>(CycleName, Qt::FindDirectChildrenOnly))
        return;
    new MenuKeyCycle(bar);
    bar->setStyle(heldItemStyle());
}

} // namespace vemo
