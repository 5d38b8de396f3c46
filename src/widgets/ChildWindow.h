#pragma once
// What every child window shares: closing by its frame, so that no empty frame stays behind,
// and the keys a dialog has (focus on the first control, Enter, Escape, Ctrl+F4).
#include <functional>

class QCoreApplication;
class QString;
class QWidget;

namespace vemo {

class ShellServices;
struct App;

// The frame a window lives in: its MDI sub-window, or the window itself.
QWidget* windowFrame(QWidget* window);

// Once the opening of `window` has run to its end (the main window makes the window it
// opened the active one after showing it, and the window that opened it may close in the same
// event): its frame at the top left of the main window's child area, refitted by the shell
// and made the active window; then `then`.
void PlaceAtTopLeftWhenOpened(QWidget* window, ShellServices* shell, std::function<void()> then);

// Once the opening of `window` has run to its end: its frame at the top of the main
// window's child area, `leftTwips` from its left edge, `widthTwips` wide (as it is when 0; no
// wider than the room right of its left edge) and as tall as the area (ChildHeight), and made
// the active window.
void PlaceAtTopWhenOpened(QWidget* window, const App& app, double leftTwips, double widthTwips);

// Calls `changed(true)` whenever the frame of `window` becomes the active child window of the
// main window, and `changed(false)` whenever another child window becomes active after it
// (not when the whole program loses the focus). Only for a window in the main window's child
// area, once it is shown.
void WatchActivation(QWidget* window, std::function<void(bool active)> changed);

// Puts the frame of a child window in the middle of the main window's child area, first
// shrunk to fit the area when `fit`; false when the window has no such frame (shown on its
// own), so that a caller may try again later.
bool CentreInChildArea(QWidget* window, bool fit = false);

// Puts the frame of a child window at the top left corner of the child area; false as above.
bool PlaceAtChildAreaCorner(QWidget* window);

// Makes the frame of `window` the active window (in the main window's child area, the active
// child window), so that the keyboard is back in it where it was.
void ActivateWindowFrame(QWidget* window);
// Asks the window system to give the keyboard to the window `window` (one of its own, shown):
// till it has, a box that comes up stands over it (WindowTheUserIsIn) rather than over the window
// that still has the keyboard.
void AskKeyboardFor(QWidget* window);

// Closes a window as its close box does, by its frame; false when the window refused
// (a question answered so that it stays open).
bool closeWindow(QWidget* window);
// The same once the event under way has run to its end: a window closed inside its own mouse
// handler can leave the program without the keyboard focus.
void closeWindowLater(QWidget* window);
// For a window that closes itself once it has told why (a message answered as it opens, its
// opening cancelled), called as it closes: once the closing has run its course, the window
// under it (the one it was opened over, else the main window; a dialog still open above them
// first) is made the active window again, unless another window has it by then (one opened in
// its place). A window manager is free to leave the keyboard nowhere when a window goes as
// soon as its message has been answered.
void KeyboardBackWhenClosed(QWidget* window);
// closeWindow, for a window that closes itself once it has told why: the keyboard given back
// as KeyboardBackWhenClosed gives it.
bool closeWindowAfterTelling(QWidget* window);
// The same once the event under way (the window's own opening) has run to its end.
void closeWindowLaterAfterTelling(QWidget* window);
// Unloads the window loaded under `name` as the shell does, unless it refuses its close (its
// changes kept by the answer to its question, or a save that failed): the window then stays
// as it is, and false. True when nothing was loaded under the name.
bool unloadUnlessKept(ShellServices* shell, const QString& name);

// Gives the keyboard focus to the first control of `window` in tab order, unless one of its
// controls was given the focus already.
void focusFirstControl(QWidget* window);

// Gives a window that is not a dialog the keys of a dialog: Enter presses the button that
// has the focus, else the window's default button, and the button it will press is shown as
// the default one; Escape and Ctrl+F4 close the window as its close box does.
void installWindowKeys(QWidget* window);
// In every dialog, Enter on a button that has the focus presses that button, as in a window
// given installWindowKeys: a button that is not made a default of its own (so that Enter in a
// list or box keeps to the dialog's default) would leave Enter to the default button, and Enter
// on a focused Cancel would press OK.
void FocusedButtonsTakeEnter(QCoreApplication* app);
// Every window shown over the others (a dialog, a question, a pick-list, a notice, a progress
// box) that goes while it holds the keyboard gives it back as KeyboardBackWhenClosed gives it:
// to the window the user was in before it, where its highlight is. A window manager is free to
// leave the keyboard nowhere, and without one it stays nowhere.
// A control or a child window hidden (not closed) or disabled inside a shown window gives up
// the keyboard, whether or not its window is the active one: to the next control of its child
// window, else to the child window on top, else to no control (the window's menus and keys
// still work); and a key that would reach a hidden or disabled control changes nothing there.
// A menu bar never keeps the keyboard with nothing highlighted: it goes back to the control that
// had it. Alt and a letter that nothing answers types nothing into a box.
void KeyboardBackAfterEveryWindow(QCoreApplication* app);
// The window the user is working in: the active one, else the modal one, else (while the window
// system has not yet said which window has the keyboard, as after a question has gone) the one
// that last had it and is still shown. nullptr when none is known.
QWidget* WindowTheUserIsIn();
// The focus a key moves by the program's hand (Enter going on to the next box) is shown as
// the focus Tab moves is, in every window.
void ShowFocusMovedByKeys(QCoreApplication* app);

} // namespace vemo
