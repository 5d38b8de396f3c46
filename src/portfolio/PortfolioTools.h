#pragma once
// The small tools around the current portfolio: duplicating it into a free slot, its
// stop-loss percentage, and the names of its files.
#include <QString>
#include <QStringList>

namespace vemo {

struct App;

// --- Duplicate portfolio -------------------------------------------------------------------

// The free slots of the register as the list shows them (" 7"); empty when the register has
// no record, more than 99, or no free slot.
QStringList FreePortfolioSlots(const QString& dataPath);
inline const QString NoFreePortfolios = QStringLiteral("No Free Portfolios available");

// The instructions of the duplicate window.
QString DuplicateInstructions();

// Duplicate pressed with `chosen` (the chosen entry of the list of free slots). Returns true
// when the window is to close. The copies are made under temporary names and put in place
// only when every one of them succeeded.
bool DuplicatePortfolio(App& app, const QString& chosen);

// --- Stop-loss indicator -------------------------------------------------------------------

// The explanation shown in the stop-loss window.
QString StopLossExplanation();
// The entry box's first text: the current portfolio's stop percentage (" 0", "-10"), empty
// when the register has no record for it.
QString StopLossText(App& app);
// SAVE: true when saved (the window closes); false when refused or the register could not be
// written (the window stays open, the register unchanged).
bool SaveStopLoss(App& app, const QString& text);

// --- Portfolio file list -------------------------------------------------------------------

struct PFFileListContent {
    QString caption;
    QString folder;                                 // Label1
    QString eqy, div, pro, dep, opt, adj, banks;    // Label6, 3, 5, 8, 7, 4, 15
};
PFFileListContent PortfolioFileList(const App& app);

} // namespace vemo
