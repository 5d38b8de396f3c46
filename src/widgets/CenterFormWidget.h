#pragma once
// Places a window in the middle of its screen.
class QWidget;

namespace vemo {

// Half the screen's size minus half the window's; a window larger than the screen gets a
// negative position.
void CenterForm(QWidget* w);

} // namespace vemo
