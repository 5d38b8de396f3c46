#pragma once
// Keyboard checks of windows: the order Tab visits the controls in, and keys typed where the
// keyboard is.
#include "support/ShownWindow.h"
#include "widgets/SheetView.h"
#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <algorithm>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <utility>

namespace vemo::test {

// The object names of the controls Tab visits inside `window`, each once, beginning with
// `from` (by default the control that has the window's focus).
inline QStringList tabOrder(QWidget* window, QWidget* from = nullptr)
{
    QStringList out;
    QWidget* start = from ? from : window->focusWidget();
    if (!start)
        return out;
    QWidget* w = start;
    for (int guard = 0; w && guard < 1000; ++guard) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
            && window->isAncestorOf(w) && !w->focusProxy())
            out << w->objectName();
        w = w->nextInFocusChain();
        if (w == start)
            break;
    }
    return out;
}

// A control's name in a message: its object name, else its class.
inline QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The stop a focus widget stands for: radio buttons of one parent are one stop (Tab reaches
// the checked one, the arrows the others).
inline const QWidget* stopOf(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable() && b->autoExclusive() ? b->parentWidget() : w;
}

// Every control of `window` that takes the keyboard by Tab: shown, enabled, not inside a grid
// (a grid's editor and scroll bars are its own).
inline QSet<const QWidget*> tabStops(QWidget* window)
{
    QSet<const QWidget*> out;
    const QList<SheetView*> grids = window->findChildren<SheetView*>();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy())
            continue;
        const auto inGrid = [w](SheetView* g) { return g != w && g->isAncestorOf(w); };
        if (std::none_of(grids.begin(), grids.end(), inGrid))
            out.insert(stopOf(w));
    }
    return out;
}

// Types `keys` one by one where the keyboard is, as a user does, nobody putting the focus
// anywhere first: each key goes to the control that has the focus when it is pressed ('\n'
// and '\r' are Enter, '\t' is Tab), and the window's events run after it. False when no
// control has the focus.
inline bool typeAtFocus(const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return false;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            QTest::keyClick(w, Qt::Key_Return);
        else if (c == QLatin1Char('\t'))
            QTest::keyClick(w, Qt::Key_Tab);
        else
            QTest::keyClick(w, c.toLatin1());
        settle();
    }
    return true;
}

// Presses `key` where the keyboard is and lets the window's events run; false when no
// control has the focus.
inline bool pressAtFocus(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return false;
    QTest::keyClick(w, key, mods);
    settle();
    return true;
}

// Presses Tab, Tab and Shift+Tab where the keyboard is; true when `w` has it after each.
inline bool keepsTheKeyboardThroughTabs(const QWidget* w)
{
    for (const auto& [key, mods] : {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier},
                                    std::pair{Qt::Key_Backtab, Qt::ShiftModifier}})
        if (!pressAtFocus(key, mods) || QApplication::focusWidget() != w)
            return false;
    return true;
}

// A menu command chosen from the keyboard where the keyboard is: Alt and the menu's letter,
// then the command's letter in the menu that opens. False when no menu opened.
inline bool pressMenuCommand(Qt::Key menu, Qt::Key command)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return false;
    QTest::keyClick(w, menu, Qt::AltModifier);
    settle();
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    QTest::keyClick(popup, command);
    settle();
    return true;
}

// Types the rows of `cells` key by key where the keyboard is, each cell followed by Tab, and
// before every row but the first runs `addRow` (the keys of the window's Add Row). False when
// a key found no control with the focus.
template <class AddRow>
bool typeRowsWithTab(const QList<QStringList>& cells, AddRow addRow)
{
    for (qsizetype r = 0; r < cells.size(); ++r) {
        if (r > 0 && !addRow())
            return false;
        for (const QString& cell : cells[r]) {
            if (!typeAtFocus(cell) || !QApplication::focusWidget())
                return false;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
    }
    return true;
}

} // namespace vemo::test
