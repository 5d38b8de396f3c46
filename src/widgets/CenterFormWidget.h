#pragma once
// Places windows on their screen's available area (the screen without task bars and docks).
class QCoreApplication;
class QRect;
class QWidget;

namespace vemo {

// The available area of the screen the window is on (the primary screen before it is shown).
QRect availableArea(const QWidget* w);

// Puts a window in the middle of the available area. A window larger than the area keeps
// its top-left corner in it, so that its title bar and menus can be reached.
void CenterForm(QWidget* w);

// Shrinks a window whose frame does not fit the available area to fit it, then centres it.
void FitOnScreen(QWidget* w);

// Shrinks and moves a window only as far as needed for its frame to lie in the available
// area (its window frame is known only once it is shown).
void KeepOnScreen(QWidget* w);

// The width a top-level window needs for its whole caption beside its title bar's icon and
// buttons.
int CaptionWidth(const QWidget* w);

// Widens a small top-level window, about its middle, so that its caption is not cut short
// in the title bar; never beyond its maximum width. A window in the child area widens as far
// as the area shows.
void FitCaption(QWidget* w);

// Widens every dialog of the program to its caption as it is shown (option, print and input
// dialogs are opened by the windows themselves, not through the window registry).
void FitDialogCaptions(QCoreApplication* app);

} // namespace vemo
