#pragma once
// Menu bars whose top items share an access letter (File and Fonts, Transactions and Tools):
// Alt and the letter goes to the first of them, and the same keys again move on to the next,
// after the last back to the first, as a letter shared by items does inside a menu, so that
// every item stays within the keyboard's reach and the captions stay as they are. A menu is
// opened as it is reached; a command of the bar itself is only highlighted, and Enter runs
// it (Esc leaves it, the keyboard going back where it was). Letters that no two items share
// work as before.
#include <QKeySequence>
#include <QList>

class QMenuBar;
class QWidget;

namespace vemo {

// Installs the behaviour on `bar` (once; later calls do nothing), and draws the item the bar
// holds the keyboard on as highlighted, whether its menu is open or not.
void CycleSharedMenuKeys(QMenuBar* bar);

// A control of a window and the Alt+letter that reaches it: a button's, a group box's or a tab's
// own, a label's for the box it names, a menu bar's top item's.
struct AccessKey {
    QKeySequence key;
    QWidget* control;
};

// The access keys of the controls of `window` that are shown in it (those of a menu bar of its
// own among them; those of windows of their own inside it, not). `all` takes every control
// that has an access key, shown or not, for a caller that follows their showing and hiding.
QList<AccessKey> WindowAccessKeys(QWidget* window, QList<QWidget*>* all = nullptr);

} // namespace vemo
