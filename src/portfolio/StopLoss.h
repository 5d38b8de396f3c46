#pragma once
// The stop-loss (or gain) percentage of the selected portfolio, kept in its register record.
#include "core/FileIO.h"
#include <QString>

namespace vemo {

struct App;

// The explanation shown in the stop-loss window.
QString StopLossExplanation();
// The entry box's first text: the current portfolio's stop percentage (" 0", "-10"), empty
// when the register has no record for it; empty with `err` when the register cannot be read
// (it is never shown as one without the record).
QString StopLossText(App& app, FileError* err);
// SAVE: true when saved (the window closes); false when refused or the register could not be
// read or written (the window stays open, the register and the shared value unchanged).
bool SaveStopLoss(App& app, const QString& text);
// Tells that the register could not be read: the stop percentage is not shown (or, with
// `saving`, not saved).
void TellStopLossUnread(App& app, const FileError& err, bool saving);

} // namespace vemo
