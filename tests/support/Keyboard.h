#pragma once
// Keyboard checks of windows: the order Tab visits the controls in, and keys typed where the
// keyboard is.
#include "support/ShownWindow.h"
#include "widgets/SheetView.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QApplication>
#include <QSet>
#include <algorithm>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>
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

// A control a user works with, by what it is on the screen (whatever focus setting it was
// given): a button, a box (an edit, a number or date box, a list box or a drop-down, a slider,
// a check-box frame), a list or a grid, a row of tabs, a calendar.
inline bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w))
        return false;
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->isCheckable();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();  // a box that takes no typing only shows a figure
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QCalendarWidget*>(w);
}

// The outermost control `w` is part of (a grid's editor and headings are the grid's, a drop-down's
// edit is the drop-down's), else `w`; radio buttons of one parent are one stop (Tab reaches the
// checked one, the arrows the others).
inline const QWidget* stopOf(const QWidget* w)
{
    const QWidget* stop = w;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (isControl(p))
            stop = p;
    const auto* b = qobject_cast<const QAbstractButton*>(stop);
    return b && b->isCheckable() && b->autoExclusive() ? b->parentWidget() : stop;
}

// Every control `window` shows that a user works with (isControl), shown and enabled, each once:
// what Tab must reach, taken from what the window shows, not from each control's own focus
// setting (a control taken out of Tab's reach is still expected).
inline QSet<const QWidget*> tabStops(QWidget* window)
{
    QSet<const QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isControl(w) && w->isVisibleTo(window) && w->isEnabled() && stopOf(w) == w)
            out.insert(w);
    // A group of radio buttons: one stop.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (const auto* b = qobject_cast<const QAbstractButton*>(w);
            b && b->isCheckable() && b->autoExclusive() && b->isVisibleTo(window) && b->isEnabled())
            out.insert(stopOf(b));
    return out;
}

// Empty when the next key goes to a window the user can see and work in, and to a control of it
// that is shown and enabled (or to the window itself); else what it would reach. No shown window
// keeps a hidden or disabled control as its focus for a later activation either.
inline std::string keyboardOutOfSight()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return "no window has the keyboard";
    if (!active->isVisible() || !active->isEnabled())
        return (nameOf(active) + QStringLiteral(" has the keyboard, hidden or disabled")).toStdString();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (QWidget* f = top->isVisible() ? top->focusWidget() : nullptr; f && (!f->isVisible() || !f->isEnabled()))
            return (nameOf(top) + QStringLiteral(" keeps the keyboard in ") + nameOf(f) + QStringLiteral(", hidden or disabled"))
                .toStdString();
    return {};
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

// A key as the window system hands it over: each press and release, of Alt first where it is
// held, to the window that has the keyboard at that moment (an open menu first), so that the
// letter of Alt+F reaches the main window once the Alt has closed a menu. Alt alone is
// Qt::Key_Alt with Qt::AltModifier.
inline void pressAsDelivered(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const auto at = [] {
        QWidget* w = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeWindow();
        return w ? w->windowHandle() : nullptr;
    };
    QString text;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(mods & Qt::ShiftModifier ? key : key + 32);
    else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        text = QChar(key);
    else if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Escape)
        text = QChar(key == Qt::Key_Tab ? 9 : key == Qt::Key_Return ? 13 : 27);
    const auto send = [&](bool press, int code, Qt::KeyboardModifiers m, const QString& t) {
        if (QWindow* w = at())
            QTest::simulateEvent(w, press, code, m, t, false);
        settle();
    };
    // The Alt key's own press and release carry the state before it, as the window system's do.
    const bool alt = key == Qt::Key_Alt || (mods & Qt::AltModifier);
    if (alt)
        send(true, Qt::Key_Alt, mods & ~Qt::AltModifier, {});
    if (key != Qt::Key_Alt) {
        send(true, key, mods, text);
        send(false, key, mods, text);
    }
    if (alt)
        send(false, Qt::Key_Alt, mods | Qt::AltModifier, {});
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
