#pragma once
// The stop-loss (or gain) percentage of the selected portfolio, kept in its register record.
#include <QString>

namespace vemo {

struct App;

// The explanation shown in the stop-loss window.
QString StopLossExplanation();
// The entry box's first text: the current portfolio's stop percentage (" 0", "-10"), empty
// when the register has no record for it.
QString StopLossText(App& app);
// SAVE: true when saved (the window closes); false when refused or the register could not be
// written (the window stays open, the register unchanged).
bool SaveStopLoss(App& app, const QString& text);

} // namespace vemo
