#pragma once
// Menu bars whose top items share an access letter (File and Fonts, Transactions and Tools):
// Alt and the letter goes to the first of them, and the same keys again move on to the next,
// after the last back to the first, as a letter shared by items does inside a menu, so that
// every item stays within the keyboard's reach and the captions stay as they are. A menu is
// opened as it is reached; a command of the bar itself is only highlighted, and Enter runs
// it (Esc leaves it, the keyboard going back where it was). Letters that no two items share
// work as before.
class QMenuBar;

namespace vemo {

// Installs the behaviour on `bar` (once; later calls do nothing).
void CycleSharedMenuKeys(QMenuBar* bar);

} // namespace vemo
